// The splash: 60 fixed steps, the notice, each logo once in order, then the lobby behind the
// panel, at the same game time whatever the frame rate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "game/shell/StartScene.h"
#include "support/ShellWorld.h"

using engine::GameObject;

namespace {

struct SplashTest : testsupport::ShellWorld {
  LoginScene* splash = nullptr;
  std::vector<std::shared_ptr<engine::render::Sprite>> logos;
  void SetUp() override {
    ShellWorld::SetUp();
    engine::SceneManager::Register("MainScene", [] { GameObject::Create("Lobby"); });
    for (const char* n : {"studio", "title", "third"})
      logos.push_back(engine::render::Sprite::FromTexture(std::make_shared<engine::pixel::Texture>(2, 2), n));
  }
  void Build(int logoCount, int imageStartsWith = 0) {
    world.BeginBuild();
    GameObject* root = engine::ui::CreateCanvas("Canvas")->gameObject();
    splash = root->AddComponent<LoginScene>();
    GameObject* notice = engine::ui::CreateUIObject("Notice", root);
    splash->CanvasGroup = notice->AddComponent<engine::ui::CanvasGroup>();
    GameObject* logo = engine::ui::CreateUIObject("Logo", root);
    splash->LogoGroup = logo->AddComponent<engine::ui::CanvasGroup>();
    splash->LogoGroup->alpha = 0;
    auto* image = logo->AddComponent<engine::ui::Image>();
    splash->Logos.assign(logos.begin(), logos.begin() + logoCount);
    if (logoCount) image->sprite = logos[static_cast<std::size_t>(imageStartsWith)];
    world.EndBuild();
  }
  // Game time at which the lobby's load was asked for; the logos seen, one per fade-in.
  double RunUntilLobby(float dt, std::vector<std::string>* seen = nullptr) {
    bool wasVisible = false;
    for (int i = 0; i < 3000; ++i) {
      Frame(dt);
      if (plane->IsLoading()) return engine::Time::timeAsDouble();
      const bool visible = splash->LogoGroup->alpha > 0;
      if (seen && visible && !wasVisible) {
        seen->push_back(splash->LogoGroup->GetComponent<engine::ui::Image>()->sprite->name);
      }
      wasVisible = visible;
    }
    return -1;
  }
};

TEST_F(SplashTest, LobbyLoadsAfterTheNoticeAndEachLogoAtTheSameGameTimeForAnyFrameRate) {
  for (int n : {0, 1, 3}) {
    for (float dt : {0.02f, 0.1f}) {
      SCOPED_TRACE(testing::Message() << n << " logos, dt " << dt);
      const double t0 = engine::Time::timeAsDouble();
      Build(n);
      EXPECT_EQ(splash->CanvasGroup->alpha, 0);
      const double expected = 60 * 0.02 + 2.5 + n * 2.75;
      const double t = RunUntilLobby(dt) - t0;
      EXPECT_GE(t, expected - 1e-3);
      // Each fade sequence starts on the frame after the one before ended: a frame each at most.
      EXPECT_LE(t, expected + (n + 2) * dt + 0.021);
      EXPECT_EQ(splash->hasStarted, true);
      Run(2.5f, dt);  // the lobby comes in and the panel closes
      EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainScene");
    }
  }
}

TEST_F(SplashTest, LogosAreWalkedByIndexWhateverTheImageStartedWith) {
  Build(3, /*imageStartsWith=*/2);
  std::vector<std::string> seen;
  EXPECT_GT(RunUntilLobby(0.02f, &seen), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"studio", "title", "third"}));
  EXPECT_EQ(splash->LogoIndex(), 2);
}

TEST_F(SplashTest, StartsOnceOnTheSixtyFirstFixedStep) {
  struct Counter : StartScene {
    int starts = 0;
    int at = 0;
    void 场景启动() override {
      ++starts;
      at = frameCount;
    }
  };
  auto* c = GameObject::Create("Start")->AddComponent<Counter>();
  Run(3, 0.02f);
  EXPECT_EQ(c->starts, 1);
  EXPECT_EQ(c->at, 61);
}

}  // namespace
