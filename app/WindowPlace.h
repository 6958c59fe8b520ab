#pragma once
// The desktop window's size and place between runs. They live in a file of their own in the data
// folder: the game's records know nothing of windows, and a damaged window file costs nothing but
// the default place.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/WindowRenderer.h"

struct SDL_Window;

namespace app {

inline constexpr const char* kWindowPlaceFile = "window.json";

struct WindowPlace {
  int32_t x = 0, y = 0;           // the window's top-left corner on the desktop, in screen points
  int32_t width = 0, height = 0;  // its inside, in points
  bool fullscreen = false;
  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("width", width);
    v("height", height);
    v("fullscreen", fullscreen);
  }
  bool operator==(const WindowPlace&) const = default;
};

// A desktop's usable area on one screen, in screen points.
struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The window place kept in `path`. Nothing when there is none; nothing, with the reason in
// `warning`, when the file cannot be read or holds no sane place.
std::optional<WindowPlace> LoadWindowPlace(const std::string& path, std::string& warning);
// Replaces the file at `path` in one step: a crash leaves the old place or the new one.
bool SaveWindowPlace(const std::string& path, const WindowPlace& place, std::string* error = nullptr);
// True when enough of the window lies on one of `screens` to see it and take hold of it again.
bool OnSomeScreen(const WindowPlace& place, const std::vector<ScreenArea>& screens);
// True when the window is no wider and no taller than the desktop `screens` make up together: a
// window is drawn at its full size, so one far larger than any desktop costs a frame of gigabytes
// for nothing anyone could see.
bool FitsTheDesktop(const WindowPlace& place, const std::vector<ScreenArea>& screens);

// The usable desktop area of every screen SDL knows of (video must be started).
std::vector<ScreenArea> UsableScreens();

// Follows the desktop window through a run and keeps its place for the next one.
class WindowKeeper {
 public:
  explicit WindowKeeper(std::string path);
  ~WindowKeeper();
  WindowKeeper(const WindowKeeper&) = delete;
  WindowKeeper& operator=(const WindowKeeper&) = delete;

  // Puts the kept place into `options` when the file holds a sane one that lies on one of today's
  // screens and fits their desktop; the default place stays, with a warning, when it does not.
  void Restore(engine::render::WindowRenderer::Options& options);
  // Restore, then opens the window. A kept place the system refuses to open (a size beyond what it
  // can show) costs one warning: the window opens at its default place instead, and that place is
  // written over the file at once, so the next start opens as this one did. Null, with the reason
  // in `error`, only when not even the default place opens.
  std::unique_ptr<engine::render::WindowRenderer> Open(engine::render::WindowRenderer::Options options,
                                                       std::string* error);
  // Once a frame: remembers the window's place while it is an ordinary window (not full screen,
  // minimised or maximised), so that leaving full screen or a minimised exit keep the real one.
  void Observe(SDL_Window* window);
  // F11: full screen, or back to the window as it was (a window manager need not remember it).
  void ToggleFullscreen(engine::render::WindowRenderer& window);
  // At exit: writes the last ordinary place and whether the window is full screen. A file that
  // cannot be written is a warning.
  void Keep(SDL_Window* window);

 private:
  std::string path_;
  bool video_ = false;
  std::optional<WindowPlace> last_;
};

}  // namespace app
