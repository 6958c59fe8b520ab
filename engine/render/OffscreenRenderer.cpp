#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>

#include "engine/render/internal/SdlDrawer.h"

namespace engine::render {

namespace {

// Finds path problems early so the message can name the cause. The error_code overloads keep
// is_directory from throwing; a path that can't be queried counts as not a folder. A bare file
// name has an empty parent and skips the folder test.
bool CheckPngTarget(const std::string& path, std::string* error) {
  const auto fail = [&](const std::string& reason) {
    if (error) *error = "could not save PNG " + path + ": " + reason;
    return false;
  };
  if (path.empty()) return fail("no file name");
  std::error_code ec;
  const std::filesystem::path p(path);
  const auto parent = p.parent_path();
  if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
    return fail("folder " + parent.string() + " does not exist");
  }
  if (std::filesystem::is_directory(p, ec)) return fail("is a folder");
  return true;
}

bool WritePng(SDL_Surface* s, const std::string& path, std::string* error) {
  if (!CheckPngTarget(path, error)) return false;
  if (IMG_SavePNG(s, path.c_str()) != 0) {
    if (error) *error = "could not save PNG " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height, std::string* error) {
  std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
  if (!r->Build(width, height, error)) return nullptr;
  return r;
}

OffscreenRenderer::~OffscreenRenderer() { Release(); }

// Tears down in reverse order of creation: the drawer uses the renderer, which draws into the
// surface. Nulling the pointers makes a second call harmless.
void OffscreenRenderer::Release() {
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

bool OffscreenRenderer::Build(int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "offscreen frame size must be positive";
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    if (error) *error = std::string("could not create the offscreen frame: ") + SDL_GetError();
    return false;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    if (error) *error = std::string("could not create the software renderer: ") + SDL_GetError();
    SDL_FreeSurface(s);
    return false;
  }
  Release();
  surface_ = s;
  renderer_ = r;
  // The surface keeps its pixels from frame to frame.
  drawer_ = std::make_unique<SdlDrawer>(r, SDL_ScaleModeLinear, SDL_PIXELFORMAT_ARGB8888, true);
  drawer_->DrawDirectlyInto(s);
  width_ = width;
  height_ = height;
  return true;
}

bool OffscreenRenderer::SetSize(int width, int height, std::string* error) {
  // An unchanged size keeps the current pixels and drawer; any other size starts with a new
  // drawer.
  if (width == width_ && height == height_) return true;
  return Build(width, height, error);
}

bool OffscreenRenderer::Render(const DrawList& list) {
  const Vec2 size(static_cast<float>(width_), static_cast<float>(height_));
  const bool drew = drawer_->Draw(list, Letterbox::Fit(size, size), background_, false);
  if (drew) SDL_RenderFlush(renderer_);
  drawer_->EndFrame();
  return drew;
}

void OffscreenRenderer::Invalidate() { drawer_->Invalidate(); }

const DrawStats& OffscreenRenderer::stats() const { return drawer_->stats(); }

pixel::Rgba8 OffscreenRenderer::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  uint32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4, 4);
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
          static_cast<uint8_t>(v >> 24)};
}

std::shared_ptr<pixel::Texture> OffscreenRenderer::ReadPixels() const { return pixel::Texture::FromSurface(surface_); }

bool OffscreenRenderer::SavePNG(const std::string& path, std::string* error) const {
  return WritePng(surface_, path, error);
}

size_t OffscreenRenderer::cachedTextureCount() const { return drawer_->cachedTextureCount(); }

bool SaveTexturePNG(const pixel::Texture& texture, const std::string& path, std::string* error) {
  if (!CheckPngTarget(path, error)) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture.pixels()), texture.width(),
                                                      texture.height(), 32, texture.pitch(), SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = "could not save PNG " + path + ": " + SDL_GetError();
    return false;
  }
  const bool ok = WritePng(s, path, error);
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine::render
