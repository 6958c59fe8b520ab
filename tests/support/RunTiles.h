#pragma once
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
  int status = -1;     // exit status, or 128 + signal
  std::string output;  // stdout and stderr together
};

// Runs the built `tiles` runner with the arguments and waits (at most `timeoutSeconds`).
RunResult RunTiles(const std::vector<std::string>& args, int timeoutSeconds = 120);
// Same, sending `signal` to the runner once `afterMs` milliseconds have passed.
RunResult RunTilesAndSignal(const std::vector<std::string>& args, int signal, int afterMs, int timeoutSeconds = 120);
// A fresh empty folder under the system's temp folder, removed by the caller when done.
std::string MakeTempDir(const std::string& prefix = "tiles-test");
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

}  // namespace testsupport
