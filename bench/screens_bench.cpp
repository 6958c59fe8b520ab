// What a frame of the game's real screens costs, against the least any full-screen frame can cost.
//
// Each screen is built through the game's own scenes (the first scene with the global object,
// then the screen's scene) and run as the headless runner runs it: a world step, the draw list
// of the canvases, the offscreen renderer at 1080 × 1920. The screens:
//   lobby       the lobby at rest
//   run         an endless run with a tap on the black tile every frame
//   race        a 道 run with a tap every frame and the ghost of a best run of 1,000 taps beside
//               the tile count
//   settlement  the panel after a won run, at rest
// The floor is one copy of a prepared full-screen texture of the frame's own format into the same
// kind of frame. Screen frames and floor copies alternate, so both see the same machine; the
// program prints, one a line,
//   <screen>/floor ratio: R
//   idle/active ratio: R     (the dearer of the two resting screens over a run frame)
//   run update: U us/frame   (the world step alone, with a tap every frame)
//   race update: U us/frame  (the same in the race with its ghost)
// then runs the Google Benchmark cases of each screen.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
#include "game/gameplay/GameSettlement.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridController.h"
#include "game/gameplay/RunLog.h"
#include "game/gameplay/RunLogStore.h"
#include "game/scenes/Scenes.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kDt = 1.0f / 60;
constexpr int kFrames = 300;  // of each screen, alternating with as many floor copies
using Clock = std::chrono::steady_clock;

// One screen of the game in a world of its own, drawn as the headless runner draws it.
class Screen {
 public:
  enum class Kind { Lobby, Run, Race, Settlement };

  explicit Screen(Kind kind) : kind_(kind) {}
  ~Screen() {
    if (world_) world_->Shutdown();
  }

  bool Open(std::string* error) {
    engine::Screen::Set(kWidth, kHeight);
    renderer_ = engine::render::OffscreenRenderer::Create(kWidth, kHeight, error);
    if (!renderer_) return false;
    engine::Random::InitState(3);
    world_ = std::make_unique<engine::World>();
    if (!world_->LoadSceneNow(scenes::FirstScene())) return Fail(error, "no first scene");
    if (kind_ == Kind::Lobby) {
      if (!world_->LoadSceneNow("MainScene")) return Fail(error, "no lobby");
      Settle(3);
      return true;
    }
    GameProcess::游戏mode = kind_ == Kind::Run ? 游戏mode::空 : 游戏mode::道;
    GameProcess::目标块数 = Taps() ? 1 << 30 : 5;
    if (kind_ == Kind::Race) KeepABestRun();
    if (!world_->LoadSceneNow("GameScene")) return Fail(error, "no game scene");
    scenes::OnStartedDirectly("GameScene");
    for (auto& root : engine::SceneManager::GetActiveScene()->roots())
      if ((grid_ = root->GetComponentInChildren<GridController>())) break;
    for (int i = 0; i < 60 && grid_ && !grid_->built(); ++i) Frame();
    if (!grid_ || !grid_->built()) return Fail(error, "the grid was not built");
    if (kind_ == Kind::Settlement) {
      for (int i = 0; i < 5; ++i) {
        TapBlack();
        Frame();
      }
      if (!GameProcess::游戏结束了()) return Fail(error, "the run did not end");
      Settle(3);
    }
    return true;
  }

  // One frame as the runner does it: the input of the frame, the world step, the drawing.
  void Frame() {
    if (Taps()) TapBlack();
    world_->Step(kDt);
    list_.Clear();
    app::BuildDrawList(list_);
    renderer_->Render(list_);
  }
  const engine::render::DrawStats& stats() const { return renderer_->stats(); }
  // The world step alone, with the frame's input.
  void Update() {
    if (Taps()) TapBlack();
    world_->Step(kDt);
  }

 private:
  bool Fail(std::string* error, const char* what) {
    if (error) *error = what;
    return false;
  }
  bool Taps() const { return kind_ == Kind::Run || kind_ == Kind::Race; }
  // The best 道 run the race's ghost follows: 1,000 taps, nine a second.
  static void KeepABestRun() {
    RunLog best;
    best.target = 1000;
    best.seed = 5;
    TileDeal deal(best.seed);
    for (int i = 0; i < 1000; ++i) {
      best.taps.push_back({111 * static_cast<int64_t>(i), deal.bottom(), TapBy::Key});
      deal.Advance();
    }
    best.result = {1000, best.taps.back().ms, true};
    RunLogStore::Keep(best, true);
  }
  void Settle(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) Frame();
  }
  void TapBlack() {
    if (!grid_ || !grid_->built()) return;
    const int bottom = grid_->rows - 1;
    Grid* tile = grid_->cell(bottom, grid_->blackColumnPerRow()[static_cast<std::size_t>(bottom)]);
    if (!tile) return;
    const engine::Vec2 at = engine::ui::RectOf(tile)->WorldRect().center();
    auto& input = engine::Input::Current();
    input.QueueMouseButton(0, true, at);
    input.QueueMouseButton(0, false, at);
  }

  Kind kind_;
  std::unique_ptr<engine::render::OffscreenRenderer> renderer_;
  std::unique_ptr<engine::World> world_;
  engine::render::DrawList list_;
  GridController* grid_ = nullptr;
};

// The floor: a full-screen texture already in the frame's format, copied 1:1 without blending
// into a frame like the offscreen renderer's.
class Floor {
 public:
  Floor() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) return;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u);
    SDL_UpdateTexture(texture_, nullptr, pixels.data(), kWidth * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  }
  ~Floor() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return texture_ != nullptr; }
  void Frame() {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderFlush(renderer_);
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

bool Setup() {
  engine::Log::SetConsoleEnabled(false);
  scenes::RegisterAll();
  std::string error;
  if (engine::text::Font::Default() || engine::text::Font::InitDefault(&error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

// Milliseconds per frame of `a` and of `b`, taken alternately over `frames` frames.
std::pair<double, double> Interleaved(int frames, const std::function<void()>& a, const std::function<void()>& b) {
  Clock::duration ta{}, tb{};
  for (int i = 0; i < frames; ++i) {
    for (int pass = 0; pass < 2; ++pass) {
      const bool first = (pass == 0) == (i % 2 == 0);
      const auto t0 = Clock::now();
      (first ? a : b)();
      (first ? ta : tb) += Clock::now() - t0;
    }
  }
  const auto ms = [&](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / frames; };
  return {ms(ta), ms(tb)};
}

int Summary() {
  bench::DataFolder data("tiles-screens");
  Floor floor;
  if (!floor.ok()) {
    std::fprintf(stderr, "no software renderer for the floor: %s\n", SDL_GetError());
    return 1;
  }
  struct Row {
    const char* name;
    Screen::Kind kind;
    double ms = 0, floorMs = 0;
    uint64_t drawn = 0;
    double share = 0;  // of the frame's pixels redrawn, on average
  };
  Row rows[] = {{"lobby", Screen::Kind::Lobby},
                {"run", Screen::Kind::Run},
                {"settlement", Screen::Kind::Settlement},
                {"race", Screen::Kind::Race}};
  double updateUs = 0, raceUs = 0;
  for (Row& r : rows) {
    Screen screen(r.kind);
    std::string error;
    if (!screen.Open(&error)) {
      std::fprintf(stderr, "%s: %s\n", r.name, error.c_str());
      return 1;
    }
    for (int i = 0; i < 10; ++i) floor.Frame();  // warm the floor's pages too
    const engine::render::DrawStats before = screen.stats();
    const auto [screenMs, floorMs] = Interleaved(
        kFrames, [&] { screen.Frame(); }, [&] { floor.Frame(); });
    r.ms = screenMs;
    r.floorMs = floorMs;
    r.drawn = screen.stats().framesDrawn - before.framesDrawn;
    r.share = double(screen.stats().pixelsDrawn - before.pixelsDrawn) / (double(kWidth) * kHeight * kFrames);
    if (r.kind == Screen::Kind::Run || r.kind == Screen::Kind::Race) {
      constexpr int kSteps = 2000;
      const auto t0 = Clock::now();
      for (int i = 0; i < kSteps; ++i) screen.Update();
      (r.kind == Screen::Kind::Run
           ? updateUs
           : raceUs) = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kSteps;
    }
  }
  for (const Row& r : rows) {
    std::fprintf(stderr, "%s %.3f ms/frame, floor %.3f ms/frame; %llu of %d frames drawn, %.1f %% of the pixels\n",
                 r.name, r.ms, r.floorMs, static_cast<unsigned long long>(r.drawn), kFrames, 100 * r.share);
    std::printf("%s/floor ratio: %.3f\n", r.name, r.ms / r.floorMs);
  }
  const double idle = std::max(rows[0].ms / rows[0].floorMs, rows[2].ms / rows[2].floorMs);
  std::printf("idle/active ratio: %.3f\n", idle / (rows[1].ms / rows[1].floorMs));
  std::printf("run update: %.1f us/frame\n", updateUs);
  std::printf("race update: %.1f us/frame\n", raceUs);
  std::fflush(stdout);
  return 0;
}

void ScreenFrame(benchmark::State& state, Screen::Kind kind) {
  bench::DataFolder data("tiles-screens");
  Screen screen(kind);
  std::string error;
  if (!screen.Open(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) screen.Frame();
}
void BM_LobbyAtRest(benchmark::State& state) { ScreenFrame(state, Screen::Kind::Lobby); }
void BM_RunTapEveryFrame(benchmark::State& state) { ScreenFrame(state, Screen::Kind::Run); }
void BM_SettlementAtRest(benchmark::State& state) { ScreenFrame(state, Screen::Kind::Settlement); }
void BM_RaceWithGhostTapEveryFrame(benchmark::State& state) { ScreenFrame(state, Screen::Kind::Race); }
BENCHMARK(BM_LobbyAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunTapEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettlementAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceWithGhostTapEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_Floor(benchmark::State& state) {
  Floor floor;
  if (!floor.ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  for (auto _ : state) floor.Frame();
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!Setup()) return 1;
  if (const int rc = Summary()) return rc;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
