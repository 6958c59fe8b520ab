#pragma once
// Pictures in memory: what sprites, glyphs and screenshots are made of. Plain pixels only, so
// that both the text layer (glyph bitmaps) and the renderer can share them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine::pixel {

// One pixel as stored in a Texture: red, green, blue and alpha bytes, in that order.
struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
  Color ToColor() const { return Color::FromRGBA8(r, g, b, a); }
  static Rgba8 From(Color c) { return {Color::To8(c.r), Color::To8(c.g), Color::To8(c.b), Color::To8(c.a)}; }
};

// RGBA pixels in memory, row 0 at the top. Renderers upload a texture on first use and again
// whenever its version() changes, so edit pixels through SetPixel/MutablePixels only.
class Texture {
 public:
  Texture(int width, int height, Rgba8 fill = {});

  // Loads a PNG (or any format SDL_image reads). A missing or unreadable file gives null and
  // the warning "could not load sprite <path>: <reason>"; the game carries on without it.
  static std::shared_ptr<Texture> Load(const std::string& path);
  // As Load, but silent: the reason goes to `error` for callers that report it themselves.
  static std::shared_ptr<Texture> Load(const std::string& path, std::string* error);
  // Copies any SDL surface (converted to RGBA); null if the conversion fails.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);

  int width() const { return width_; }
  int height() const { return height_; }
  // Outside the texture: transparent black.
  Rgba8 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba8 p);
  // Bilinear sample at normalised (u, v); (0, 0) is the top-left corner, (1, 1) bottom-right.
  // Coordinates are clamped to the edge.
  Color SampleBilinear(float u, float vFromTop) const;

  const uint8_t* pixels() const { return pixels_.data(); }
  // Write access; marks the texture changed so renderers upload it again.
  uint8_t* MutablePixels() {
    ++version_;
    return pixels_.data();
  }
  int pitch() const { return width_ * 4; }

  // Unique for the life of the process (never reused), so renderer caches can key on it.
  uint64_t id() const { return id_; }
  uint32_t version() const { return version_; }

  std::string name;
  // Mirrors the engine's "read/write enabled" import flag: pixel queries by game code check it.
  bool isReadable = true;

 private:
  int width_, height_;
  uint64_t id_;
  uint32_t version_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine::pixel
