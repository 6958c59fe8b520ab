/*
 * Splits a UI text into the lines that the layout engine generates for it. The layout is computed
 * afresh from the text's settings and rectangle; its line starts then cut a code point copy of the
 * string into trimmed UTF-8 pieces.
 */
#include "game/util/TextExtensions.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace TextExtensions {

namespace {

// White space as a text trim knows it, the ideographic space of Chinese texts included.
bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Both loops stop when begin meets end, so a line of white space alone gives an empty string.
std::string Trimmed(const std::u32string& s, std::size_t begin, std::size_t end) {
  while (begin < end && IsWhiteSpace(s[begin])) ++begin;
  while (end > begin && IsWhiteSpace(s[end - 1])) --end;
  return engine::ToUtf8(std::u32string_view(s).substr(begin, end - begin));
}

}  // namespace

bool CheckTextLines(const engine::ui::Text& text, std::vector<std::string>& lines) {
  const engine::ui::RectTransform* rt = engine::ui::RectOf(&text);
  // A text without a rectangle is laid out with the default size.
  const engine::Vec2 size = rt ? rt->rect().size() : engine::Vec2{};
  const engine::text::TextLayout layout = engine::text::LayoutText(text.text, text.GetGenerationSettings(size));

  // Line starts count code points of the string as set, tags included.
  const std::u32string chars = engine::ToUtf32(text.text);
  lines.clear();
  lines.reserve(layout.lines.size());
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    // Clamping keeps begin <= end <= size for Trimmed. Starts 0 and 6 in 11 characters give [0, 6)
    // and [6, 11).
    const std::size_t begin = std::min<std::size_t>(static_cast<std::size_t>(layout.lines[i].startCharIdx),
                                                    chars.size());
    std::size_t end = chars.size();
    if (i + 1 < layout.lines.size())
      end = std::clamp<std::size_t>(static_cast<std::size_t>(layout.lines[i + 1].startCharIdx), begin, chars.size());
    lines.push_back(Trimmed(chars, begin, end));
    engine::Log::Info(fmt::format("第{}行: '{}'", i + 1, lines.back()));
  }
  return lines.size() > 1;
}

}  // namespace TextExtensions
