// How texts are laid out, measured and drawn.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/render/DrawList.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Three results, each with its own key and flag, because they depend on different inputs: beyond
// the shape settings, the layout needs the colour and both sides of the rectangle, the height only
// the width, and the width neither. The flag marks a slot as filled, so no key value is reserved
// for an empty one. A slot remembers one result: asking for two sizes in turn rebuilds the layout
// each time.
struct Text::Cache {
  std::shared_ptr<const engine::text::TextLayout> layout;
  uint64_t layoutKey = 0;
  float preferredWidth = 0;
  uint64_t widthKey = 0;
  float preferredHeight = 0;
  uint64_t heightKey = 0;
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
  // Any setting that GetGenerationSettings passes on must also be mixed in here, or in the
  // caller's key, else a change to it alone leaves stale results. The font counts by address, not
  // by content.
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

uint64_t ColorKey(uint64_t h, Color c) { return HashFloat(HashFloat(HashFloat(HashFloat(h, c.r), c.g), c.b), c.a); }

}  // namespace

// Leaves the colour out, so recolouring a text does not change its layout digest.
uint64_t Text::LayoutHash() const { return ShapeKey(*this); }

std::shared_ptr<const engine::text::TextLayout> Text::layout() const {
  const RectTransform* rt = rectTransform();
  return LayoutFor(rt ? rt->rect().size() : Vec2{});
}

std::shared_ptr<const engine::text::TextLayout> Text::LayoutFor(Vec2 size) const {
  // The colour belongs in this key because the settings carry it into the layout, whose glyphs
  // hold their own colours.
  const uint64_t key = HashFloat(HashFloat(ColorKey(ShapeKey(*this), color), size.x), size.y);
  Cache& c = *cache_;
  if (!c.hasLayout || c.layoutKey != key) {
    c.layout = engine::text::MakeTextLayout(text, GetGenerationSettings(size));
    c.layoutKey = key;
    c.hasLayout = true;
  }
  return c.layout;
}

float Text::preferredWidth() const {
  const uint64_t key = ShapeKey(*this);
  Cache& c = *cache_;
  if (!c.hasWidth || c.widthKey != key) {
    // Nothing wraps in this measurement, so it takes no rectangle and the key has none either.
    c.preferredWidth = engine::text::PreferredWidth(text, GetGenerationSettings({}));
    c.widthKey = key;
    c.hasWidth = true;
  }
  return c.preferredWidth;
}

float Text::preferredHeight() const {
  const RectTransform* rt = rectTransform();
  const float width = rt ? rt->rect().width : 0;
  // Only the width joins the key: the same text gets the same height however tall its rectangle
  // is.
  const uint64_t key = HashFloat(ShapeKey(*this), width);
  Cache& c = *cache_;
  if (!c.hasHeight || c.heightKey != key) {
    c.preferredHeight = engine::text::PreferredHeight(text, GetGenerationSettings({width, 0}), width);
    c.heightKey = key;
    c.hasHeight = true;
  }
  return c.preferredHeight;
}

// Joins neighbouring glyphs of a line into one strip while their colour differs from the text's
// own; a glyph in the own colour or the end of the line closes it. Two markup colours side by side
// share a strip.
void Text::DrawMarkupBackdrops(const DrawContext& ctx, const engine::text::TextLayout& l) const {
  Color strip = markupBackdrop * ctx.rendererTint;
  strip.a *= ctx.groupAlpha;
  // A little room around the run, so its first and last strokes do not touch the strip's edge.
  constexpr float kPadX = 12, kPadY = 2;
  for (const engine::text::TextLine& line : l.lines) {
    // Clamped so that a line's range cannot index past the glyph array.
    const int end = std::min<int>(line.firstGlyph + line.glyphCount, static_cast<int>(l.glyphs.size()));
    float x0 = 0, x1 = 0;
    bool open = false;
    auto flush = [&] {
      if (!open) return;
      open = false;
      // Layout space (down from the top-left) to the graphic's own (up from the bottom).
      const Rect local(ctx.rect.xMin() + x0 - kPadX, ctx.rect.yMax() - line.top - line.height - kPadY,
                       x1 - x0 + 2 * kPadX, line.height + 2 * kPadY);
      // In a rectangle from y 0 to 100, a line with top 10 and height 20 gives y = 100 - 10 - 20 -
      // 2 = 68 and height 24, so the strip spans 68 to 92.
      ctx.list->AddQuad(ctx.QuadOf(local), strip);
    };
    for (int g = line.firstGlyph; g < end; ++g) {
      const engine::text::PositionedGlyph& glyph = l.glyphs[static_cast<std::size_t>(g)];
      if (glyph.color == color) {
        flush();
        continue;
      }
      if (!open) {
        x0 = glyph.rect.xMin(), x1 = glyph.rect.xMax(), open = true;
      } else {
        // A glyph may end left of the one before it, so the right edge only ever grows.
        x1 = std::max(x1, glyph.rect.xMax());
      }
    }
    flush();
  }
}

void Text::PopulateDraw(const DrawContext& ctx) const {
  if (text.empty()) return;
  // The walk has the rectangle already; asking the transform would work it out again up the tree.
  auto l = LayoutFor(ctx.rect.size());
  if (!l || l->glyphs.empty()) return;
  // Layout space: origin at the rectangle's top-left, y down.
  Affine2 toLocal;
  // With the offsets below, a layout point y lands at yMax - y.
  toLocal.d = -1;
  toLocal.tx = ctx.rect.xMin();
  toLocal.ty = ctx.rect.yMax();
  if (markupBackdrop.a > 0 && supportRichText) DrawMarkupBackdrops(ctx, *l);
  ctx.list->AddText(std::move(l), ctx.localToDesign * toLocal, ctx.rendererTint, ctx.groupAlpha);
}

}  // namespace engine::ui
