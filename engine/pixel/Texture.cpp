#include "engine/pixel/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine::pixel {

namespace {
uint64_t NextTextureId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

Texture::Texture(int width, int height, Rgba8 fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), id_(NextTextureId()) {
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  if (fill != Rgba8{}) {
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], &fill, 4);
  }
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  std::string error;
  auto t = Load(path, &error);
  if (!t) Log::Warning(error);
  return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
  const auto fail = [&](const std::string& reason) -> std::shared_ptr<Texture> {
    if (error) *error = "could not load sprite " + path + ": " + reason;
    return nullptr;
  };
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return fail("file not found");
  if (std::filesystem::is_directory(path, ec)) return fail("is a folder");
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return fail(IMG_GetError());
  auto t = FromSurface(s);
  SDL_FreeSurface(s);
  if (!t) return fail(SDL_GetError());
  t->name = std::filesystem::path(path).stem().string();
  return t;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return nullptr;
  auto t = std::make_shared<Texture>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  uint8_t* dst = t->MutablePixels();
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(dst + static_cast<size_t>(y) * t->pitch(), static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(t->pitch()));
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return t;
}

Rgba8 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  Rgba8 p;
  std::memcpy(&p, &pixels_[(static_cast<size_t>(y) * width_ + x) * 4], 4);
  return p;
}

void Texture::SetPixel(int x, int y, Rgba8 p) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::memcpy(&pixels_[(static_cast<size_t>(y) * width_ + x) * 4], &p, 4);
  ++version_;
}

Color Texture::SampleBilinear(float u, float v) const {
  if (width_ == 0 || height_ == 0) return Color::clear();
  // Texel centres sit at half-integers, as a GPU sampler sees them.
  const float fx = std::clamp(u, 0.f, 1.f) * width_ - 0.5f;
  const float fy = std::clamp(v, 0.f, 1.f) * height_ - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - x0, ty = fy - y0;
  const auto at = [&](int x, int y) {
    return GetPixel(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)).ToColor();
  };
  const Color top = Color::Lerp(at(x0, y0), at(x0 + 1, y0), tx);
  const Color bottom = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
  return Color::Lerp(top, bottom, ty);
}

}  // namespace engine::pixel
