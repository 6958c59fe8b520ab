#pragma once
// Headless rendering: draws a DrawList into an RGBA surface in memory with SDL's software
// renderer (no video driver, no window) and writes PNG screenshots.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/pixel/Texture.h"
#include "engine/render/DrawList.h"
#include "engine/render/internal/SdlDrawer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine::render {

class SdlDrawer;

// The frame is the design canvas itself (1080 × 1920 unless set otherwise), one design pixel
// per surface pixel, so pixel checks in tests read design coordinates directly.
class OffscreenRenderer {
 public:
  // Null, with the reason in `error`, only if SDL cannot make the surface or renderer.
  static std::unique_ptr<OffscreenRenderer> Create(int width = 1080, int height = 1920, std::string* error = nullptr);
  ~OffscreenRenderer();

  // Changes the frame size; the previous frame's pixels are lost. False if SDL fails (the old
  // size is kept).
  bool SetSize(int width, int height, std::string* error = nullptr);
  int width() const { return width_; }
  int height() const { return height_; }
  void SetBackground(Color c) { background_ = c; }
  Color background() const { return background_; }

  // Brings the frame up to the list over the background colour, drawing only where it differs
  // from the last one. False when nothing differed and nothing was drawn.
  bool Render(const DrawList& list);
  // The next Render draws the whole frame anew.
  void Invalidate();
  const DrawStats& stats() const;

  // The last frame's pixel (transparent black outside the frame).
  pixel::Rgba8 GetPixel(int x, int y) const;
  // A copy of the last frame.
  std::shared_ptr<pixel::Texture> ReadPixels() const;
  // Writes the last frame as PNG. A missing folder or a failed write is reported in `error`
  // ("could not save PNG <path>: <reason>") and returns false; nothing is created then.
  bool SavePNG(const std::string& path, std::string* error = nullptr) const;

  // Uploaded textures and glyphs currently held (tests, diagnostics).
  size_t cachedTextureCount() const;
  SDL_Renderer* sdlRenderer() const { return renderer_; }

 private:
  OffscreenRenderer() = default;
  bool Build(int width, int height, std::string* error);
  void Release();

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlDrawer> drawer_;
  int width_ = 0, height_ = 0;
  Color background_ = Color::black();
};

// Writes a surface-sized texture as PNG with the same checks as OffscreenRenderer::SavePNG.
bool SaveTexturePNG(const pixel::Texture& texture, const std::string& path, std::string* error = nullptr);

}  // namespace engine::render
