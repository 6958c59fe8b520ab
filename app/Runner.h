#pragma once
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

// Runs the game with the given options until it is closed or a stop condition is reached, then
// shuts it down the way closing the window does. Returns the process exit status.
int Run(const Options& options);

// main(): parse, report a bad command line with status 2, run.
int Main(const std::vector<std::string>& args);

}  // namespace app
