// Saving the player's record (serialise, write the temporary file, sync, rename) and loading it
// back (read, parse, copy into the live record), in a private data folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/data/PlayersSaveData.h"

namespace {

struct DataFolder {
  std::string path;
  DataFolder() {
    engine::Log::SetConsoleEnabled(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "tiles-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    path = tmpl;
    engine::Application::SetPersistentDataPath(path);
  }
  ~DataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// A record as a player's would look after a while: all three modes won.
PlayersSaveData TypicalRecord() {
  PlayersSaveData p = PlayersSaveData::新数据({2024, 3, 7, 18, 5, 9}, DateTime{2024, 3, 7, 10, 5, 9});
  p.Energy = {3, 5, 217};
  p.金币 = 12345;
  p.钻石 = 67;
  p.是否新纪录(游戏mode::道, 40, 12.34f, 0);
  p.是否新纪录(游戏mode::空, 231, 95.5f, 0);
  p.是否新纪录(游戏mode::悟, 88, 30.0f, 0);
  return p;
}

void BM_SavePlayerRecord(benchmark::State& state) {
  DataFolder folder;
  PlayersSaveData p = TypicalRecord();
  for (auto _ : state) {
    p.金币++;
    if (!p.Save()) state.SkipWithError("save failed");
  }
  state.SetLabel(std::to_string(std::filesystem::file_size(p.文件保存路径())) + " bytes");
}

void BM_LoadPlayerRecord(benchmark::State& state) {
  DataFolder folder;
  PlayersSaveData saved = TypicalRecord();
  saved.Save();
  PlayersSaveData live;
  for (auto _ : state) {
    live.FileName = saved.FileName;
    live.Load();
    benchmark::DoNotOptimize(live.金币);
  }
  if (live.金币 != saved.金币) state.SkipWithError("load failed");
}

}  // namespace

BENCHMARK(BM_SavePlayerRecord)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadPlayerRecord)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
