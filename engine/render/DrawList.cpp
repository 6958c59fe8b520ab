#include "engine/render/DrawList.h"

namespace engine::render {

// The three lists go together, since the indices in commands are positions in the other two.
void DrawList::Clear() {
  commands_.clear();
  textures_.clear();
  texts_.clear();
}

void DrawList::AddQuad(const Quad& q, Color color) {
  DrawCommand& c = commands_.emplace_back();
  c.op = DrawOp::Fill;
  c.quad = q;
  c.color = color;
}

void DrawList::AddTexturedQuad(const Quad& q, std::shared_ptr<const pixel::Texture> texture, const Rect& uv,
                               Color tint) {
  if (!texture) return;
  DrawCommand& c = commands_.emplace_back();
  c.op = DrawOp::Textured;
  c.quad = q;
  c.color = tint;
  c.uv = uv;
  c.resource = static_cast<uint32_t>(textures_.size());
  textures_.push_back(std::move(texture));
}

void DrawList::AddSprite(const Quad& q, const Sprite& sprite, Color tint) {
  AddTexturedQuad(q, sprite.texture, sprite.uv(), tint);
}

void DrawList::AddText(std::shared_ptr<const text::TextLayout> layout, const Affine2& layoutToDesign, Color tint,
                       float alpha) {
  if (!layout) return;
  DrawCommand& c = commands_.emplace_back();
  c.op = DrawOp::Text;
  c.transform = layoutToDesign;
  c.color = tint;
  c.color.a *= alpha;
  c.resource = static_cast<uint32_t>(texts_.size());
  texts_.push_back(std::move(layout));
}

void DrawList::AddText(std::shared_ptr<const text::TextLayout> layout, Vec2 topLeft, Color tint, float alpha) {
  Affine2 m;
  m.tx = topLeft.x;
  m.ty = topLeft.y;
  AddText(std::move(layout), m, tint, alpha);
}

void DrawList::PushClip(const Rect& r) {
  DrawCommand& c = commands_.emplace_back();
  c.op = DrawOp::PushClip;
  c.clip = r;
}

void DrawList::PopClip() {
  DrawCommand& c = commands_.emplace_back();
  c.op = DrawOp::PopClip;
}

Letterbox Letterbox::Fit(Vec2 design, Vec2 output) {
  Letterbox lb;
  lb.designSize = design;
  lb.outputSize = output;
  // Leaves scale at 1, so ToDesign never divides by zero here.
  if (design.x <= 0 || design.y <= 0 || output.x <= 0 || output.y <= 0) return lb;
  // 1080x1920 in 1920x1080 gives scale min(1.78, 0.5625) = 0.5625 and offset (floor(656.25), 0) =
  // (656, 0).
  lb.scale = std::min(output.x / design.x, output.y / design.y);
  lb.offset = Vec2(std::floor((output.x - design.x * lb.scale) / 2), std::floor((output.y - design.y * lb.scale) / 2));
  return lb;
}

}  // namespace engine::render
