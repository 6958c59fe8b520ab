#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };

// Application facts and folders. Everything here is settable, so the runner and tests decide.
class Application {
 public:
  // Default: $XDG_DATA_HOME/tiles, else ~/.local/share/tiles. Created on first use. Always an
  // absolute path without "." or ".." parts; a relative one given here is taken from the working
  // folder at the time of the call.
  static std::string persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // The data folder once it is decided (set, or asked for once), as persistentDataPath() gives
  // it; empty before, and nothing is created.
  static std::string knownPersistentDataPath();
  // Where the built assets (sounds, pictures, config) are read from: as set, or else the first of
  // assetsSearchPaths() that holds them (the first of them when none does).
  static std::string assetsPath();
  static void SetAssetsPath(std::string path);
  // The folders looked in, in order: <the executable's folder>/../share/tiles, where an install puts
  // them, then, in a development build only, the build folder's own. $TILES_ASSETS, when set, alone.
  static std::vector<std::string> assetsSearchPaths();
  // Whether `folder` holds the game's assets.
  static bool HoldsAssets(const std::string& folder);
  static std::string version();
  static RuntimePlatform platform();
  static bool IsMobilePlatform();
  static void SetPlatform(RuntimePlatform p);
  // A request to end the main loop; the runner shuts down as when the window closes.
  static void Quit();
  static bool IsQuitRequested();
  static void ResetQuit();
  static int targetFrameRate;
};

struct SystemInfo {
  static std::string deviceModel();
  static std::string operatingSystem();
  static bool Is64Bit();
  static void SetDeviceModel(std::string s);
};

// The screen the game draws to, in pixels. The runner keeps it in step with the window.
struct Screen {
  static int width();
  static int height();
  static float dpi();
  static int refreshRate();
  static Rect safeArea();  // pixels, origin bottom-left as the platforms report it
  static void Set(int width, int height, float dpi = 96.f, int refreshRate = 60);
  static void SetSafeArea(Rect r);  // a zero-sized rect means "the whole screen"
};

}  // namespace engine
