// The field watcher's per-frame scan over 1,000 watched fields. `per_field` is the time of one
// scan divided by the number of fields in it. Quiet: nothing changed, the common frame; busy:
// one field in ten changed since the last scan, each with one subscriber and logging off.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/debug/WatchController.h"

using namespace engine;

namespace {

constexpr int kFields = 1000;

struct Gauge {
  std::int32_t value = 0;
};

void Report(benchmark::State& state) {
  state.counters["per_field"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFields,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WatchScan(benchmark::State& state) {
  const bool busy = state.range(0) != 0;
  Log::SetConsoleEnabled(false);
  World world;
  auto* watch = GameObject::Create("Global")->AddComponent<WatchController>();
  watch->显示Log = false;
  std::vector<std::shared_ptr<Gauge>> gauges;
  std::int64_t calls = 0;
  for (int i = 0; i < kFields; ++i) {
    gauges.push_back(std::make_shared<Gauge>());
    watch->监听(Field<&Gauge::value>(gauges.back(), "value"),
                WatchAction<std::int32_t>(&calls, [&calls](std::int32_t) { ++calls; }));
  }
  for (auto _ : state) {
    if (busy)
      for (int i = 0; i < kFields; i += 10) ++gauges[i]->value;
    watch->Update();
  }
  if (busy && calls == 0) state.SkipWithError("no change was reported");
  Report(state);
  Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_WatchScan)->Arg(0)->Arg(1)->ArgNames({"busy"});

}  // namespace

BENCHMARK_MAIN();
