// Every scene on every screen shape the game meets, as the runner starts it, read from the UI dump:
// whatever takes a tap lies wholly on the screen and inside its safe area, no two of them overlap,
// nothing shown reaches past the screen, the grid keeps the shape of its cells, and the lobby and
// the game leave no band of the screen empty that the design does not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/text/Font.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UIDump.h"
#include "game/data/PlayersDataController.h"
#include "game/gameplay/GameProcess.h"
#include "game/lobby/GameSetting.h"
#include "game/lobby/MainScene.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/ToolkitSceneLayout.h"
#include "game/shell/Global.h"
#include "game/ui/UIViewController.h"
#include "support/RunTiles.h"

using engine::Rect;
using engine::ui::UIDumpEntry;

namespace {

constexpr float kStep = 1.0f / 30;

struct Shape {
  int width, height;
  bool strips;  // 100 px unsafe at the top, 60 px at the bottom
  std::string Name() const { return fmt::format("{}x{}{}", width, height, strips ? " with strips" : ""); }
  // The safe area in the dump's terms: pixels from the top-left corner.
  Rect Safe() const {
    return strips ? Rect(0, 100, float(width), float(height) - 160) : Rect(0, 0, float(width), float(height));
  }
};

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = [] {
    std::vector<Shape> s;
    for (auto [w, h] :
         {std::pair{720, 1280}, {1080, 1920}, {1080, 2400}, {1440, 3200}, {1200, 1920}, {1536, 2048}, {1920, 1080}})
      for (bool strips : {false, true}) s.push_back({w, h, strips});
    return s;
  }();
  return shapes;
}

bool Shown(const UIDumpEntry& e) { return e.alpha > 0.01f && e.rect.width > 0 && e.rect.height > 0; }
// A control the player can reach: a popup's backdrop takes the taps meant for what lies behind it.
bool Control(const UIDumpEntry& e) { return Shown(e) && e.interactable.value_or(false) && e.raycast; }
// Inside a swipe selector's strip, which is wider than its window and cut by it.
bool Clipped(const UIDumpEntry& e) { return e.path.find("/块选择/") != std::string::npos; }
bool Within(const Rect& r, const Rect& in, float slack = 0.5f) {
  return r.x >= in.x - slack && r.y >= in.y - slack && r.xMax() <= in.xMax() + slack && r.yMax() <= in.yMax() + slack;
}
float Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}
bool Under(const std::string& path, const std::string& root) { return path.starts_with(root + "/"); }

struct ScreensTest : ::testing::Test {
  std::string dir;
  std::unique_ptr<engine::World> world;
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    std::string err;
    ASSERT_TRUE(engine::text::Font::InitDefault(&err)) << err;
    dir = testsupport::MakeTempDir("tiles-screens");
    engine::Application::SetPersistentDataPath(dir);
    scenes::RegisterAll();
  }
  void TearDown() override {
    Close();
    engine::Screen::Set(1080, 1920);
    engine::Screen::SetSafeArea({});
    std::filesystem::remove_all(dir);
    engine::Log::SetConsoleEnabled(true);
  }
  void Close() {
    if (world) world->Shutdown();
    world.reset();
  }
  // As `--screen` and `--safe-area` give the screen, and `--scene` starts in `scene`.
  void Open(const Shape& s, const std::string& scene, const std::function<void()>& beforeScene = {}) {
    Close();
    engine::Screen::Set(s.width, s.height);
    engine::Screen::SetSafeArea(s.strips ? Rect(0, 60, float(s.width), float(s.height) - 160) : Rect());
    world = std::make_unique<engine::World>();
    ASSERT_TRUE(world->LoadSceneNow(scenes::FirstScene()));
    if (beforeScene) beforeScene();
    if (scene != scenes::FirstScene()) {
      ASSERT_TRUE(world->LoadSceneNow(scene));
      scenes::OnStartedDirectly(scene);
    }
    Run(0.6f);
  }
  void Run(float seconds) { world->StepSeconds(seconds, kStep); }

  // The checks every screen passes. `roots` are the canvases of the screen shown.
  static void Check(const Shape& s, const std::string& what, const std::vector<std::string>& roots,
                    bool composed = false) {
    SCOPED_TRACE(what);
    const auto dump = engine::ui::DumpUI();
    const Rect safe = s.Safe();
    std::vector<const UIDumpEntry*> controls, shown;
    for (const UIDumpEntry& e : dump) {
      if (!std::any_of(roots.begin(), roots.end(), [&](const std::string& r) { return Under(e.path, r); })) continue;
      if (!Shown(e)) continue;
      ASSERT_TRUE(std::isfinite(e.rect.x) && std::isfinite(e.rect.y) && std::isfinite(e.rect.width) &&
                  std::isfinite(e.rect.height))
          << e.path;
      shown.push_back(&e);
      if (Control(e)) controls.push_back(&e);
    }
    ASSERT_FALSE(shown.empty());
    for (const UIDumpEntry* e : controls)
      EXPECT_TRUE(Within(e->rect, safe)) << e->path << " at "
                                         << fmt::format("[{}, {}, {}, {}]", e->rect.x, e->rect.y, e->rect.width,
                                                        e->rect.height)
                                         << " leaves the safe area "
                                         << fmt::format("[{}, {}, {}, {}]", safe.x, safe.y, safe.width, safe.height);
    // Words are read: every text shown lies inside the safe area too.
    for (const UIDumpEntry* e : shown) {
      if (!e->text || e->text->empty() || Clipped(*e)) continue;
      EXPECT_TRUE(Within(e->rect, safe)) << e->path << " (\"" << *e->text << "\") at "
                                         << fmt::format("[{}, {}, {}, {}]", e->rect.x, e->rect.y, e->rect.width,
                                                        e->rect.height);
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_LT(Overlap(controls[i]->rect, controls[j]->rect), 1.f)
            << controls[i]->path << " overlaps " << controls[j]->path;
    if (composed) CheckComposed(safe, shown);
  }

  // No band across the safe area is left empty that is taller than a twelfth of it: the design's
  // widest gap, spread over a tall screen, stays under that; the old layout's empty bottom on a
  // 1080 × 2400 phone did not.
  static void CheckComposed(const Rect& safe, const std::vector<const UIDumpEntry*>& shown) {
    std::vector<std::pair<float, float>> spans;
    for (const UIDumpEntry* e : shown) {
      const Rect& r = e->rect;
      // Backgrounds, veils and pages cover the screen: they fill no band.
      if (r.width >= 0.9f * safe.width && r.height >= 0.5f * safe.height) continue;
      spans.emplace_back(std::max(r.y, safe.y), std::min(r.yMax(), safe.yMax()));
    }
    std::sort(spans.begin(), spans.end());
    float reached = safe.y, widest = 0, at = safe.y;
    for (auto [top, bottom] : spans) {
      if (top > reached && top - reached > widest) {
        widest = top - reached;
        at = reached;
      }
      reached = std::max(reached, bottom);
    }
    if (safe.yMax() - reached > widest) {
      widest = safe.yMax() - reached;
      at = reached;
    }
    EXPECT_LE(widest, safe.height / 12) << "an empty band of " << widest << " px from y " << at;
  }
};

TEST_F(ScreensTest, TheSplashAndTheLoadingPanelFitEveryScreen) {
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.Name());
    Open(s, scenes::FirstScene());
    if (HasFatalFailure()) return;
    Run(1.6f);  // the notice, fully in
    Check(s, "the notice", {"Canvas"});
    Global::加载主场景();
    Run(0.2f);
    Check(s, "the loading panel", {"Global/LoadPlane"});
  }
}

TEST_F(ScreensTest, TheLobbyItsPagesAndItsPopupsFitEveryScreen) {
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.Name());
    // Spent energy: the reminder under the top-up button shows too.
    Open(s, "MainScene", [] { PlayersDataController::Instance()->PlayersSaveData->Energy.体力 = 0; });
    if (HasFatalFailure()) return;
    Check(s, "the lobby", {"Canvas"}, /*composed=*/true);
    MainScene* lobby = MainScene::Instance();
    ASSERT_NE(lobby, nullptr);
    lobby->gameObject()->GetComponentInChildren<GameSetting>()->设置->GetComponent<engine::ui::Button>()->Press();
    Run(0.6f);
    Check(s, "the sound drawer open", {"Canvas"});
    for (int page = 1; page <= 4; ++page) {
      lobby->UIViewController->SwitchTo(page);
      Run(0.6f);
      Check(s, fmt::format("view {}", page), {"Canvas"});
    }
    lobby->UIViewController->SwitchTo(0);
    Run(0.6f);
    Global::弹窗("恢复体力", "观看广告将体力恢复满值,是否继续?", [] {});
    Run(0.6f);
    Check(s, "a popup", {"Canvas"});
  }
}

TEST_F(ScreensTest, TheGameAndItsSettlementFitEveryScreenWithTheCellsInShape) {
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.Name());
    Open(s, "GameScene");
    if (HasFatalFailure()) return;
    Check(s, "a run", {"Canvas"}, /*composed=*/true);
    // Every tile as large as every other, in the proportions of the design's 234 × 261.6.
    const auto dump = engine::ui::DumpUI();
    const UIDumpEntry* first = engine::ui::FindInDump(dump, "Canvas/Grid/Grid");
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->rect.height, 261.6f * first->rect.width / 234, 0.05f);
    int cells = 0;
    for (const UIDumpEntry& e : dump) {
      if (e.path != "Canvas/Grid/Grid") continue;
      ++cells;
      EXPECT_NEAR(e.rect.width, first->rect.width, 0.01f);
      EXPECT_NEAR(e.rect.height, first->rect.height, 0.01f);
    }
    EXPECT_EQ(cells, 20);
    GameProcess::Instance()->游戏结束();
    Run(1.0f);  // the card up and its buttons armed
    Check(s, "the settlement", {"Canvas"});
  }
}

TEST_F(ScreensTest, TheToolkitSceneFitsEveryScreen) {
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.Name());
    Open(s, scenes::kToolkitSceneName);
    if (HasFatalFailure()) return;
    Check(s, "the camera page", {"ToolkitCanvas"});
    const auto dump = engine::ui::DumpUI();
    const UIDumpEntry* readout = engine::ui::FindInDump(dump, "ToolkitCanvas/CameraReadout");
    ASSERT_NE(readout, nullptr);
    EXPECT_TRUE(Within(readout->rect, s.Safe()));
    EXPECT_GT(readout->rect.xMax(), s.width * 0.6f);  // at the top right
    EXPECT_LT(readout->rect.y, s.height * 0.3f);
    // The zoom's lines of the GUI pass read under the touch overlay's panel, not over it.
    const UIDumpEntry* touches = engine::ui::FindInDump(dump, "ToolkitCanvas/Touch Info Panel");
    ASSERT_NE(touches, nullptr);
    int zoomLines = 0;
    for (const engine::ui::GUILabel& l : engine::ui::GUI::labels()) {
      if (l.text.find("视野") == std::string::npos && l.text.find("范围") == std::string::npos) continue;
      ++zoomLines;
      EXPECT_GE(l.rect.y, touches->rect.yMax()) << l.text;
      EXPECT_TRUE(Within(l.rect, s.Safe())) << l.text;
    }
    EXPECT_EQ(zoomLines, 3);
  }
}

TEST_F(ScreensTest, ASafeAreaChangingWhileTheLobbyShowsRelaysItWithOneWarning) {
  const Shape before{1080, 2400, false}, after{1080, 2400, true};
  Open(before, "MainScene");
  if (HasFatalFailure()) return;
  engine::ScopedLogCapture log;
  engine::Screen::SetSafeArea(Rect(0, 60, 1080, 2240));
  Run(0.2f);
  // Each canvas (the lobby's, the global object's popups and loading panel) follows; one line says so.
  Check(after, "after the change", {"Canvas"}, /*composed=*/true);
  EXPECT_EQ(log->Texts(engine::LogLevel::Warning).size(), 1u);
  // A safe area without height is none: the whole screen again, with the engine's one warning.
  log->Clear();
  engine::Screen::SetSafeArea(Rect(0, 1200, 1080, 0));
  Run(0.2f);
  Check(before, "with no safe area", {"Canvas"}, /*composed=*/true);
  int screenLines = 0;
  for (const std::string& t : log->Texts(engine::LogLevel::Warning)) screenLines += t.starts_with("Screen:");
  EXPECT_EQ(screenLines, 1);
}

}  // namespace
