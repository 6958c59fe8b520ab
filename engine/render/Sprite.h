#pragma once
// What the UI and the renderer draw from a texture.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/pixel/Texture.h"

namespace engine::render {

// A picture to draw: a texture and the pixel rectangle of it that the sprite uses (top-left
// origin; the whole texture by default), plus the nine-slice border in pixels.
struct Sprite {
  struct Border {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const Border&) const = default;
  };
  std::shared_ptr<const pixel::Texture> texture;
  Rect rect;
  Border border;
  std::string name;

  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const pixel::Texture> texture, std::string name = {});
  // Texture::Load plus FromTexture; null (with the same warning) when the file cannot be read.
  static std::shared_ptr<Sprite> Load(const std::string& path);
  // `rect` as normalised texture coordinates (top-left origin), ready for a textured quad.
  Rect uv() const;
};

}  // namespace engine::render
