#pragma once
// Text layout: turns a string and its generation settings into positioned glyphs and lines,
// the way the engine's text generator does for a UI text.
//
// Character indices (line starts, glyph and character indices) count code points of the string
// as set, tags included: with "<b>道</b>空" the character 空 has index 8. A wrapped line starts
// at its first visible character; a line after a line feed starts right after the '\n' (which
// may be a tag or the end of the string). The first line always starts at 0.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/pixel/Texture.h"
#include "engine/text/Font.h"

namespace engine::text {

// Where lines sit in the rectangle: row (upper, middle, lower) × column (left, center, right).
enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
// Wrap: lines break at the rectangle's width. Overflow: only line feeds break lines.
enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };
// Truncate: lines that do not fit the rectangle's height are dropped. Overflow: all are kept.
enum class VerticalWrapMode : uint8_t { Truncate, Overflow };

// The generation settings of one text. Sizes are design pixels.
struct TextSettings {
  std::shared_ptr<Font> font;  // null: Font::Default()
  int32_t fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  Color color = Color::white();
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  bool richText = true;
  Vec2 size;  // the text's rectangle: wrap width and truncation height
};

// A glyph with ink, placed in the text rectangle's own space: origin at its top-left corner,
// y down, in design pixels.
struct PositionedGlyph {
  std::shared_ptr<const pixel::Texture> bitmap;  // white ink; tint with `color`
  Rect rect;
  Color color;
  int32_t charIndex = 0;
};

// Every laid-out character (ink or not), for carets and hit tests.
struct CharInfo {
  int32_t charIndex = 0;
  int32_t line = 0;
  float x = 0;        // pen position (caret before the character)
  float advance = 0;  // its width
};

// One generated line. `width` leaves out trailing spaces; `x` is where alignment put it.
struct TextLine {
  int32_t startCharIdx = 0;
  float x = 0, top = 0, width = 0, height = 0;
  float ascent = 0;  // top to baseline
  int32_t firstGlyph = 0, glyphCount = 0;
};

// What the renderer draws and the UI measures. `lines` holds the lines that are shown (a
// truncating rectangle drops lines that do not fit completely).
struct TextLayout {
  std::vector<PositionedGlyph> glyphs;
  std::vector<CharInfo> characters;
  std::vector<TextLine> lines;
  Vec2 size;                   // the rectangle it was laid out for
  Rect bounds;                 // union of the shown lines' boxes
  float preferredWidth = 0;    // widest line without wrapping (line feeds still break)
  float preferredHeight = 0;   // all lines at the rectangle's width, none truncated
  int32_t characterCount = 0;  // code points in the source, tags included
};

TextLayout LayoutText(std::string_view text, const TextSettings& settings);
std::shared_ptr<const TextLayout> MakeTextLayout(std::string_view text, const TextSettings& settings);
float PreferredWidth(std::string_view text, const TextSettings& settings);
// Height when wrapped at `width` (if the settings wrap), without truncation.
float PreferredHeight(std::string_view text, const TextSettings& settings, float width);

}  // namespace engine::text
