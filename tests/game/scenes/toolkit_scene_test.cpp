// The development toolkit scene as the game builds it: its chat bubbles seen whole wherever their
// speakers are, and its frame-rate readout on the canvas's top-right corner on screens of any shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIDump.h"
#include "game/camera/SmoothCameraFOVZoom.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/ToolkitSceneLayout.h"
#include "game/ui/BindObj.h"
#include "game/ui/ChatBubble.h"
#include "support/RunTiles.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

struct ToolkitSceneTest : ::testing::Test {
  std::string dir;
  std::unique_ptr<World> world;
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    std::string err;
    ASSERT_TRUE(text::Font::InitDefault(&err)) << err;
    dir = testsupport::MakeTempDir("tiles-toolkitscene");
    Application::SetPersistentDataPath(dir);
    scenes::RegisterAll();
  }
  void TearDown() override {
    Close();
    Screen::Set(1080, 1920);
    std::filesystem::remove_all(dir);
    Log::SetConsoleEnabled(true);
  }
  void Close() {
    if (world) world->Shutdown();
    world.reset();
  }
  // As `--scene ToolkitScene` starts: the first scene, then the toolkit over it.
  void Open(int width, int height) {
    Close();
    Screen::Set(width, height);
    world = std::make_unique<World>();
    ASSERT_TRUE(world->LoadSceneNow(scenes::FirstScene()));
    ASSERT_TRUE(world->LoadSceneNow(scenes::kToolkitSceneName));
    world->Step(kFrame);
    ASSERT_NE(Camera(), nullptr);
  }
  static engine::Camera* Camera() {
    GameObject* go = GameObject::Find("/Main Camera");
    return go ? go->GetComponent<engine::Camera>() : nullptr;
  }
};

// How far a bubble reaches past the screen's edges, in pixels (0 when it is all on screen), and
// where it is, for the message.
struct Overhang {
  float worst = 0;
  std::string where;
};

Overhang OffScreen(const ChatBubble& b, const engine::Camera& cam) {
  // Its whole rectangle where it is drawn: the follower's clamped point, the lift and the size.
  Vec2 corners[4];
  ui::RectOf(b.gameObject())->GetWorldCorners(corners);
  const float z = b.transform()->position().z;
  const float w = float(cam.pixelWidth()), h = float(cam.pixelHeight());
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const Vec2& c : corners) {
    const Vec3 s = cam.WorldToScreenPoint({c.x, c.y, z});
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  Overhang o;
  o.worst = std::max({0.f, -lo.x, -lo.y, hi.x - w, hi.y - h});
  o.where = fmt::format("\"{}\" on screen from ({:.1f}, {:.1f}) to ({:.1f}, {:.1f}) of {}×{}",
                        b.MesText ? b.MesText->text : "", lo.x, lo.y, hi.x, hi.y, w, h);
  return o;
}

bool OutOfView(const engine::Camera& cam, Vec3 p) {
  const Vec3 v = cam.WorldToViewportPoint(p);
  return v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1;
}

TEST_F(ToolkitSceneTest, EveryBubbleIsWhollyOnScreenWhereverItsSpeakerIs) {
  struct Case {
    const char* what;
    int width, height;
    bool toGoal;  // the camera follows a thing at `goal` (the map clamps it), not the walker
    Vec3 goal;
    float zoom;  // degrees of view taken off: the bubbles grow on screen
  } cases[] = {
      {"following the walker", 1080, 1920, false, {}, 0},
      {"top-right corner: speakers left and below", 1080, 1920, true, {15, 10, 0}, 0},
      {"bottom-left corner: speakers right and above", 1080, 1920, true, {-15, -10, 0}, 0},
      {"top-left corner, a tall screen", 1080, 2400, true, {-15, 10, 0}, 0},
      {"bottom-right corner, a wide screen", 1440, 1920, true, {15, -10, 0}, 0},
      // To 40°. At the scene's closest view, 20°, its longest bubble is wider than the screen.
      {"zoomed in on the top-right corner", 1080, 1920, true, {15, 10, 0}, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.width, c.height);
    if (HasFatalFailure()) return;
    engine::Camera* cam = Camera();
    if (c.toGoal) {
      GameObject* goal = GameObject::Create("Goal");
      goal->transform()->localPosition = c.goal;
      cam->GetComponent<BindObj>()->Bind(goal);
    }
    if (c.zoom > 0) cam->GetComponent<SmoothCameraFOVZoom>()->缩放进行(-c.zoom);
    GameObject* bubbles = GameObject::Find("/Map/Bubbles");
    ASSERT_NE(bubbles, nullptr);
    // Some of the bubbles seen must belong to speakers out of view, or nothing was limited.
    int limited = 0;
    Overhang worst;
    for (int frame = 0; frame < 12 * 60; ++frame) {
      world->Step(kFrame);
      for (ChatBubble* b : bubbles->GetComponentsInChildren<ChatBubble>()) {
        // Not drawn until it fades in, once its size is known.
        if (b->CanvasGroup->alpha <= 0) continue;
        if (b->绑定对象 && OutOfView(*cam, b->绑定对象->transform()->position())) ++limited;
        const Overhang o = OffScreen(*b, *cam);
        if (o.worst > worst.worst) worst = {o.worst, fmt::format("frame {}: {}", frame, o.where)};
      }
    }
    EXPECT_GT(limited, 0);
    EXPECT_EQ(worst.worst, 0) << worst.where;
  }
}

TEST_F(ToolkitSceneTest, TheFrameRateStandsInTheTopRightCornerOfEveryScreen) {
#ifndef TILES_DEVELOPMENT
  GTEST_SKIP() << "a release build hides the frame rate";
#endif
  struct Case {
    int width, height;
  } cases[] = {{1080, 1920}, {1080, 2400}, {1440, 1920}, {720, 1280}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{}×{}", c.width, c.height));
    Open(c.width, c.height);
    if (HasFatalFailure()) return;
    const auto dump = ui::DumpUI();
    const ui::UIDumpEntry* fps = ui::FindInDump(dump, "ToolkitCanvas/FPS");
    ASSERT_NE(fps, nullptr);
    // Its 400 × 170 design pixels, 20 of them in from the corner, at the canvas's scale.
    const float k = fps->rect.height / 170;
    EXPECT_NEAR(fps->rect.width, 400 * k, 0.01f);
    EXPECT_NEAR(fps->rect.xMax(), c.width - 20 * k, 0.01f);
    EXPECT_NEAR(fps->rect.y, 20 * k, 0.01f);
  }
  // The screen it was laid out for: where it has always stood.
  Open(1080, 1920);
  const auto dump = ui::DumpUI();
  const ui::UIDumpEntry* fps = ui::FindInDump(dump, "ToolkitCanvas/FPS");
  ASSERT_NE(fps, nullptr);
  EXPECT_NEAR(fps->rect.x, 660, 0.01f);
  EXPECT_NEAR(fps->rect.y, 20, 0.01f);
  EXPECT_NEAR(fps->rect.width, 400, 0.01f);
  EXPECT_NEAR(fps->rect.height, 170, 0.01f);
}

}  // namespace
