/*
 * Keeps process-wide facts in one static object: folders, platform, quit request, device and
 * screen figures. Setters store a value and getters read it back, while the two folder getters
 * work out a missing value on first use and keep it for later calls. Only the quit flag is atomic;
 * the other fields have no lock, so calls from several threads need ordering by the caller.
 */
#include "engine/core/Application.h"

#include <sys/utsname.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {
namespace {

struct AppState {
  std::string dataPath;
  std::string assetsPath;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::atomic<bool> quit{false};
  std::string deviceModel;
  int width = 1080, height = 1920, refresh = 60;
  float dpi = 96.f;
  Rect safeArea{};
};

// The static is built on the first call, so code that runs during the set-up of other globals can
// use it too.
AppState& S() {
  static AppState s;
  return s;
}

// A variable that is set but empty counts as unset; otherwise the folder would become "/tiles" at
// the root of the disk.
std::string DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tiles";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tiles";
  return std::filesystem::temp_directory_path().string() + "/tiles";
}

// Save paths are built by joining the data folder with folders derived from it; a relative folder
// would be joined onto itself (DATA/DATA/Save) and a ".." in it would lead out. So the folder is
// made absolute and plain once, when it is decided, and stays so whatever the working folder does.
std::string Resolved(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) p = path;
  // Works on the text alone, so the folder need not exist and links are not followed: "/a/b/../c/"
  // becomes "/a/c/", and the loop then drops the last slash. The size test keeps a bare "/".
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

int Application::targetFrameRate = -1;

// The folder is created on each call, so one removed meanwhile comes back. A failure stays in ec
// and the path is returned all the same; the caller meets the error when it opens a file there.
std::string Application::persistentDataPath() {
  auto& s = S();
  if (s.dataPath.empty()) s.dataPath = Resolved(DefaultDataPath());
  std::error_code ec;
  std::filesystem::create_directories(s.dataPath, ec);
  return s.dataPath;
}

std::string Application::knownPersistentDataPath() { return S().dataPath; }

// An empty path is stored as it is, which makes the folder undecided again: the next
// persistentDataPath() works out the default.
void Application::SetPersistentDataPath(std::string path) { S().dataPath = path.empty() ? path : Resolved(path); }

std::vector<std::string> Application::assetsSearchPaths() {
  if (const char* env = std::getenv("TILES_ASSETS"); env && *env) return {env};
  std::vector<std::string> paths;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) {
#if defined(TILES_INSTALL_BINDIR) && defined(TILES_INSTALL_ASSETS)
    const std::filesystem::path bin = TILES_INSTALL_BINDIR, assets = TILES_INSTALL_ASSETS;
#else
    const std::filesystem::path bin = "bin", assets = "share/tiles";
#endif
    // <prefix>/bin/tiles beside <prefix>/share/tiles, wherever the prefix was moved to.
    std::filesystem::path prefix = exe.parent_path();
    // Climbs one folder for each part of bin: for /opt/x/bin/tiles it starts at /opt/x/bin, "bin"
    // has one part, so prefix becomes /opt/x and the result /opt/x/share/tiles. An absolute assets
    // path replaces the prefix when joined.
    if (bin.is_relative())
      for (const auto& part : bin.lexically_normal())
        if (!part.empty() && part != ".") prefix = prefix.parent_path();
    paths.push_back((prefix / assets).lexically_normal().string());
  }
#ifdef TILES_DEVELOPMENT_ASSETS
  paths.push_back(TILES_DEVELOPMENT_ASSETS);
#endif
  return paths;
}

bool Application::HoldsAssets(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(std::filesystem::path(folder) / "audio", ec);
}

std::string Application::assetsPath() {
  auto& s = S();
  // The choice is kept even when no folder held assets, so later changes on disk or in the
  // environment do not count until SetAssetsPath("") clears it.
  if (s.assetsPath.empty()) {
    const std::vector<std::string> paths = assetsSearchPaths();
    for (const std::string& p : paths)
      if (HoldsAssets(p)) return s.assetsPath = p;
    if (!paths.empty()) s.assetsPath = paths.front();
  }
  return s.assetsPath;
}

void Application::SetAssetsPath(std::string path) { S().assetsPath = std::move(path); }

std::string Application::version() {
#ifdef TILES_VERSION
  return TILES_VERSION;
#else
  return "0.0.0";
#endif
}

RuntimePlatform Application::platform() { return S().platform; }
bool Application::IsMobilePlatform() {
  const auto p = S().platform;
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
void Application::SetPlatform(RuntimePlatform p) { S().platform = p; }
void Application::Quit() { S().quit = true; }
bool Application::IsQuitRequested() { return S().quit; }
void Application::ResetQuit() { S().quit = false; }

// A set name wins. The file's answer is not stored, so it is read again on each call.
std::string SystemInfo::deviceModel() {
  auto& s = S();
  if (!s.deviceModel.empty()) return s.deviceModel;
  std::ifstream f("/sys/devices/virtual/dmi/id/product_name");
  std::string line;
  if (f && std::getline(f, line) && !line.empty()) return line;
  return "PC";
}
void SystemInfo::SetDeviceModel(std::string m) { S().deviceModel = std::move(m); }

std::string SystemInfo::operatingSystem() {
  utsname u{};
  if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release + " " + u.machine;
  return "Linux";
}
// Tells about this build, not the machine: a 32-bit build answers false on a 64-bit system too.
bool SystemInfo::Is64Bit() { return sizeof(void*) == 8; }

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
int Screen::refreshRate() { return S().refresh; }
Rect Screen::safeArea() {
  auto& s = S();
  if (s.safeArea.width <= 0 || s.safeArea.height <= 0) return Rect(0, 0, float(s.width), float(s.height));
  return s.safeArea;
}
// The safe area is left alone, so a rect set for an earlier size stays in force until
// SetSafeArea() is called.
void Screen::Set(int w, int h, float dpi, int refresh) {
  auto& s = S();
  s.width = w;
  s.height = h;
  s.dpi = dpi;
  s.refresh = refresh;
}
void Screen::SetSafeArea(Rect r) { S().safeArea = r; }

}  // namespace engine
