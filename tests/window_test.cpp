// One smoke test of the real SDL window, under a private Xvfb display.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/RunTiles.h"

namespace {

// Owns one Xvfb child process: Start launches it on a free display number and waits until it is
// reachable, and the destructor stops and reaps it, so a test that returns early leaves no server
// behind.
struct Xvfb {
  pid_t pid = -1;
  std::string display;
  bool Start() {
    const char* exe = "/usr/bin/Xvfb";
    if (access(exe, X_OK) != 0) return false;
    for (int n = 91; n < 140; ++n) {
      // Either file marks the number as taken, even if left by a dead server; with X91 present,
      // the next try is :92.
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
          std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        continue;
      display = ":" + std::to_string(n);
      pid = fork();
      if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(exe, exe, display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit ends the child without running the exit handlers it
        // inherited from the test process.
        _exit(127);
      }
      // The socket file appearing is the sign of readiness; 100 polls 50 ms apart give each
      // display about 5 seconds.
      for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return true;
        int st;
        if (waitpid(pid, &st, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      Stop();
    }
    return false;
  }
  void Stop() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  ~Xvfb() { Stop(); }
};

}  // namespace

TEST(Window, OpensUnderXvfbAndClosesCleanly) {
  Xvfb x;
  if (!x.Start()) GTEST_SKIP() << "Xvfb is not installed";
  // Set before RunTiles so that a child process inherits it.
  setenv("DISPLAY", x.display.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The X and GL driver libraries keep allocations past exit and unload themselves; leaks are
  // checked by every headless test instead.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const std::string dir = testsupport::MakeTempDir();
  const auto r = testsupport::RunTiles({"--data-dir", dir, "--frames", "20", "--screenshot", "end:" + dir + "/w.png"}, 120);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir + "/w.png")) << r.output;
  std::filesystem::remove_all(dir);
}
