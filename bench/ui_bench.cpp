// Per-frame cost of the UI layer on a screen shaped like the game's: a 4 × 5 grid of tile buttons,
// a HUD of texts, a stacked list under a layout group with a size fitter, and a faded panel.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Builds the whole screen in its constructor, so a benchmark that creates one before its loop
// leaves the building untimed. `canvas` and `hud` are plain pointers that this struct never
// deletes, and `hud` stays empty unless `texts` is true.
struct GameLikeScreen {
  World world;
  Canvas* canvas = nullptr;
  std::vector<Text*> hud;

  explicit GameLikeScreen(bool texts) {
    Log::SetConsoleEnabled(false);
    // The default font outlives one screen, so it is loaded only when none is there yet.
    if (texts && !text::Font::Default()) {
      std::string err;
      text::Font::InitDefault(&err);
    }
    canvas = CreateCanvas("Canvas");
    CreateEventSystem();
    GameObject* grid = CreateUIObject("Grid", canvas->gameObject());
    RectOf(grid)->sizeDelta = {1000, 1500};
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 4; ++c) {
        GameObject* tile = CreateUIObject("Tile", grid);
        RectOf(tile)->sizeDelta = {242.5f, 292};
        // The steps are tile size plus a gap of 10: 242.5 + 10 across and 292 + 10 down. Columns
        // land at -378.75, -126.25, 126.25 and 378.75, rows from 604 to -604, which centres the
        // grid on its anchor.
        RectOf(tile)->SetAnchoredPosition({-378.75f + 252.5f * c, 604 - 302.f * r});
        auto* img = tile->AddComponent<Image>();
        // One black tile per row, stepping along the diagonal; row 4 wraps round to column 0. Only
        // that last row accepts clicks.
        img->color = c == r % 4 ? Color::black() : Color::white();
        tile->AddComponent<Button>()->SetInteractable(r == 4);
      }
    if (texts) {
      for (int i = 0; i < 3; ++i) {
        GameObject* go = CreateUIObject("Hud" + std::to_string(i), canvas->gameObject());
        RectOf(go)->sizeDelta = {300, 80};
        RectOf(go)->SetAnchoredPosition({-350.f + 350 * i, 860});
        auto* t = go->AddComponent<Text>();
        t->fontSize = 48;
        t->text = "0";
        hud.push_back(t);
      }
    }
    GameObject* list = CreateUIObject("Tips", canvas->gameObject());
    list->AddComponent<VerticalLayoutGroup>()->spacing = 8;
    // The fitter takes its height from the items: 8 × 60 plus 7 gaps of 8 gives 536, before any
    // padding.
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 8; ++i) {
      GameObject* item = CreateUIObject("Tip", list);
      item->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
      item->AddComponent<LayoutElement>()->SetPreferredHeight(60);
    }
    GameObject* panel = CreateUIObject("Panel", canvas->gameObject());
    RectOf(panel)->StretchToParent();
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0;
    // The panel is stretched over the whole canvas, so it must not take raycasts meant for the
    // tiles.
    group->blocksRaycasts = false;
    for (int i = 0; i < 10; ++i) CreateUIObject("Deco", panel)->AddComponent<Image>();
    // Runs one frame up front, so first-frame work stays out of the timings; the draw list and
    // raycast benchmarks never step the world themselves.
    world.Step(1.0f / 60.0f);
  }
};

// One whole frame: event system (a resting mouse is raycast each frame), fades, layout check.
void BM_FrameStep(benchmark::State& state) {
  GameLikeScreen s(false);
  // Queued once, before the loop: the pointer then rests there for every timed frame.
  Input::Current().QueueMouseMove({540, 400});
  for (auto _ : state) s.world.Step(1.0f / 60.0f);
}

// The frame with the HUD changing its texts, as the game's clock does every frame.
void BM_FrameStepWithChangingHud(benchmark::State& state) {
  // The texts are required here, since the loop indexes `hud`.
  GameLikeScreen s(true);
  int n = 0;
  render::DrawList list;
  for (auto _ : state) {
    ++n;
    // Differs on every frame: n = 125 gives "2.5". The second text changes only every seventh
    // frame, and the third keeps its "0".
    s.hud[0]->text = std::to_string(n / 60) + "." + std::to_string(n % 60);
    s.hud[1]->text = std::to_string(n / 7);
    s.world.Step(1.0f / 60.0f);
    UISystem::Current().BuildDrawList(list);
    benchmark::DoNotOptimize(list.size());
  }
}

void BM_BuildDrawList(benchmark::State& state) {
  GameLikeScreen s(false);
  render::DrawList list;
  for (auto _ : state) {
    UISystem::Current().BuildDrawList(list);
    benchmark::DoNotOptimize(list.size());
  }
}

void BM_RaycastAll(benchmark::State& state) {
  GameLikeScreen s(false);
  // Relies on the event system made by the screen's constructor, as the pointer is used unchecked.
  for (auto _ : state) benchmark::DoNotOptimize(EventSystem::CurrentOrNull()->RaycastAll({540, 300}));
}

void BM_TapOnTile(benchmark::State& state) {
  GameLikeScreen s(false);
  for (auto _ : state) {
    // Press and release are both queued before the single step, at the same point, so each
    // iteration times a whole tap.
    Input::Current().QueueMouseButton(0, true, {200, 300});
    Input::Current().QueueMouseButton(0, false, {200, 300});
    s.world.Step(1.0f / 60.0f);
  }
}

}  // namespace

BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameStepWithChangingHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapOnTile)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
