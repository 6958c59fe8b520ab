// Frame cost of the game scene during a run, headless, in microseconds per frame (the Time
// column): a tap on the black tile every frame, so the rows recolour and the HUD texts (time,
// score, taps per minute) change every frame. Then the keys: a lane key's tap and the frames it
// takes to show (frames_to_show), a mouse press's the same way, and what the tap flash and the miss mark cost once they
// are done: the frame after a burst of taps with and without their flashes, and the settled result with and without the
// mark (draw_commands, tweens_running).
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
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "game/gameplay/GameKeys.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridController.h"
#include "game/scenes/Scenes.h"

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
  // A press of the lane key of the bottom row's black tile (left hand), released the frame after.
  void KeyBlack() {
    static const engine::KeyCode kLanes[] = {engine::KeyFromName("D"), engine::KeyFromName("F"),
                                             engine::KeyFromName("J"), engine::KeyFromName("K")};
    auto& input = engine::Input::Current();
    if (released) input.QueueKey(released, false);
    released = kLanes[grid->blackColumnPerRow().back()];
    input.QueueKey(released, true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(1.0f / 60);
  }
  ~LiveRun() {
    if (world) world->Shutdown();
  }
  engine::KeyCode released = 0;
};

// Draws the frame after each step, as the runner does, and counts its draw commands.
struct Drawn {
  std::unique_ptr<engine::render::OffscreenRenderer> renderer;
  engine::render::DrawList list;
  bool Init(std::string* err) {
    if (!engine::text::Font::InitDefault(err)) return false;
    renderer = engine::render::OffscreenRenderer::Create(1080, 1920, err);
    return renderer != nullptr;
  }
  void Draw() {
    list.Clear();
    app::BuildDrawList(list);
    renderer->Render(list);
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

// A lane key on the black tile every frame, drawn. frames_to_show: the frames after the one the
// key arrived in before the rows had moved (0: in its own frame).
void BM_GameSceneFrame_KeyTap(benchmark::State& state) {
  Drawn drawn;
  std::string err;
  LiveRun run;
  if (!drawn.Init(&err) || !run.Start()) {
    state.SkipWithError("no renderer or no grid");
    return;
  }
  int late = 0, taps = 0;
  for (auto _ : state) {
    const int before = GameProcess::Instance()->_correctBlackClicks;
    run.KeyBlack();
    run.world->Step(1.0f / 60);
    drawn.Draw();
    late += GameProcess::Instance()->_correctBlackClicks == before + 1 ? 0 : 1;
    ++taps;
  }
  state.counters["frames_to_show"] = taps ? static_cast<double>(late) / taps : 0;
  state.counters["draw_commands"] = static_cast<double>(drawn.list.size());
}
BENCHMARK(BM_GameSceneFrame_KeyTap)->Unit(benchmark::kMicrosecond);

// A mouse press on the black tile every frame, held down and let go the frame after, drawn:
// frames_to_show counts the frames after the press's own before its tile was counted and the rows
// moved (0: in the frame it arrived, as a key's tap is).
void BM_GameSceneFrame_PointerPress(benchmark::State& state) {
  Drawn drawn;
  std::string err;
  LiveRun run;
  if (!drawn.Init(&err) || !run.Start()) {
    state.SkipWithError("no renderer or no grid");
    return;
  }
  auto& input = engine::Input::Current();
  int late = 0, presses = 0;
  engine::Vec2 held{};
  bool down = false;
  for (auto _ : state) {
    if (down) input.QueueMouseButton(0, false, held);
    const int bottom = run.grid->rows - 1;
    Grid* tile = run.grid->cell(bottom, run.grid->blackColumnPerRow()[static_cast<std::size_t>(bottom)]);
    held = engine::ui::RectOf(tile)->WorldRect().center();
    const int before = GameProcess::Instance()->_correctBlackClicks;
    input.QueueMouseButton(0, true, held);
    down = true;
    run.world->Step(1.0f / 60);
    drawn.Draw();
    late += GameProcess::Instance()->_correctBlackClicks == before + 1 ? 0 : 1;
    ++presses;
  }
  state.counters["frames_to_show"] = presses ? static_cast<double>(late) / presses : 0;
}
BENCHMARK(BM_GameSceneFrame_PointerPress)->Unit(benchmark::kMicrosecond);

// A frame of a run half a second after 40 taps, when no key is pressed: arg 1 as the game shows
// it, every flash faded by then; arg 0 with the flashes switched off, so the difference is all
// the finished flashes cost. (The HUD's taps per minute still change in both.)
void BM_GameSceneFrame_IdleAfterFlashes(benchmark::State& state) {
  Drawn drawn;
  std::string err;
  LiveRun run;
  if (!drawn.Init(&err) || !run.Start()) {
    state.SkipWithError("no renderer or no grid");
    return;
  }
  if (state.range(0) == 0) run.grid->onBlackTapped = nullptr;
  for (int i = 0; i < 40; ++i) {
    run.KeyBlack();
    run.Frames(1);
  }
  run.Frames(30);
  for (auto _ : state) {
    run.world->Step(1.0f / 60);
    drawn.Draw();
  }
  state.counters["draw_commands"] = static_cast<double>(drawn.list.size());
  state.counters["tweens_running"] = engine::Tweens::Current().ActiveCount();
}
BENCHMARK(BM_GameSceneFrame_IdleAfterFlashes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The settled result a second after a miss, the card in place: arg 1 as the game shows it, arg 0
// with the mark taken away, so the difference is all the mark costs.
void BM_SettledFrame_MissMark(benchmark::State& state) {
  Drawn drawn;
  std::string err;
  LiveRun run;
  if (!drawn.Init(&err) || !run.Start()) {
    state.SkipWithError("no renderer or no grid");
    return;
  }
  const int bottom = run.grid->rows - 1;
  Grid* white = run.grid->cell(bottom, (run.grid->blackColumnPerRow().back() + 1) % run.grid->columns);
  const engine::Vec2 at = engine::ui::RectOf(white)->WorldRect().center();
  auto& input = engine::Input::Current();
  input.QueueMouseButton(0, true, at);
  input.QueueMouseButton(0, false, at);
  run.Frames(60);
  engine::GameObject* mark = engine::GameObject::Find("Canvas/GridMarks/MissMark");
  if (!GameProcess::游戏结束了() || !mark) {
    state.SkipWithError("the miss did not end the run with its mark");
    return;
  }
  if (state.range(0) == 0) mark->SetActive(false);
  for (auto _ : state) {
    run.world->Step(1.0f / 60);
    drawn.Draw();
  }
  state.counters["draw_commands"] = static_cast<double>(drawn.list.size());
  state.counters["tweens_running"] = engine::Tweens::Current().ActiveCount();
}
BENCHMARK(BM_SettledFrame_MissMark)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
