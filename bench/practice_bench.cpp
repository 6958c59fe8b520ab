// What practice's instant restart costs: the frame in which R is pressed on the result card, which
// deals the grid anew, hides the card and starts the next run in place, drawn as the headless
// runner draws it. Its goal is to fit within one refresh interval (16.7 ms at 60 Hz) over an
// ordinary frame: the program prints, one a line,
//   restart frame: R ms      (the press's whole frame: input, world step, draw list, drawing)
//   run frame: F ms          (a frame of the run that follows, a tap in it)
//   refresh interval: 16.667 ms
// then runs the Google Benchmark case of the restart frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Frame.h"
#include "bench/BenchDataFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridController.h"
#include "game/gameplay/RunKind.h"
#include "game/scenes/Scenes.h"

namespace {

constexpr float kDt = 1.0f / 60;
using Clock = std::chrono::steady_clock;

class PracticeScreen {
 public:
  ~PracticeScreen() {
    if (world_) world_->Shutdown();
    NextRun::Regular();
  }
  bool Open(std::string* error) {
    engine::Screen::Set(1080, 1920);
    renderer_ = engine::render::OffscreenRenderer::Create(1080, 1920, error);
    if (!renderer_) return false;
    engine::Random::InitState(3);
    NextRun::Practice(10);
    GameProcess::游戏mode = 游戏mode::空;
    GameProcess::目标块数 = 1 << 30;
    world_ = std::make_unique<engine::World>();
    if (!world_->LoadSceneNow(scenes::FirstScene()) || !world_->LoadSceneNow("GameScene")) {
      *error = "no game scene";
      return false;
    }
    scenes::OnStartedDirectly("GameScene");
    for (auto& root : engine::SceneManager::GetActiveScene()->roots())
      if ((grid_ = root->GetComponentInChildren<GridController>())) break;
    for (int i = 0; i < 60 && grid_ && !grid_->built(); ++i) Frame();
    if (!grid_ || !grid_->built()) {
      *error = "the grid was not built";
      return false;
    }
    return true;
  }
  void Frame() {
    world_->Step(kDt);
    list_.Clear();
    app::BuildDrawList(list_);
    renderer_->Render(list_);
  }
  // A run of a few taps that ends with a miss, and the card left to arm its buttons.
  void PlayToTheCard() {
    for (int i = 0; i < 8; ++i) {
      Tap(false);
      Frame();
    }
    Tap(true);
    for (int i = 0; i < 45; ++i) Frame();
  }
  void PressR() { engine::Input::Current().QueueKey(engine::KeyFromName("R"), true); }
  void ReleaseR() { engine::Input::Current().QueueKey(engine::KeyFromName("R"), false); }
  void Tap(bool miss) {
    const int bottom = grid_->rows - 1;
    const int black = grid_->blackColumnPerRow()[static_cast<std::size_t>(bottom)];
    Grid* tile = grid_->cell(bottom, miss ? (black + 1) % grid_->columns : black);
    const engine::Vec2 at = engine::ui::RectOf(tile)->WorldRect().center();
    engine::Input::Current().QueueMouseButton(0, true, at);
    engine::Input::Current().QueueMouseButton(0, false, at);
  }

 private:
  std::unique_ptr<engine::render::OffscreenRenderer> renderer_;
  std::unique_ptr<engine::World> world_;
  engine::render::DrawList list_;
  GridController* grid_ = nullptr;
};

bool Setup() {
  engine::Log::SetConsoleEnabled(false);
  scenes::RegisterAll();
  std::string error;
  if (engine::text::Font::Default() || engine::text::Font::InitDefault(&error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int Summary() {
  bench::DataFolder data("tiles-practice");
  PracticeScreen screen;
  std::string error;
  if (!screen.Open(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  constexpr int kRounds = 30;
  std::vector<double> restart, run;
  for (int i = 0; i < kRounds; ++i) {
    screen.PlayToTheCard();
    screen.PressR();
    auto t0 = Clock::now();
    screen.Frame();
    restart.push_back(Ms(Clock::now() - t0));
    screen.ReleaseR();
    if (!GameProcess::游戏进行中()) {
      std::fprintf(stderr, "R did not start the next run\n");
      return 1;
    }
    screen.Tap(false);
    t0 = Clock::now();
    screen.Frame();
    run.push_back(Ms(Clock::now() - t0));
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("restart frame: %.3f ms (median of %d; slowest %.3f ms)\n", median(restart), kRounds,
              *std::max_element(restart.begin(), restart.end()));
  std::printf("run frame: %.3f ms\n", median(run));
  std::printf("refresh interval: %.3f ms\n", 1000.0 / 60);
  std::fflush(stdout);
  return 0;
}

void RestartFrame(benchmark::State& state) {
  bench::DataFolder data("tiles-practice");
  PracticeScreen screen;
  std::string error;
  if (!screen.Open(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    screen.PlayToTheCard();
    screen.PressR();
    state.ResumeTiming();
    screen.Frame();
    state.PauseTiming();
    screen.ReleaseR();
    state.ResumeTiming();
  }
}
BENCHMARK(RestartFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  if (!Setup()) return 1;
  if (const int status = Summary()) return status;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
