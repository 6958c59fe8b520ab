// Frame cost of the game scene during a run, headless, in microseconds per frame (the Time
// column): a tap on the black tile every frame, so the rows recolour and the HUD texts (time,
// score, taps per minute) change every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Frame.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "gameplay/GameProcess.h"
#include "gameplay/Grid.h"
#include "gameplay/GridController.h"
#include "scenes/Scenes.h"

namespace {

// An endless run that never ends by itself, with its grid built.
struct LiveRun {
  std::unique_ptr<engine::World> world;
  GridController* grid = nullptr;

  bool Start() {
    engine::Log::SetConsoleEnabled(false);
    engine::Screen::Set(1080, 1920);
    engine::Random::InitState(3);
    GameProcess::游戏mode = 游戏mode::空;
    GameProcess::目标块数 = 1 << 30;
    scenes::RegisterAll();
    world = std::make_unique<engine::World>();
    if (!world->LoadSceneNow("GameScene")) return false;
    scenes::OnStartedDirectly("GameScene");
    for (auto& root : engine::SceneManager::GetActiveScene()->roots())
      if ((grid = root->GetComponentInChildren<GridController>())) break;
    for (int i = 0; i < 30 && grid && !grid->built(); ++i) world->Step(1.0f / 60);
    return grid && grid->built();
  }
  void TapBlack() {
    const int bottom = grid->rows - 1;
    Grid* tile = grid->cell(bottom, grid->blackColumnPerRow()[static_cast<std::size_t>(bottom)]);
    const engine::Vec2 at = engine::ui::RectOf(tile)->WorldRect().center();
    auto& input = engine::Input::Current();
    input.QueueMouseButton(0, true, at);
    input.QueueMouseButton(0, false, at);
  }
  ~LiveRun() {
    if (world) world->Shutdown();
  }
};

void BM_GameSceneFrame_Update(benchmark::State& state) {
  LiveRun run;
  if (!run.Start()) {
    state.SkipWithError("the game scene did not build its grid");
    return;
  }
  for (auto _ : state) {
    run.TapBlack();
    run.world->Step(1.0f / 60);
  }
}
BENCHMARK(BM_GameSceneFrame_Update)->Unit(benchmark::kMicrosecond);

void BM_GameSceneFrame_UpdateAndRender(benchmark::State& state) {
  std::string err;
  if (!engine::text::Font::InitDefault(&err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  auto renderer = engine::render::OffscreenRenderer::Create(1080, 1920, &err);
  LiveRun run;
  if (!renderer || !run.Start()) {
    state.SkipWithError("no renderer or no grid");
    return;
  }
  engine::render::DrawList list;
  for (auto _ : state) {
    run.TapBlack();
    run.world->Step(1.0f / 60);
    list.Clear();
    app::BuildDrawList(list);
    renderer->Render(list);
  }
  state.counters["draw_commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_GameSceneFrame_UpdateAndRender)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
