// Start-up, memory and idle cost of the built runner, measured from outside as a player meets them.
//
// Prints, one a line:
//   headless start: T ms      `tiles --headless --frames 1`, median wall time from exec to exit: the
//                             start to the first drawn frame, with the exit after it included
//   window start: T ms        the same with a window (only where a display is set)
//   headless lobby RSS: M MB  peak resident memory of two seconds in the lobby, headless
//   idle lobby window: P % of a core   CPU time of a window resting in the lobby, its start-up
//                             taken out (only where a display is set)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Outcome {
  int status = -1;
  double wallMs = 0;
  double cpuMs = 0;
  double peakMb = 0;
};

// Runs the runner with `args` (its output discarded) in a data folder and home of its own.
Outcome Run(std::vector<std::string> args) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tiles-start-XXXXXX").string();
  const std::string home = mkdtemp(tmpl.data()) ? tmpl : std::string();
  args.insert(args.begin(), {"--data-dir", home + "/data"});
  Outcome o;
  std::fflush(nullptr);  // nothing buffered may be written twice by the child
  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/share").c_str(), 1);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(126);
    std::vector<char*> argv;
    std::string exe = TILES_RUNNER;
    argv.push_back(exe.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  o.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  o.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  o.peakMb = usage.ru_maxrss / 1024.0;
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return o;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Median wall time of `runs` one-frame starts; negative when the runner fails.
double StartMs(const std::vector<std::string>& extra, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    std::vector<std::string> args = extra;
    args.insert(args.end(), {"--frames", "1"});
    const Outcome o = Run(args);
    if (o.status != 0) return -1;
    times.push_back(o.wallMs);
  }
  return Median(times);
}

}  // namespace

int main() {
  const double headless = StartMs({"--headless"}, 9);
  if (headless < 0) {
    std::fprintf(stderr, "the runner failed to start headless\n");
    return 1;
  }
  std::printf("headless start: %.1f ms\n", headless);

  const Outcome lobby = Run({"--headless", "--scene", "MainScene", "--frames", "120"});
  if (lobby.status != 0) {
    std::fprintf(stderr, "the headless lobby failed\n");
    return 1;
  }
  std::printf("headless lobby RSS: %.1f MB\n", lobby.peakMb);

  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::printf("window start: skipped (no display)\n");
    std::printf("idle lobby window: skipped (no display)\n");
    return 0;
  }
  const double window = StartMs({}, 5);
  if (window < 0) {
    std::printf("window start: skipped (no window could be opened)\n");
    return 0;
  }
  std::printf("window start: %.1f ms\n", window);
  // A short and a long rest in the lobby on the real clock: the difference is the resting alone.
  const Outcome shortRest = Run({"--scene", "MainScene", "--seconds", "1"});
  const Outcome longRest = Run({"--scene", "MainScene", "--seconds", "6"});
  if (shortRest.status != 0 || longRest.status != 0) {
    std::fprintf(stderr, "the lobby window failed\n");
    return 1;
  }
  const double share = (longRest.cpuMs - shortRest.cpuMs) / (longRest.wallMs - shortRest.wallMs) * 100;
  std::printf("idle lobby window: %.1f %% of a core\n", share);
  return 0;
}
