// What run logs cost.
//   verify            a 1,000-tap endless run: the file read, parsed and re-played (--verify's work)
//   tiles --verify    the same through the built runner, from exec to exit (printed once, median of 9)
//   keep              a finished run's log written beside 20 kept ones, the oldest pruned, the best
//                     copy written: what the end of a run adds to its last frame
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchDataFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/gameplay/RunLog.h"
#include "game/gameplay/RunLogStore.h"

namespace {

// An endless run of `taps` correct taps, about nine a second, ended by a miss.
RunLog Endless(int taps) {
  RunLog log;
  log.mode = 游戏mode::空;
  log.target = taps / 2;
  log.limitMs = 10000;
  log.seed = 20240307;
  log.build = "0.1.0";
  TileDeal deal(log.seed);
  for (int i = 0; i < taps; ++i) {
    log.taps.push_back({250 + 111 * static_cast<int64_t>(i), deal.bottom(), i % 3 ? TapBy::Key : TapBy::Touch});
    deal.Advance();
  }
  const int64_t end = 250 + 111 * static_cast<int64_t>(taps);
  log.taps.push_back({end, (deal.bottom() + 1) % kRunColumns, TapBy::Key});
  log.result = {taps, end, true};
  return log;
}

bench::DataFolder& TheFolder() {
  static bench::DataFolder f("tiles-runlog");
  return f;
}

std::string EndlessFile() {
  static const std::string path = [] {
    const std::string p = TheFolder().path + "/endless.json";
    std::ofstream(p) << RunLogText(Endless(1000));
    return p;
  }();
  return path;
}

void BM_Verify1000TapEndlessRun(benchmark::State& state) {
  const std::string path = EndlessFile();
  for (auto _ : state) {
    const RunLogParse read = ReadRunLog(path);
    const Verdict v = Verify(*read.log);
    if (!v.ok) state.SkipWithError(v.line.c_str());
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_Verify1000TapEndlessRun)->Unit(benchmark::kMillisecond);

void BM_KeepARunBesideTwentyKept(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const RunLog dao = [] {
    RunLog log = Endless(30);
    log.mode = 游戏mode::道;
    log.target = 30;
    log.taps.pop_back();
    log.result = {30, log.taps.back().ms, true};
    return log;
  }();
  for (int i = 0; i < 20; ++i) RunLogStore::Keep(dao, false);
  for (auto _ : state) RunLogStore::Keep(dao, true);
}
BENCHMARK(BM_KeepARunBesideTwentyKept)->Unit(benchmark::kMillisecond);

#ifdef TILES_RUNNER
// The whole `tiles --verify FILE`, as a player runs it.
void PrintRunnerVerify() {
  const std::string path = EndlessFile();
  std::vector<double> ms;
  for (int i = 0; i < 9; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      std::freopen("/dev/null", "w", stdout);
      execl(TILES_RUNNER, TILES_RUNNER, "--verify", path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("tiles --verify: failed (status %d)\n", status);
      return;
    }
  }
  std::sort(ms.begin(), ms.end());
  std::printf("tiles --verify of a 1000-tap endless run: %.1f ms (median of 9, exec to exit)\n", ms[ms.size() / 2]);
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef TILES_RUNNER
  PrintRunnerVerify();
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
