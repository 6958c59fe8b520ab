#pragma once
// Rich-text markup of UI texts: <b>, <i>, <size=N>, <color=#RRGGBB>, <color=#RRGGBBAA> and
// <color=name>, each closed by </b>, </i>, </size>, </color>, nested. A tag that is unknown,
// malformed, never closed, or closed out of order is not markup: it shows as plain text.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/Font.h"

namespace engine::text {

// One visible character after markup is taken out, with the look its tags gave it.
struct StyledChar {
  char32_t cp = 0;
  int32_t index = 0;  // position in the source string, in code points, tags included
  Color color;
  int32_t size = 14;
  FontStyle style = FontStyle::Normal;
};

// The character sequence of `text` with its styles. With `richText` off every character is
// literal and takes the base look.
std::vector<StyledChar> ParseRichText(std::string_view text, Color baseColor, int32_t baseSize, FontStyle baseStyle,
                                      bool richText);

// "#RRGGBB", "#RRGGBBAA" or one of the engine's colour names (red, green, blue, white, black,
// yellow, cyan, magenta, orange, purple, …). Empty when the text is neither.
std::optional<Color> ParseTagColor(std::u32string_view value);

}  // namespace engine::text
