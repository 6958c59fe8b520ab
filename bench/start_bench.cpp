// Start-up, memory and idle cost of the built runner, measured from outside as a player meets them.
//
// Prints, one a line:
//   headless start: T ms (to exit E ms, cpu C ms)
//       `tiles --headless --frames 1` of a player whose records exist: the median wall time from
//       exec to the first drawn frame (the runner's UI dump right after it) and to its exit, and
//       the CPU time of the whole run, which a busy machine bends less
//   window start: T ms (...)    the same with a window (only where a display is set)
//   headless lobby RSS: M MB    peak resident memory of two seconds in the lobby, headless
//   idle lobby window: P % of a core
//       CPU time of a window resting in the lobby, its start-up taken out (only with a display)
#include <poll.h>
#include <sys/inotify.h>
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
  double firstFrameMs = -1;  // when the UI dump after the first frame was written
  double cpuMs = 0;
  double peakMb = 0;
};

// A home and data folder for the runs, removed at the end.
struct Home {
  std::string path;
  Home() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tiles-start-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~Home() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Runs the runner with `args` (its output discarded) in `home`. The runner also dumps its UI
// right after its first frame: the moment that file is closed is the moment the first frame was
// there.
Outcome Run(std::vector<std::string> args, const std::string& home) {
  std::filesystem::remove(home + "/first.json");
  args.insert(args.begin(), {"--data-dir", home + "/data", "--dump-ui", "0:" + home + "/first.json"});
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch >= 0) inotify_add_watch(watch, home.c_str(), IN_CLOSE_WRITE);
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
  for (;;) {
    if (wait4(pid, &status, WNOHANG, &usage) == pid) break;
    pollfd p{watch, POLLIN, 0};
    if (watch >= 0 && poll(&p, 1, 1) > 0) {
      alignas(inotify_event) char buf[4096];
      const ssize_t n = read(watch, buf, sizeof buf);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->len && std::string(e->name) == "first.json" && o.firstFrameMs < 0)
          o.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    } else if (watch < 0) {
      usleep(1000);
    }
  }
  if (watch >= 0) close(watch);
  o.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  o.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  o.peakMb = usage.ru_maxrss / 1024.0;
  return o;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Start {
  double firstFrameMs = -1;  // negative when the runner failed
  double wallMs = 0;
  double cpuMs = 0;
};

// Medians of `runs` one-frame starts of a returning player: the records exist from a first run.
Start StartMs(const std::vector<std::string>& extra, int runs) {
  Home home;
  std::vector<std::string> args = extra;
  args.insert(args.end(), {"--frames", "1"});
  if (Run(args, home.path).status != 0) return {};
  std::vector<double> first, wall, cpu;
  for (int i = 0; i < runs; ++i) {
    const Outcome o = Run(args, home.path);
    if (o.status != 0 || o.firstFrameMs < 0) return {};
    first.push_back(o.firstFrameMs);
    wall.push_back(o.wallMs);
    cpu.push_back(o.cpuMs);
  }
  return {Median(first), Median(wall), Median(cpu)};
}

}  // namespace

int main() {
  const Start headless = StartMs({"--headless"}, 9);
  if (headless.firstFrameMs < 0) {
    std::fprintf(stderr, "the runner failed to start headless\n");
    return 1;
  }
  std::printf("headless start: %.1f ms (to exit %.1f ms, cpu %.1f ms)\n", headless.firstFrameMs, headless.wallMs,
              headless.cpuMs);

  Home home;
  const Outcome lobby = Run({"--headless", "--scene", "MainScene", "--frames", "120"}, home.path);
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
  const Start window = StartMs({}, 5);
  if (window.firstFrameMs < 0) {
    std::printf("window start: skipped (no window could be opened)\n");
    return 0;
  }
  std::printf("window start: %.1f ms (to exit %.1f ms, cpu %.1f ms)\n", window.firstFrameMs, window.wallMs,
              window.cpuMs);
  // A short and a long rest in the lobby on the real clock: the difference is the resting alone.
  const Outcome shortRest = Run({"--scene", "MainScene", "--seconds", "1"}, home.path);
  const Outcome longRest = Run({"--scene", "MainScene", "--seconds", "6"}, home.path);
  if (shortRest.status != 0 || longRest.status != 0) {
    std::fprintf(stderr, "the lobby window failed\n");
    return 1;
  }
  const double share = (longRest.cpuMs - shortRest.cpuMs) / (longRest.wallMs - shortRest.wallMs) * 100;
  std::printf("idle lobby window: %.1f %% of a core\n", share);
  return 0;
}
