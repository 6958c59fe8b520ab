// Where the UI meets engine/render and engine/text: how graphics become draw commands and how
// texts are laid out and measured. Everything else in engine/ui stays clear of both.
#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/render/DrawList.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// Each corner goes through the matrix on its own, in the order top-left, top-right, bottom-right,
// bottom-left as seen in local space (y up), so rotation and skew survive.
render::Quad DrawContext::QuadOf(const Rect& r) const {
  const Affine2& m = localToDesign;
  return {{m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.yMin()}),
           m.Apply({r.xMin(), r.yMin()})}};
}

// The plain graphic is one tinted quad over its rectangle. Only a size of exactly zero is skipped.
void Graphic::PopulateDraw(const DrawContext& ctx) const {
  if (ctx.rect.width == 0 || ctx.rect.height == 0) return;
  ctx.list->AddQuad(ctx.QuadOf(ctx.rect), ctx.tint);
}

// ---------------------------------------------------------------------------------------------
// Image

namespace {

// Turns texture pixel edges into fractions of the texture. In a 64x32 texture, x 16 to 48 and y 8
// to 24 give position (0.25, 0.25) and size (0.5, 0.5).
Rect PixelsToUv(const render::Texture& t, float x0, float y0, float x1, float y1) {
  const float w = float(t.width()), h = float(t.height());
  return Rect(x0 / w, y0 / h, (x1 - x0) / w, (y1 - y0) / h);
}

// Cuts rectangle and sprite into a 3x3 grid: corners keep their border size, edges stretch along
// one axis and the centre along both.
void DrawSliced(const DrawContext& ctx, const render::Sprite& s, bool fillCenter) {
  const Rect r = ctx.rect;
  const Rect sr = s.rect;
  float bl = s.border.left, br = s.border.right, bt = s.border.top, bb = s.border.bottom;
  // A rectangle smaller than the borders shrinks them evenly rather than overlapping them.
  if (bl + br > std::abs(r.width) && bl + br > 0) {
    // With borders 20 and 40 in a width of 30, k is 0.5. They become 10 and 20 and meet, leaving a
    // middle column of no width, which the loop skips.
    const float k = std::abs(r.width) / (bl + br);
    bl *= k;
    br *= k;
  }
  if (bt + bb > std::abs(r.height) && bt + bb > 0) {
    const float k = std::abs(r.height) / (bt + bb);
    bt *= k;
    bb *= k;
  }
  const float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
  // Texture columns left to right; texture rows matching ys (bottom-up in local space).
  const float us[4] = {sr.xMin(), sr.xMin() + s.border.left, sr.xMax() - s.border.right, sr.xMax()};
  // Rows run from the largest down because ys starts at the bottom. The sprite's own borders are
  // used, not the shrunken ones, so a squeezed corner still shows its whole texture part.
  const float vs[4] = {sr.yMax(), sr.yMax() - s.border.bottom, sr.yMin() + s.border.top, sr.yMin()};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      const Rect local(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
      // vs[j + 1] is the smaller row, so passing it first keeps the uv height positive.
      const Rect uv = PixelsToUv(*s.texture, us[i], vs[j + 1], us[i + 1], vs[j]);
      ctx.list->AddTexturedQuad(ctx.QuadOf(local), s.texture, uv, ctx.tint);
    }
  }
}

}  // namespace

// Cases are tried in order: no sprite gives a plain quad, a bordered Sliced or Tiled sprite goes
// to DrawSliced, and the rest becomes one textured quad. A Sliced sprite without borders therefore
// reaches the aspect step too.
void Image::PopulateDraw(const DrawContext& ctx) const {
  Rect r = ctx.rect;
  if (r.width == 0 || r.height == 0) return;
  const auto& s = activeSprite();
  if (!s || !s->texture) {
    ctx.list->AddQuad(ctx.QuadOf(r), ctx.tint);
    return;
  }
  const bool hasBorder = s->border.left > 0 || s->border.right > 0 || s->border.top > 0 || s->border.bottom > 0;
  if ((type == Type::Sliced || type == Type::Tiled) && hasBorder) {
    DrawSliced(ctx, *s, fillCenter);
    return;
  }
  Rect uv = s->uv();
  // Shrinks the longer side and lets the pivot share out the spare room. A 200x100 sprite in a
  // 100x100 rectangle gets height 50, and pivot.y 0.5 moves it up by 25.
  if (preserveAspect && s->rect.height > 0 && r.height != 0) {
    const float spriteRatio = s->rect.width / s->rect.height;
    const float rectRatio = r.width / r.height;
    if (spriteRatio > rectRatio) {
      const float h = r.width / spriteRatio;
      r.y += (r.height - h) * rectTransform()->pivot.y;
      r.height = h;
    } else {
      const float w = r.height * spriteRatio;
      r.x += (r.width - w) * rectTransform()->pivot.x;
      r.width = w;
    }
  }
  // Comes after the aspect fit, so the fraction applies to the fitted rectangle. Rectangle and uv
  // are cut alike, which uncovers the picture instead of squeezing it.
  if (type == Type::Filled && (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)) {
    const float f = Clamp01(fillAmount);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
      const float w = r.width * f, uw = uv.width * f;
      if (fillOrigin == 1) {
        r.x += r.width - w;
        uv.x += uv.width - uw;
      }
      r.width = w;
      uv.width = uw;
    } else {
      // At a quarter of height 80, h is 20. Origin 1 keeps the top, so y rises by 60 and the uv
      // start stays; otherwise the bottom stays and the uv skips its first three quarters.
      const float h = r.height * f, uh = uv.height * f;
      // Local y grows upwards, texture rows downwards.
      if (fillOrigin == 1) r.y += r.height - h;
      else uv.y += uv.height - uh;
      r.height = h;
      uv.height = uh;
    }
  }
  ctx.list->AddTexturedQuad(ctx.QuadOf(r), s->texture, uv, ctx.tint);
}

// ---------------------------------------------------------------------------------------------
// Text

struct Text::Cache {
  std::shared_ptr<const engine::text::TextLayout> layout;
  uint64_t layoutKey = 0;
  float preferredWidth = 0;
  uint64_t widthKey = 0;
  float preferredHeight = 0;
  uint64_t heightKey = 0;
  // These flags mark a filled slot. A key of 0 could not, as a hash may have that value.
  bool hasLayout = false, hasWidth = false, hasHeight = false;
};

Text::Text() : cache_(std::make_shared<Cache>()) {}

engine::text::TextSettings Text::GetGenerationSettings(Vec2 extents) const {
  engine::text::TextSettings s;
  s.font = font;
  s.fontSize = fontSize;
  s.fontStyle = fontStyle;
  s.color = color;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.richText = supportRichText;
  s.size = extents;
  return s;
}

namespace {

// Everything but the colour and the rectangle.
uint64_t ShapeKey(const Text& t) {
  // A new setting that affects shape must be mixed in here too, or the cached layout and sizes
  // would outlive a change to it.
  uint64_t h = HashMix(0x7e, std::hash<std::string>{}(t.text));
  h = HashMix(h, reinterpret_cast<uintptr_t>(t.font.get()));
  h = HashMix(h, static_cast<uint64_t>(t.fontSize));
  h = HashMix(h, static_cast<uint64_t>(t.fontStyle));
  h = HashMix(h, static_cast<uint64_t>(t.alignment));
  h = HashMix(h, static_cast<uint64_t>(t.horizontalOverflow));
  h = HashMix(h, static_cast<uint64_t>(t.verticalOverflow));
  h = HashFloat(h, t.lineSpacing);
  h = HashMix(h, t.supportRichText ? 1 : 2);
  return h;
}

// Kept apart from ShapeKey so that a colour change renews the layout, whose settings carry the
// colour, but not the measured sizes.
uint64_t ColorKey(uint64_t h, Color c) { return HashFloat(HashFloat(HashFloat(HashFloat(h, c.r), c.g), c.b), c.a); }

}  // namespace

uint64_t Text::LayoutHash() const { return ShapeKey(*this); }

// Rebuilds only when text, settings, colour or rectangle size differ from the last call. Without a
// RectTransform the size is zero.
std::shared_ptr<const engine::text::TextLayout> Text::layout() const {
  const RectTransform* rt = rectTransform();
  const Vec2 size = rt ? rt->rect().size() : Vec2{};
  const uint64_t key = HashFloat(HashFloat(ColorKey(ShapeKey(*this), color), size.x), size.y);
  Cache& c = *cache_;
  if (!c.hasLayout || c.layoutKey != key) {
    c.layout = engine::text::MakeTextLayout(text, GetGenerationSettings(size));
    c.layoutKey = key;
    c.hasLayout = true;
  }
  return c.layout;
}

// The key leaves the rectangle out, so resizing does not measure the text again.
float Text::preferredWidth() const {
  const uint64_t key = ShapeKey(*this);
  Cache& c = *cache_;
  if (!c.hasWidth || c.widthKey != key) {
    c.preferredWidth = engine::text::PreferredWidth(text, GetGenerationSettings({}));
    c.widthKey = key;
    c.hasWidth = true;
  }
  return c.preferredWidth;
}

// The height depends on the current width through line wrapping, so the width is in the key and
// should be settled before this is read.
float Text::preferredHeight() const {
  const RectTransform* rt = rectTransform();
  const float width = rt ? rt->rect().width : 0;
  const uint64_t key = HashFloat(ShapeKey(*this), width);
  Cache& c = *cache_;
  if (!c.hasHeight || c.heightKey != key) {
    c.preferredHeight = engine::text::PreferredHeight(text, GetGenerationSettings({width, 0}), width);
    c.heightKey = key;
    c.hasHeight = true;
  }
  return c.preferredHeight;
}

void Text::PopulateDraw(const DrawContext& ctx) const {
  if (text.empty()) return;
  auto l = layout();
  if (!l || l->glyphs.empty()) return;
  // Layout space: origin at the rectangle's top-left, y down.
  Affine2 toLocal;
  // Flips y about the top edge: with xMin -50 and yMax 20, layout point (10, 5) lands at (-40,
  // 15).
  toLocal.d = -1;
  toLocal.tx = ctx.rect.xMin();
  toLocal.ty = ctx.rect.yMax();
  // Passes the renderer tint and not ctx.tint, because the layout already holds the text colour
  // and ctx.tint would apply it a second time.
  ctx.list->AddText(std::move(l), ctx.localToDesign * toLocal, ctx.rendererTint, ctx.groupAlpha);
}

}  // namespace engine::ui
