/*
 * Keeps the desktop window's position, size and full-screen state in a small JSON file and applies
 * them at the next start. Open runs Restore first, which passes the stored place through the
 * range, screen and desktop checks before it changes any option, and then creates the window. From
 * then on last_ is the shared state: Observe refreshes it, ToggleFullscreen returns to it and Keep
 * writes it out. It describes an ordinary window, so its own fullscreen flag stays false; Keep
 * sets the real flag on a copy.
 */
#include "app/WindowPlace.h"

#include <SDL.h>

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/data/AtomicFile.h"

namespace app {
namespace {

// Far beyond any desktop, yet far from overflowing any sum of two.
constexpr int32_t kFarthest = 1 << 20;
constexpr int32_t kSmallest = 64;
// A window file is a hundred bytes; anything much larger is not one.
constexpr std::size_t kMaxBytes = 64 * 1024;
// How much of the window must lie on a screen, each way, to grab it again.
constexpr int kGrip = 48;

}  // namespace

std::optional<WindowPlace> LoadWindowPlace(const std::string& path, std::string& warning) {
  std::string text;
  switch (AtomicFile::Read(path, text, kMaxBytes)) {
    case AtomicFile::ReadStatus::Ok: break;
    // No file is the normal state of a first start, so it gives no warning.
    case AtomicFile::ReadStatus::Missing: return std::nullopt;
    default:
      warning = fmt::format("The window's place in {} cannot be read; the window opens at its default place", path);
      return std::nullopt;
  }
  // Width and height start at 0, below kSmallest, so a record that leaves them unset cannot pass
  // the check below.
  WindowPlace place;
  const engine::json::ReadResult read = engine::json::ReadRecordText(text, place);
  const auto inRange = [](int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; };
  // With these limits x + width is at most 2 * 1048576, so later sums stay far inside 32 bits.
  if (!read.IsOk() || !inRange(place.x, -kFarthest, kFarthest) || !inRange(place.y, -kFarthest, kFarthest) ||
      !inRange(place.width, kSmallest, kFarthest) || !inRange(place.height, kSmallest, kFarthest)) {
    warning = fmt::format("The window's place in {} is damaged; the window opens at its default place", path);
    return std::nullopt;
  }
  return place;
}

bool SaveWindowPlace(const std::string& path, const WindowPlace& place, std::string* error) {
  return AtomicFile::Write(path, engine::json::ToRecordText(place), error);
}

bool OnSomeScreen(const WindowPlace& p, const std::vector<ScreenArea>& screens) {
  const int64_t left = p.x, top = p.y, right = left + p.width, bottom = top + p.height;
  // One screen must satisfy the whole test by itself: 30 points on each of two screens do not add
  // up to a grip.
  return std::any_of(screens.begin(), screens.end(), [&](const ScreenArea& s) {
    // Width of the overlap, negative when the two are apart. A window at x 1900, 800 wide, on a
    // screen from 0 to 1920 gives 1920 - 1900 = 20, less than the grip of 48, so it counts as off
    // that screen.
    const int64_t w = std::min<int64_t>(right, s.x + int64_t{s.width}) - std::max<int64_t>(left, s.x);
    // The same for height, but the top edge has its own limit below: on a screen that starts at y
    // 0, a top of -48 passes and -49 fails, however much of the window shows.
    const int64_t h = std::min<int64_t>(bottom, s.y + int64_t{s.height}) - std::max<int64_t>(top, s.y);
    // The top edge too: a window whose title bar is above every screen cannot be dragged back.
    return w >= std::min(kGrip, p.width) && h >= std::min(kGrip, p.height) && top >= s.y - kGrip &&
           top < s.y + int64_t{s.height};
  });
}

bool FitsTheDesktop(const WindowPlace& p, const std::vector<ScreenArea>& screens) {
  // Also guards screens[0] below.
  if (screens.empty()) return false;
  int64_t left = screens[0].x, top = screens[0].y, right = left, bottom = top;
  // Grows one box around all screens: two of 1920x1080 side by side allow a window of 3840x1080.
  // Gaps between screens of uneven size count as desktop.
  for (const ScreenArea& s : screens) {
    left = std::min<int64_t>(left, s.x);
    top = std::min<int64_t>(top, s.y);
    right = std::max<int64_t>(right, s.x + int64_t{s.width});
    bottom = std::max<int64_t>(bottom, s.y + int64_t{s.height});
  }
  return p.width <= right - left && p.height <= bottom - top;
}

std::vector<ScreenArea> UsableScreens() {
  std::vector<ScreenArea> screens;
  // SDL returns a negative count on failure, which skips the loop and leaves the list empty.
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r{};
    // Falls back to the full bounds when the usable area is not known; a screen that gives neither
    // is left out.
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
      screens.push_back({r.x, r.y, r.w, r.h});
  }
  return screens;
}

WindowKeeper::WindowKeeper(std::string path) : path_(std::move(path)) {}

WindowKeeper::~WindowKeeper() {
  // SDL counts the starts of a subsystem, so this gives back only the one Restore took, and only
  // if it succeeded.
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowKeeper::Restore(engine::render::WindowRenderer::Options& options) {
  std::string warning;
  const std::optional<WindowPlace> kept = LoadWindowPlace(path_, warning);
  if (!warning.empty()) engine::Log::Warning(warning);
  if (!kept) return;
  // The screens of today, which need not be those the place was kept on.
  if (!video_) video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // The screens cannot be asked for without video, so the place cannot be checked and the options
  // stay as they were.
  if (!video_) return;
  const std::vector<ScreenArea> screens = UsableScreens();
  if (!OnSomeScreen(*kept, screens)) {
    engine::Log::Warning(
        fmt::format("The window's place in {} ({},{} {}x{}) is off every screen; the window opens at "
                    "its default place",
                    path_, kept->x, kept->y, kept->width, kept->height));
    return;
  }
  if (!FitsTheDesktop(*kept, screens)) {
    engine::Log::Warning(
        fmt::format("The window's place in {} ({}x{}) is larger than the desktop; the window opens at its "
                    "default place",
                    path_, kept->width, kept->height));
    return;
  }
  options.placed = true;
  options.windowX = kept->x;
  options.windowY = kept->y;
  options.windowWidth = kept->width;
  options.windowHeight = kept->height;
  options.fullscreen = kept->fullscreen;
  // Seeds the ordinary place, so a run that starts and ends in full screen still has a window size
  // to go back to and to write.
  last_ = kept;
  last_->fullscreen = false;
}

std::unique_ptr<engine::render::WindowRenderer> WindowKeeper::Open(engine::render::WindowRenderer::Options options,
                                                                   std::string* error) {
  Restore(options);
  std::string why;
  std::unique_ptr<engine::render::WindowRenderer> window = engine::render::WindowRenderer::Create(options, &why);
  // Without a kept place the options were the caller's own, and a second try with defaults would
  // have nothing to drop.
  if (!window && options.placed) {
    engine::Log::Warning(
        fmt::format("The window's place in {} ({},{} {}x{}) cannot be opened ({}); the window "
                    "opens at its default place",
                    path_, options.windowX, options.windowY, options.windowWidth, options.windowHeight, why));
    // Starting from fresh options clears the position, size and full-screen flag together. A
    // caller's setting that must survive the second try has to be copied here by hand.
    const engine::render::WindowRenderer::Options kept = options;
    options = engine::render::WindowRenderer::Options{};
    options.title = kept.title;
    options.designWidth = kept.designWidth;
    options.designHeight = kept.designHeight;
    options.vsync = kept.vsync;
    options.software = kept.software;
    options.hidden = kept.hidden;
    // Restore put the refused place in last_. Observe skips a hidden window, so without this reset
    // Keep could write that same place back.
    last_.reset();
    window = engine::render::WindowRenderer::Create(options, &why);
    // The refused place must not stop the next start too.
    if (window) Keep(window->window());
  }
  if (!window && error) *error = why;
  return window;
}

void WindowKeeper::Observe(SDL_Window* window) {
  if (!window) return;
  const Uint32 flags = SDL_GetWindowFlags(window);
  // In these states SDL would report a place that is not the ordinary one, so the last good one
  // stands. The full-screen bit is also part of SDL's desktop full-screen flag, so both modes are
  // caught.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN)) return;
  WindowPlace p;
  SDL_GetWindowPosition(window, &p.x, &p.y);
  SDL_GetWindowSize(window, &p.width, &p.height);
  last_ = p;
}

void WindowKeeper::ToggleFullscreen(engine::render::WindowRenderer& window) {
  if (!window.fullscreen()) {
    // Must come before the switch: once the window is full screen, Observe returns without
    // recording anything.
    Observe(window.window());
    window.SetFullscreen(true);
    return;
  }
  window.SetFullscreen(false);
  // Empty when no ordinary place has been seen in this run; the window then stays as SDL left it.
  if (last_) {
    SDL_SetWindowSize(window.window(), last_->width, last_->height);
    SDL_SetWindowPosition(window.window(), last_->x, last_->y);
  }
}

void WindowKeeper::Keep(SDL_Window* window) {
  Observe(window);
  // With no ordinary place known, the file on disk is left untouched.
  if (!last_) return;
  WindowPlace p = *last_;
  // A window closed in full screen after standing at 100,50 with 800x600 is written with those
  // numbers and the flag true, so the next start opens full screen and can still return to
  // 800x600. A null window counts as not full screen.
  p.fullscreen = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  std::string error;
  if (!SaveWindowPlace(path_, p, &error))
    engine::Log::Warning(fmt::format("The window's place could not be kept in {}: {}", path_, error));
}

}  // namespace app
