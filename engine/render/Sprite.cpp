/*
 * Makes sprites spanning a whole texture, and turns a sprite's pixel rectangle into fractions of
 * its texture.
 */
#include "engine/render/Sprite.h"

namespace engine::render {

using pixel::Texture;

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture, std::string name) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  // Must run before the move below, which leaves `texture` null.
  s->name = name.empty() ? texture->name : std::move(name);
  s->texture = std::move(texture);
  return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) { return FromTexture(Texture::Load(path)); }

Rect Sprite::uv() const {
  // A missing or empty texture would otherwise mean a null dereference or division by zero.
  if (!texture || texture->width() == 0 || texture->height() == 0) return Rect(0, 0, 1, 1);
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // With a 256-pixel-wide texture, x 64 gives 0.25.
  return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

}  // namespace engine::render
