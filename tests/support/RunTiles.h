#pragma once
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct RunResult {
  int status = -1;     // exit status, or 128 + signal
  std::string output;  // stdout and stderr together
};

// The longest a run may take before it is killed: a guard against a hung runner, never a measure.
// A sanitizer build on two busy cores runs a few game seconds in about a minute.
constexpr int kRunGuardSeconds = 300;

// Runs the built `tiles` runner with the arguments and waits (at most `timeoutSeconds`).
RunResult RunTiles(const std::vector<std::string>& args, int timeoutSeconds = kRunGuardSeconds);
// Same, sending `signal` to the runner once its output shows `readyText`: a signal sent after a
// fixed delay instead could land before the runner is ready for it on a slow machine.
RunResult RunTilesAndSignal(const std::vector<std::string>& args, int signal, const std::string& readyText,
                            int timeoutSeconds = kRunGuardSeconds);
// Same, sending every one of `signals` at once once the output shows `readyText`: the runner is
// stopped while they are sent and continued after, so they all arrive together.
RunResult RunTilesAndSignalTogether(const std::vector<std::string>& args, const std::vector<int>& signals,
                                    const std::string& readyText, int timeoutSeconds = kRunGuardSeconds);
// Variables set for the child on top of the test's own environment.
using Env = std::vector<std::pair<std::string, std::string>>;
// Runs any program in the folder `cwd` (empty: this one) with `env` added, and waits as RunTiles does.
RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd = {},
                     const Env& env = {}, int timeoutSeconds = kRunGuardSeconds);
// A fresh empty folder under the system's temp folder, removed by the caller when done.
std::string MakeTempDir(const std::string& prefix = "tiles-test");
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

}  // namespace testsupport
