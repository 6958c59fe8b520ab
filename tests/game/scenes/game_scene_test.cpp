// The game scene as the game builds it: its back button is an effect button like every other
// button of the game, growing under the mouse, punching and clicking, and still leaving for the
// lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/audio/AudioSystem.h"
#include "game/scenes/Scenes.h"
#include "game/shell/Global.h"
#include "game/ui/EffectManager.h"
#include "game/ui/UIPlatform.h"
#include "support/RunTiles.h"
#include "support/SceneTest.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float kFrame = 1.0f / 60;

struct GameSceneTest : testsupport::SceneTest {
  // As `--scene GameScene` starts: the first scene, then the game scene, its run started.
  BtnEffectManager* Open(bool phone) {
    scenes::UsePhoneBuild(phone);
    world = std::make_unique<engine::World>();
    EXPECT_TRUE(world->LoadSceneNow(scenes::FirstScene()));
    EXPECT_TRUE(world->LoadSceneNow("GameScene"));
    scenes::OnStartedDirectly("GameScene");
    Run(0.5f);
    GameObject* go = GameObject::Find("/Canvas/BackButton");
    return go ? go->GetComponent<BtnEffectManager>() : nullptr;
  }
  void Run(float seconds) { world->StepSeconds(seconds, kFrame); }
  static Vec2 Centre(const BtnEffectManager* b) { return engine::ui::RectOf(b->gameObject())->WorldRect().center(); }
  // The x scale of `b` on every frame for `seconds`, while it lasts: the lobby's load replaces the
  // scene under the loading panel a few frames after a click.
  std::vector<float> Watch(BtnEffectManager* b, float seconds) {
    std::vector<float> xs;
    const engine::Ref<BtnEffectManager> alive(b);
    for (float t = 0; t < seconds - 1e-4f && alive; t += kFrame) {
      world->Step(kFrame);
      if (alive) xs.push_back(alive->transform()->localScale.x);
    }
    return xs;
  }
};

TEST_F(GameSceneTest, TheBackButtonGrowsPunchesClicksAndLeavesForTheLobby) {
  BtnEffectManager* back = Open(false);
  ASSERT_NE(back, nullptr);
  // Its rectangle is where the plain button stood.
  const engine::Rect r = engine::ui::RectOf(back->gameObject())->WorldRect();
  EXPECT_NEAR(r.x, 40, 0.01f);
  EXPECT_NEAR(1920 - r.yMax(), 60, 0.01f);

  // Under the mouse it grows, with its overshoot, to 1.2 times its size.
  engine::Input::Current().QueueMouseMove(Centre(back));
  const std::vector<float> grow = Watch(back, 0.4f);
  EXPECT_GT(*std::max_element(grow.begin(), grow.end()), 1.2f);
  EXPECT_FLOAT_EQ(grow.back(), 1.2f);

  // A click punches it about its grown size and plays the click on the UI's own source.
  engine::AudioEventLog& heard = engine::AudioEngine::Current().log();
  heard.Clear();
  const engine::AudioSource* uiSource = AudioSystem::Instance()->UISource.get();
  engine::Input::Current().QueueMouseButton(0, true, Centre(back));
  engine::Input::Current().QueueMouseButton(0, false, Centre(back));
  const std::vector<float> punch = Watch(back, 0.05f);
  ASSERT_FALSE(punch.empty());
  EXPECT_LT(*std::min_element(punch.begin(), punch.end()), 1.2f);
  EXPECT_EQ(heard.CountStarts({}, uiSource), 1);
  // The same click action as ever: the lobby loads behind the panel; the run is simply left.
  EXPECT_TRUE(Global::IsLoading());
  Run(3.0f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainScene");
}

TEST_F(GameSceneTest, OnAPhoneTheBackButtonNeverGrowsButStillPunchesAndClicks) {
  BtnEffectManager* back = Open(true);
  ASSERT_NE(back, nullptr);
  engine::Input::Current().QueueMouseMove(Centre(back));
  const std::vector<float> still = Watch(back, 0.3f);
  EXPECT_EQ(*std::max_element(still.begin(), still.end()), 1.f);
  engine::AudioEventLog& heard = engine::AudioEngine::Current().log();
  heard.Clear();
  engine::Input::Current().QueueMouseButton(0, true, Centre(back));
  engine::Input::Current().QueueMouseButton(0, false, Centre(back));
  const std::vector<float> punch = Watch(back, 0.05f);
  ASSERT_FALSE(punch.empty());
  EXPECT_LT(*std::min_element(punch.begin(), punch.end()), 1.f);
  EXPECT_EQ(heard.CountStarts({}, AudioSystem::Instance()->UISource.get()), 1);
  EXPECT_TRUE(Global::IsLoading());
}

}  // namespace
