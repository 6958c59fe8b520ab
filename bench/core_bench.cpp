// Frame-loop overhead of the engine core: Update dispatch and routine resumption.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

class Ticker : public engine::Component {
 public:
  int n = 0;
  void Update() override { benchmark::DoNotOptimize(++n); }
};

class Host : public engine::Component {};

engine::Routine Forever(int* n) {
  for (;;) {
    ++*n;
    co_await engine::NextFrame{};
  }
}

// ns per component per frame, with 1,000 active components that each have an Update.
void BM_FrameWithUpdates(benchmark::State& state) {
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::GameObject::Create("T")->AddComponent<Ticker>();
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(count) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(1000);

// Cost of resuming one routine waiting on the next frame.
void BM_RoutineResume(benchmark::State& state) {
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  int n = 0;
  auto* host = engine::GameObject::Create("H")->AddComponent<Host>();
  for (int i = 0; i < count; ++i) host->StartRoutine(Forever(&n));
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
  state.counters["ns_per_resume"] = benchmark::Counter(
      static_cast<double>(count) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

// An empty frame: the fixed cost of the loop itself.
void BM_EmptyFrame(benchmark::State& state) {
  engine::World world;
  for (auto _ : state) world.Step(0.016f);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
