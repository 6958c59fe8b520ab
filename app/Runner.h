#pragma once
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

// Runs the game with the given options until it is closed or a stop condition is reached, then
// shuts it down the way closing the window does. Returns the process exit status.
int Run(const Options& options);

// --verify: re-plays the run log at `path` without a window or sound and prints one line. 0 when
// it verifies, 1 when it does not, 2 when the file is not a run log (damaged, empty, too large, a
// link, a device, a folder, a value out of range).
int VerifyRunLog(const std::string& path);

// main(): parse, report a bad command line with status 2, run.
int Main(const std::vector<std::string>& args);

}  // namespace app
