#pragma once
// A private data folder per test, and small file helpers, for the save data suites.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/data/AtomicFile.h"
#include "game/data/DataRoutes.h"

namespace savetest {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Plain (non-atomic) write: the tests set up files the way anything else might have left them.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// The names directly inside a folder, sorted.
inline std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Removes the temporary files of the atomic writer in a folder; whether there were any.
inline bool RemoveTempFiles(const std::string& folder) {
  bool any = false;
  for (const std::string& name : Entries(folder))
    if (AtomicFile::IsTempFileName(name)) {
      std::filesystem::remove(folder + "/" + name);
      any = true;
    }
  return any;
}

// While it lives no file of this process can grow past `bytes`: every longer write fails the way
// it does on a full disk, without a disk to fill.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*handler_)(int) = nullptr;
};

// Points the application's data folder at a fresh temporary folder and removes it afterwards.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "tiles-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    engine::Application::SetPersistentDataPath(root);
    // Tips, popups and the lobby's display go nowhere unless a test routes them.
    routes.emplace(DataRoutes::Routes{});
  }
  void TearDown() override {
    routes.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  std::string SavePath(const std::string& rel = "") const {
    return rel.empty() ? root + "/Save" : root + "/Save/" + rel;
  }
  std::string PlayerPath(const std::string& name) const { return root + "/Save/FileData/" + name; }

  std::string root;
  std::optional<DataRoutes::ScopedRoutes> routes;
};

}  // namespace savetest
