#pragma once
// The desktop window: a resizable SDL2 window showing the portrait design canvas letterboxed
// (uniform scale, black bars), presented with vsync. It draws the same DrawList through the
// same code as OffscreenRenderer, on an accelerated renderer when there is one.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/pixel/Texture.h"
#include "engine/render/DrawList.h"
#include "engine/render/internal/SdlDrawer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::render {

class SdlDrawer;

class WindowRenderer {
 public:
  struct Options {
    std::string title = "tiles";
    int designWidth = 1080, designHeight = 1920;
    // Initial window size in screen points; 0 picks a portrait size that fits the display.
    int windowWidth = 0, windowHeight = 0;
    // Where its top-left corner goes on the desktop; unless `placed`, centred on the first display.
    bool placed = false;
    int windowX = 0, windowY = 0;
    bool fullscreen = false;  // covering its display, at the desktop's own resolution
    bool vsync = true;
    // Force SDL's software renderer; it is also taken where the machine shows no graphics card.
    bool software = false;
    bool hidden = false;  // create without showing (tests)
  };

  // Initialises SDL's video subsystem if needed (released again by the destructor). Null with
  // the reason in `error` when there is no display or SDL fails.
  static std::unique_ptr<WindowRenderer> Create(const Options& options, std::string* error = nullptr);
  ~WindowRenderer();

  void SetBackground(Color c) { background_ = c; }
  // Full screen at the desktop's resolution, or back to the window it was; the letterbox follows.
  bool SetFullscreen(bool on);
  bool fullscreen() const;
  void SetTitle(std::string_view title);

  // Brings the window up to the list (black bars, background inside the design area) and presents
  // it. A list equal to the last one is neither drawn nor presented: the window keeps showing it,
  // and Render answers false.
  bool Render(const DrawList& list);
  // As Render, drawing the whole frame, and returns it as drawn, in window pixels, before it is
  // presented.
  std::shared_ptr<pixel::Texture> RenderAndCapture(const DrawList& list);
  // The next Render draws and presents the whole frame (the window was uncovered or resized).
  void Invalidate();
  const DrawStats& stats() const;

  // Mouse and touch positions arrive in window coordinates (points); these map them to design
  // coordinates and back, following the window's current size. Points in the bars map outside
  // 0 … design size.
  Vec2 WindowToDesign(Vec2 windowPoint) const;
  Vec2 DesignToWindow(Vec2 designPoint) const;
  Letterbox WindowLetterbox() const;  // in points
  Letterbox OutputLetterbox() const;  // in drawable pixels (differs on high-DPI screens)

  Vec2 designSize() const { return design_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  uint32_t windowId() const;
  // True when SDL gave a GPU renderer.
  bool IsAccelerated() const { return accelerated_; }
  size_t cachedTextureCount() const;

 private:
  WindowRenderer() = default;
  bool DrawFrame(const DrawList& list);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlDrawer> drawer_;
  Vec2 design_{1080, 1920};
  Color background_ = Color::black();
  bool accelerated_ = false;
  bool ownsVideo_ = false;
  int vSyncSeen_ = 1;  // QualitySettings::vSyncCount as last applied
};

}  // namespace engine::render
