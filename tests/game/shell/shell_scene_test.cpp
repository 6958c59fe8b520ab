// The first scene as the game builds it: the global object's services and layers, the loading
// panel that takes every tap while it shows, and the platform mode of the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/ads/RewardAd.h"
#include "game/scenes/Scenes.h"
#include "game/shell/GameDataSystem.h"
#include "game/shell/Global.h"
#include "game/shell/LoadPlane.h"
#include "game/shell/TouchSystem.h"
#include "game/ui/TipController.h"
#include "game/ui/UIPlatform.h"
#include "support/RunTiles.h"
#include "support/SceneTest.h"

using engine::GameObject;

namespace {

struct ShellSceneTest : testsupport::SceneTest {
  void Start(bool phone) {
    scenes::UsePhoneBuild(phone);
    world = std::make_unique<engine::World>();
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    world->Step(1.0f / 60);
  }
  void Run(float seconds) { world->StepSeconds(seconds, 1.0f / 60); }
};

TEST_F(ShellSceneTest, TheGlobalObjectCarriesItsServicesAndThePanelApart) {
  Start(false);
  Global* g = Global::Instance();
  ASSERT_TRUE(g);
  EXPECT_FALSE(Global::手机模式);  // the desktop build: hover effects and mouse releases
  EXPECT_TRUE(g->LoadPlane);
  EXPECT_NE(g->LoadPlane->gameObject(), g->gameObject());
  EXPECT_FALSE(g->LoadPlane->gameObject()->activeSelf());  // hidden until a load
  EXPECT_TRUE(g->gameObject()->activeInHierarchy());
  EXPECT_TRUE(RewardAd::Instance() && TouchSystem::Instance() && TipController::Instance());
  EXPECT_EQ(GameObject::Find("/Global/UI/High")->name, "High");
  EXPECT_TRUE(g->popupLayer);
  EXPECT_FALSE(GameDataSystem::全局配置().加载图片.empty());
  EXPECT_FALSE(GameDataSystem::全局配置().加载台词.empty());
  EXPECT_EQ(GameDataSystem::全局配置().Logo.size(), 2u);
}

TEST_F(ShellSceneTest, ThePhoneBuildIsInPhoneMode) {
  Start(true);
  EXPECT_TRUE(Global::手机模式);
  EXPECT_TRUE(UIPlatform::手机模式);
}

TEST_F(ShellSceneTest, ThePanelTakesEveryTapWhileItShows) {
  Start(false);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));  // as --scene MainScene starts
  Run(0.2f);
  GameObject* dao = engine::SceneManager::GetActiveScene()->FindRoot("Canvas")->FindChild("Lobby/道");
  ASSERT_TRUE(dao);
  const engine::Vec2 at = engine::ui::RectOf(dao)->WorldRect().center();
  auto click = [&] {
    engine::Input::Current().QueueMouseButton(0, true, at);
    engine::Input::Current().QueueMouseButton(0, false, at);
    world->Step(1.0f / 60);
  };
  // Two clicks in one frame: the first shows the panel, which takes the second.
  engine::ScopedLogCapture log;
  engine::Input::Current().QueueMouseButton(0, true, at);
  engine::Input::Current().QueueMouseButton(0, false, at);
  click();
  ASSERT_TRUE(Global::IsLoading());
  EXPECT_EQ(log->Count(engine::LogLevel::Info, "游戏模式:道"), 0);
  EXPECT_FALSE(log->ContainsSubstring(engine::LogLevel::Warning, "忽略加载"));
  // Later taps where the lobby was reach the panel, not the game scene coming in below it.
  for (int i = 0; i < 20; ++i) click();
  EXPECT_FALSE(log->ContainsSubstring(engine::LogLevel::Warning, "忽略加载"));
  Run(2.5f);
  EXPECT_FALSE(Global::IsLoading());
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GameScene");
}

}  // namespace
