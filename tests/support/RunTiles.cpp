/*
 * Starts a program as a child process, gathers what it prints and hands back its exit status. The
 * public launchers differ only in the program, folder, variables and signals they pass on; all of
 * them end in Run, which forks, then polls the pipe and the child in turn until the child has
 * ended or the deadline passes. The file helpers below serve the tests directly, and Run takes its
 * temporary home from MakeTempDir.
 */
#include "support/RunTiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {

RunResult RunTiles(const std::vector<std::string>& args, int timeoutSeconds) {
  return RunTilesAndSignal(args, 0, {}, timeoutSeconds);
}

namespace {
RunResult Run(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd, const Env& env,
              const std::vector<int>& signals, const std::string& readyText, int timeoutSeconds);
}  // namespace

RunResult RunTilesAndSignal(const std::vector<std::string>& args, int signal, const std::string& readyText,
                            int timeoutSeconds) {
  // Signal 0 becomes an empty list, which Run treats as nothing left to send, so readyText is then
  // never looked for.
  return Run(TILES_RUNNER, args, {}, {}, signal ? std::vector<int>{signal} : std::vector<int>{}, readyText,
             timeoutSeconds);
}

RunResult RunTilesAndSignalTogether(const std::vector<std::string>& args, const std::vector<int>& signals,
                                    const std::string& readyText, int timeoutSeconds) {
  return Run(TILES_RUNNER, args, {}, {}, signals, readyText, timeoutSeconds);
}

RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
                     const Env& env, int timeoutSeconds) {
  return Run(exe, args, cwd, env, {}, {}, timeoutSeconds);
}

namespace {
RunResult Run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd, const Env& env,
              const std::vector<int>& signals, const std::string& readyText, int timeoutSeconds) {
  RunResult r;
  // The runner falls back to the user's own data folder when no --data-dir is given: each run gets
  // a home of its own instead, so no test ever reads or writes the real one.
  const std::string home = MakeTempDir("tiles-home");
  // With no home the program is not started: the result keeps status -1 and empty output.
  if (home.empty()) return r;
  // Clears the home on every return below, a failed pipe included. The error code keeps a failed
  // removal from throwing out of a destructor. The child leaves through execv or _exit, so it
  // never runs this and the folder stays until the parent is done.
  struct RemoveHome {
    std::string path;
    ~RemoveHome() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } removeHome{home};
  int pipefd[2];
  if (pipe(pipefd) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    close(pipefd[1]);
    // Set after HOME and XDG_DATA_HOME, so a caller's env can override those two as well.
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    std::string exe = program;
    argv.push_back(exe.data());
    // execv wants pointers to writable characters, so the const arguments are copied first; the
    // copies must outlive the call.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the destructors and exit handlers that the child
    // inherited from the test process.
    _exit(127);
  }
  close(pipefd[1]);
  // Without this, read would block on a silent child and the deadline check would never be
  // reached.
  fcntl(pipefd[0], F_SETFL, O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool signalled = signals.empty();
  int status = 0;
  bool exited = false;
  char buf[4096];
  for (;;) {
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
    if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
    // The whole output so far is searched, so a readyText split over two reads is still found.
    if (!exited && !signalled && r.output.find(readyText) != std::string::npos) {
      if (signals.size() == 1) {
        kill(pid, signals[0]);
      } else {
        kill(pid, SIGSTOP);
        // Stopped for sure before the signals go, or ended already.
        int seen = 0;
        if (waitpid(pid, &seen, WUNTRACED) == pid && !WIFSTOPPED(seen)) {
          status = seen;
          exited = true;
        }
        for (int s : signals) kill(pid, s);
        kill(pid, SIGCONT);
      }
      signalled = true;
    }
    if (exited && n <= 0) break;
    if (std::chrono::steady_clock::now() > deadline) {
      // SIGKILL cannot be caught, so the blocking wait that follows ends and fills status: 128 + 9
      // gives 137.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      r.output += "\n[killed: timeout]\n";
      exited = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  close(pipefd[0]);
  // An exit code of 3 is returned as 3, while death by SIGTERM (15) gives 143.
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) r.status = 128 + WTERMSIG(status);
  return r;
}

}  // namespace

std::string MakeTempDir(const std::string& prefix) {
  std::string tmpl = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) + "/" + prefix +
                     "-XXXXXX";
  // mkdtemp replaces the six X in place, hence the writable string; on failure the caller gets an
  // empty one.
  char* d = mkdtemp(tmpl.data());
  return d ? std::string(d) : std::string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

}  // namespace testsupport
