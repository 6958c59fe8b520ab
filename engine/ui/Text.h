#pragma once
// A UI text: a string drawn in its rectangle with the engine's text layout (engine/text).
#include <memory>
#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

using FontStyle = engine::text::FontStyle;
using HorizontalWrapMode = engine::text::HorizontalWrapMode;
using VerticalWrapMode = engine::text::VerticalWrapMode;

// The settings are plain fields; the layout is regenerated lazily when any of them, the colour
// or the rectangle's size changed since the last one.
class Text : public Graphic, public ILayoutElement {
 public:
  std::string text;                          // as set, rich-text tags included
  std::shared_ptr<engine::text::Font> font;  // null: the default face
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  // Drawn behind every run of characters that markup gave a colour other than the text's own
  // (clear: nothing): a caller's bright colour on a light surface is still read on this strip.
  Color markupBackdrop = Color::clear();

  Text();

  // The generation settings for a rectangle of the given size.
  engine::text::TextSettings GetGenerationSettings(Vec2 extents) const;
  // The layout for the current rectangle (cached).
  std::shared_ptr<const engine::text::TextLayout> layout() const;
  // The layout for a rectangle of this size (cached like the one above).
  std::shared_ptr<const engine::text::TextLayout> LayoutFor(Vec2 size) const;
  // Lines shown in the current rectangle, each with its start index (code points of `text`,
  // tags included).
  const std::vector<engine::text::TextLine>& lines() const { return layout()->lines; }
  int lineCount() const { return static_cast<int>(layout()->lines.size()); }

  // Width without wrapping; height when wrapped at the current width.
  float preferredWidth() const override;
  float preferredHeight() const override;
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }
  uint64_t LayoutHash() const override;

  void PopulateDraw(const DrawContext& ctx) const override;

 private:
  void DrawMarkupBackdrops(const DrawContext& ctx, const engine::text::TextLayout& layout) const;
  struct Cache;
  std::shared_ptr<Cache> cache_;
};

}  // namespace engine::ui
