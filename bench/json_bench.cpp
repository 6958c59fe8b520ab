// Cost of writing and reading a player record, the largest file the game saves, and the archive list.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "game/data/PlayersSaveData.h"

namespace {

// The player record as the game keeps it, with a full set of best results.
PlayersSaveData SamplePlayer() {
  PlayersSaveData p;
  p.FileName = "20240307_180509.json";
  p.Time = "03/07/2024 18:05:09";
  p.LastSaveTime = "03/07/2024 18:35:12";
  p.上次离线时间 = "03/07/2024 10:35:12";
  p.PlayerName = "新存档";
  p.Energy.体力 = 3;
  p.Energy.体力恢复累计秒 = 217;
  p.金币 = 12345;
  p.钻石 = 67;
  p.最佳游戏记录 = {{游戏mode::道, 40, 12.53f, 0}, {游戏mode::空, 187, 61.2f, 0}, {游戏mode::悟, 73, 10.0f, 0}};
  return p;
}

void MedianOnly(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

void BM_WritePlayerRecord(benchmark::State& state) {
  const PlayersSaveData p = SamplePlayer();
  for (auto _ : state) {
    std::string text = engine::json::ToRecordText(p);
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(engine::json::ToRecordText(p).size());
}
BENCHMARK(BM_WritePlayerRecord)->Apply(MedianOnly);

void BM_ReadPlayerRecord(benchmark::State& state) {
  const std::string text = engine::json::ToRecordText(SamplePlayer());
  for (auto _ : state) {
    PlayersSaveData p;
    auto r = engine::json::ReadRecordText(text, p);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_ReadPlayerRecord)->Apply(MedianOnly);

// The snapshot a change takes: write the record form and read it into a new record.
void BM_SnapshotPlayerRecord(benchmark::State& state) {
  const PlayersSaveData p = SamplePlayer();
  for (auto _ : state) {
    auto copy = engine::json::FromRecordText<PlayersSaveData>(engine::json::ToRecordText(p));
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_SnapshotPlayerRecord)->Apply(MedianOnly);

void BM_WriteArchiveList(benchmark::State& state) {
  const std::vector<std::string> names = {"20240307_180509.json", "20240308_091500.json", "", "", "", "存档"};
  for (auto _ : state) {
    std::string text = engine::json::UnescapeUnicode(engine::json::ToCompactText(names));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_WriteArchiveList)->Apply(MedianOnly);

void BM_ReadArchiveList(benchmark::State& state) {
  const std::string text = R"(["20240307_180509.json","20240308_091500.json","","","","存档"])";
  for (auto _ : state) {
    auto names = engine::json::FromCompactText<std::vector<std::string>>(text);
    benchmark::DoNotOptimize(names);
  }
}
BENCHMARK(BM_ReadArchiveList)->Apply(MedianOnly);

}  // namespace

BENCHMARK_MAIN();
