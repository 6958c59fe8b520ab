#pragma once
// The frame's drawing, as the UI produces it from its canvases: an ordered list of plain
// commands, drawn first to last (later commands cover earlier ones). All coordinates are design
// pixels, origin at the top-left corner of the design canvas, y down.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/pixel/Texture.h"
#include "engine/render/Sprite.h"
#include "engine/text/TextLayout.h"

namespace engine::render {

// Four corners in the order top-left, top-right, bottom-right, bottom-left of the unrotated
// shape; rotation, scale and mirroring are just other corner positions.
struct Quad {
  Vec2 p[4];
  static Quad FromRect(const Rect& r) {
    return {{{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}}};
  }
  // A local rectangle carried into design space by `m`.
  static Quad FromRect(const Rect& local, const Affine2& m) {
    const Quad q = FromRect(local);
    return {{m.Apply(q.p[0]), m.Apply(q.p[1]), m.Apply(q.p[2]), m.Apply(q.p[3])}};
  }
};

enum class DrawOp : uint8_t { Fill, Textured, Text, PushClip, PopClip };

// One command. Which fields matter depends on `op`:
//   Fill      quad, color
//   Textured  quad, color (tint), uv (normalised, top-left origin), resource → DrawList::texture()
//   Text      transform (text-rectangle space → design), color (tint, alpha multiplier folded
//             in; multiplies each glyph's own colour), resource → DrawList::text()
//   PushClip  clip: later commands draw only inside it (intersected with any enclosing clip)
//   PopClip   ends the innermost clip
struct DrawCommand {
  DrawOp op = DrawOp::Fill;
  uint32_t resource = 0;
  Quad quad;
  Color color;
  Rect uv;
  Rect clip;
  Affine2 transform;
};

// Built every frame, drawn by OffscreenRenderer or WindowRenderer. Clear() keeps capacity, so a
// list reused across frames does not allocate in steady state.
class DrawList {
 public:
  void Clear();

  void AddQuad(const Quad& q, Color color);
  void AddRect(const Rect& r, Color color) { AddQuad(Quad::FromRect(r), color); }
  void AddTexturedQuad(const Quad& q, std::shared_ptr<const pixel::Texture> texture, const Rect& uv, Color tint);
  // The sprite's own rectangle of its texture stretched over the quad.
  void AddSprite(const Quad& q, const Sprite& sprite, Color tint);
  // A laid-out text. `layoutToDesign` maps the text rectangle's space (TextLayout coordinates)
  // into design pixels; for an unrotated text it is a translation to the rectangle's top-left.
  void AddText(std::shared_ptr<const text::TextLayout> layout, const Affine2& layoutToDesign,
               Color tint = Color::white(), float alpha = 1);
  void AddText(std::shared_ptr<const text::TextLayout> layout, Vec2 topLeft, Color tint = Color::white(),
               float alpha = 1);
  void PushClip(const Rect& r);
  void PopClip();

  const std::vector<DrawCommand>& commands() const { return commands_; }
  size_t size() const { return commands_.size(); }
  bool empty() const { return commands_.empty(); }
  const std::shared_ptr<const pixel::Texture>& texture(uint32_t i) const { return textures_[i]; }
  const text::TextLayout& text(uint32_t i) const { return *texts_[i]; }

 private:
  std::vector<DrawCommand> commands_;
  std::vector<std::shared_ptr<const pixel::Texture>> textures_;
  std::vector<std::shared_ptr<const text::TextLayout>> texts_;
};

// Where the design canvas sits in an output of another size: scaled uniformly to fit, centred,
// with black bars on the sides that are left over. Output coordinates are pixels of that output
// (window pixels, or mouse coordinates when built from the window's size in points).
struct Letterbox {
  Vec2 designSize{1080, 1920};
  Vec2 outputSize{1080, 1920};
  float scale = 1;
  Vec2 offset;  // output position of the design origin (whole pixels)

  static Letterbox Fit(Vec2 design, Vec2 output);
  Vec2 ToDesign(Vec2 outputPoint) const { return (outputPoint - offset) / scale; }
  Vec2 ToOutput(Vec2 designPoint) const { return designPoint * scale + offset; }
  // The design canvas in output pixels.
  Rect DesignArea() const { return Rect(offset.x, offset.y, designSize.x * scale, designSize.y * scale); }
};

}  // namespace engine::render
