/*
 * Prepares the process for a fuzz run and gives the targets raw file access and a fatal check. The
 * first Root() call does the whole setup in one go: console logging off, folder made, data path
 * and DataRoutes set, removal registered. Later calls only return the same path, so a target that
 * touches saved data calls it before its first input.
 */
#include "support/FuzzData.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/data/DataRoutes.h"

namespace fuzzdata {

namespace {

std::string MakeRoot() {
  engine::Log::SetConsoleEnabled(false);
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
  std::string tmpl = (base / "tiles-fuzz-XXXXXX").string();
  // mkdtemp writes the unique suffix into tmpl itself, so from here on it holds the real folder
  // name.
  if (::mkdtemp(tmpl.data()) == nullptr) {
    std::perror("tiles-fuzz: cannot make a data folder");
    std::abort();
  }
  engine::Application::SetPersistentDataPath(tmpl);
  // Tips, popups and the lobby's display go nowhere; the energy interval is the configuration's default.
  DataRoutes::Routes routes;
  routes.提示 = [](const std::string&, float) {};
  routes.弹窗 = [](const std::string&, const std::string&, const std::function<void()>&) {};
  routes.体力恢复间隔分钟 = [] { return 5.0f; };
  routes.设置体力值 = [] {};
  DataRoutes::routes() = std::move(routes);
  return tmpl;
}

void RemoveRoot() {
  std::error_code ec;
  std::filesystem::remove_all(Root(), ec);
}

}  // namespace

const std::string& Root() {
  static const std::string root = [] {
    std::string r = MakeRoot();
    return r;
  }();
  // Registered after root is built: exit work runs in reverse order, so RemoveRoot still finds the
  // string alive. An abort skips it and leaves the folder behind.
  static const bool cleanup = std::atexit(RemoveRoot) == 0;
  (void)cleanup;
  return root;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string_view AsText(const uint8_t* data, std::size_t size) {
  // An empty input may come with a null pointer, which is not wrapped.
  return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "tiles-fuzz: %s\n", what);
  // The precision caps the output at 2000 bytes and bounds the read, since a view has no closing
  // zero.
  if (!detail.empty())
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(std::min<std::size_t>(detail.size(), 2000)), detail.data());
  std::abort();
}

}  // namespace fuzzdata
