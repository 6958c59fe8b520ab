#pragma once
// A data folder of the benchmark's own, made the persistent data folder while it lives, so the
// records the scenes load and save never touch the player's; removed with everything in it.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Application.h"

namespace bench {

struct DataFolder {
  std::string path;
  explicit DataFolder(const std::string& name = "tiles-bench") {
    std::string tmpl = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (mkdtemp(tmpl.data())) path = tmpl;
    engine::Application::SetPersistentDataPath(path);
  }
  ~DataFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
};

}  // namespace bench
