// The development toolkit scene as the game builds it: its chat bubbles seen whole wherever their
// speakers are, its frame-rate readout on the canvas's top-right corner on screens of any shape,
// and its markers and bubbles apart from one another and clear of the tab panel on all of them.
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
    Screen::SetSafeArea({});
    std::filesystem::remove_all(dir);
    Log::SetConsoleEnabled(true);
  }
  void Close() {
    if (world) world->Shutdown();
    world.reset();
  }
  // As `--scene ToolkitScene` starts: the first scene, then the toolkit over it.
  void Open(int width, int height, Rect safe = {}) {
    Close();
    Screen::Set(width, height);
    Screen::SetSafeArea(safe);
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

// Where an object of the map is drawn on the screen, in pixels (y up).
Rect OnScreen(const GameObject& go, const engine::Camera& cam) {
  Vec2 corners[4];
  ui::RectOf(&go)->GetWorldCorners(corners);
  const float z = go.transform()->position().z;
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const Vec2& c : corners) {
    const Vec3 s = cam.WorldToScreenPoint({c.x, c.y, z});
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? std::min(w, h) : 0;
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

TEST_F(ToolkitSceneTest, MarkersAndBubblesKeepApartAndClearOfTheTabPanelOnEveryScreen) {
  struct Case {
    int width, height;
  } cases[] = {{720, 1280}, {1080, 1920}, {1080, 2400}, {1440, 3200}, {1200, 1920}, {1536, 2048}, {1920, 1080}};
  for (const auto& c : cases)
    for (bool strips : {false, true}) {
      SCOPED_TRACE(fmt::format("{}×{}{}", c.width, c.height, strips ? " with strips" : ""));
      const Rect safe = strips ? Rect(0, 60, float(c.width), float(c.height) - 160)
                               : Rect(0, 0, float(c.width), float(c.height));
      Open(c.width, c.height, strips ? safe : Rect{});
      if (HasFatalFailure()) return;
      engine::Camera* cam = Camera();
      GameObject* markers = GameObject::Find("/Map/Markers");
      GameObject* bubbles = GameObject::Find("/Map/Bubbles");
      ASSERT_TRUE(markers && bubbles);
      std::vector<ui::RectTransform*> panel{ui::RectOf(GameObject::Find("/ToolkitCanvas/Tabs")),
                                            ui::RectOf(GameObject::Find("/ToolkitCanvas/Pages"))};
      std::string fault;
      int bubblesSeen = 0;
      for (int frame = 0; frame < 6 * 60 && fault.empty(); ++frame) {
        world->Step(kFrame);
        std::vector<std::pair<std::string, Rect>> marks;
        for (auto& m : markers->children()) marks.emplace_back(m->name, OnScreen(*m, *cam));
        for (ChatBubble* b : bubbles->GetComponentsInChildren<ChatBubble>())
          if (b->CanvasGroup->alpha > 0) {
            marks.emplace_back(b->MesText ? b->MesText->text : "bubble", OnScreen(*b->gameObject(), *cam));
            ++bubblesSeen;
          }
        for (std::size_t i = 0; i < marks.size() && fault.empty(); ++i) {
          const Rect& a = marks[i].second;
          if (a.x < safe.x - 0.5f || a.y < safe.y - 0.5f || a.xMax() > safe.xMax() + 0.5f ||
              a.yMax() > safe.yMax() + 0.5f)
            fault = fmt::format("frame {}: {} leaves the safe area", frame, marks[i].first);
          for (const ui::RectTransform* p : panel)
            if (Overlap(a, p->WorldRect()) > 0.5f)
              fault = fmt::format("frame {}: {} on the tab panel's {}", frame, marks[i].first, p->gameObject()->name);
          for (std::size_t j = i + 1; j < marks.size(); ++j)
            if (Overlap(a, marks[j].second) > 0.5f)
              fault = fmt::format("frame {}: {} on {}", frame, marks[i].first, marks[j].first);
        }
      }
      EXPECT_EQ(fault, "");
      EXPECT_GT(bubblesSeen, 0);
      // The map, its names and the walker's route, is drawn before the panel: always under it.
      const auto dump = ui::DumpUI();
      std::size_t lastMap = 0, firstPanel = dump.size();
      for (std::size_t i = 0; i < dump.size(); ++i) {
        if (dump[i].path.starts_with("Map/")) lastMap = i;
        if (dump[i].path.starts_with("ToolkitCanvas/Tabs") && firstPanel == dump.size()) firstPanel = i;
      }
      EXPECT_LT(lastMap, firstPanel);
    }
}

}  // namespace
