// Cost of writing and reading a player record, the largest file the game saves, and the archive list.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace {

enum class Mode : int32_t { A = 0, B = 1, C = 2 };

struct GameRecord {
  Mode mode{};
  int32_t 块数 = 0;
  float 时间 = 0;
  int32_t 分数 = 0;
  template <class V>
  void Fields(V& v) {
    v("mode", mode);
    v("块数", 块数);
    v("时间", 时间);
    v("分数", 分数);
  }
};

struct Energy {
  int32_t 体力 = 5;
  int32_t 体力上限 = 5;
  int32_t 体力恢复累计秒 = 0;
  template <class V>
  void Fields(V& v) {
    v("体力", 体力);
    v("体力上限", 体力上限);
    v("体力恢复累计秒", 体力恢复累计秒);
  }
};

// The player record's shape: the base flag, names and times, energy, currencies and one best
// result per mode.
struct Player {
  bool 显示Log = true;
  std::string FileName = "20240307_180509.json";
  std::string Time = "03/07/2024 18:05:09";
  std::string LastSaveTime = "03/07/2024 18:35:12";
  std::string 上次离线时间 = "03/07/2024 10:35:12";
  std::string PlayerName = "新存档";
  Energy Energy_{3, 5, 217};
  int32_t 金币 = 12345;
  int32_t 钻石 = 67;
  std::vector<GameRecord> 最佳游戏记录{{Mode::A, 40, 12.53f, 0}, {Mode::B, 187, 61.2f, 0}, {Mode::C, 73, 10.0f, 0}};
  template <class V>
  void Fields(V& v) {
    v("显示Log", 显示Log);
    v("FileName", FileName);
    v("Time", Time);
    v("LastSaveTime", LastSaveTime);
    v("上次离线时间", 上次离线时间);
    v("PlayerName", PlayerName);
    v("Energy", Energy_);
    v("金币", 金币);
    v("钻石", 钻石);
    v("最佳游戏记录", 最佳游戏记录);
  }
};

void MedianOnly(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

void BM_WritePlayerRecord(benchmark::State& state) {
  const Player p;
  for (auto _ : state) {
    std::string text = engine::json::ToRecordText(p);
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(engine::json::ToRecordText(p).size());
}
BENCHMARK(BM_WritePlayerRecord)->Apply(MedianOnly);

void BM_ReadPlayerRecord(benchmark::State& state) {
  const std::string text = engine::json::ToRecordText(Player{});
  for (auto _ : state) {
    Player p;
    auto r = engine::json::ReadRecordText(text, p);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_ReadPlayerRecord)->Apply(MedianOnly);

// The snapshot a change takes: write the record form and read it into a new record.
void BM_SnapshotPlayerRecord(benchmark::State& state) {
  const Player p;
  for (auto _ : state) {
    auto copy = engine::json::FromRecordText<Player>(engine::json::ToRecordText(p));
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
