/*
 * Turns a marked-up string into styled characters in two passes over its code points. The first
 * pass parses each candidate tag and pairs closers with openers through a stack of indices, then
 * throws away whatever found no partner. The second pass walks the string again with one cursor
 * into the surviving tags, skipping their text and keeping the current look in a colour stack, a
 * size stack and two counters. Because the survivors are properly nested pairs in source order,
 * the second pass can push and pop without checking.
 */
#include "engine/text/internal/RichText.h"

#include "engine/core/Utf8.h"

namespace engine::text {

namespace {

enum class TagKind : uint8_t { Bold, Italic, Size, Color };

struct Tag {
  int32_t begin = 0, end = 0;  // code point range [begin, end) of the whole tag, brackets included
  TagKind kind = TagKind::Bold;
  bool closing = false;
  int32_t size = 0;
  Color color;
  bool markup = false;  // matched with its partner; unmatched tags stay literal
};

int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// Tags are short; a '<' with no '>' soon after is just a less-than sign.
constexpr size_t kMaxTagLength = 32;

// Checks the syntax of one tag and leaves pairing to ParseRichText; `s[at]` must be the '<'. Names
// are compared exactly, so "<B>" or "<b >" is not a tag.
std::optional<Tag> ParseTag(const std::u32string& s, size_t at) {
  const size_t close = s.find(U'>', at + 1);
  // The distance includes the '<', so the text between the brackets can be at most 31 code points.
  if (close == std::u32string::npos || close - at > kMaxTagLength) return std::nullopt;
  std::u32string_view body(s.data() + at + 1, close - at - 1);
  Tag t;
  t.begin = static_cast<int32_t>(at);
  t.end = static_cast<int32_t>(close + 1);
  if (!body.empty() && body[0] == U'/') {
    t.closing = true;
    body.remove_prefix(1);
    if (body == U"b") t.kind = TagKind::Bold;
    else if (body == U"i") t.kind = TagKind::Italic;
    else if (body == U"size") t.kind = TagKind::Size;
    else if (body == U"color") t.kind = TagKind::Color;
    else return std::nullopt;
    return t;
  }
  if (body == U"b") {
    t.kind = TagKind::Bold;
    return t;
  }
  if (body == U"i") {
    t.kind = TagKind::Italic;
    return t;
  }
  constexpr std::u32string_view kSize = U"size=", kColor = U"color=";
  if (body.starts_with(kSize)) {
    const auto digits = body.substr(kSize.size());
    // Four digits cap the value at 9999, so the sum below cannot overflow. Zero passes the digit
    // loop ("0000") and is turned down after it.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int32_t v = 0;
    for (char32_t c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + static_cast<int32_t>(c - '0');
    }
    if (v <= 0) return std::nullopt;
    t.kind = TagKind::Size;
    t.size = v;
    return t;
  }
  if (body.starts_with(kColor)) {
    auto c = ParseTagColor(body.substr(kColor.size()));
    if (!c) return std::nullopt;
    t.kind = TagKind::Color;
    t.color = *c;
    return t;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Color> ParseTagColor(std::u32string_view v) {
  if (!v.empty() && v[0] == U'#') {
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    uint32_t hex = 0;
    for (char32_t c : v) {
      const int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      // Each digit shifts in four bits, so "#FF8000" builds 0xFF8000 and eight digits exactly fill
      // the 32 bits.
      hex = hex << 4 | static_cast<uint32_t>(d);
    }
    return Color::FromHex(hex, v.size() == 8);
  }
  struct Named {
    std::u32string_view name;
    uint32_t rgb;
  };
  static constexpr Named kNames[] = {
      {U"aqua", 0x00FFFF},   {U"black", 0x000000},     {U"blue", 0x0000FF},    {U"brown", 0xA52A2A},
      {U"cyan", 0x00FFFF},   {U"darkblue", 0x0000A0},  {U"fuchsia", 0xFF00FF}, {U"green", 0x008000},
      {U"grey", 0x808080},   {U"lightblue", 0xADD8E6}, {U"lime", 0x00FF00},    {U"magenta", 0xFF00FF},
      {U"maroon", 0x800000}, {U"navy", 0x000080},      {U"olive", 0x808000},   {U"orange", 0xFFA500},
      {U"purple", 0x800080}, {U"red", 0xFF0000},       {U"silver", 0xC0C0C0},  {U"teal", 0x008080},
      {U"white", 0xFFFFFF},  {U"yellow", 0xFFFF00},
  };
  for (const auto& n : kNames) {
    // The match is exact and case-sensitive: "red" is found, "Red" is not.
    if (n.name == v) return Color::FromHex(n.rgb);
  }
  return std::nullopt;
}

std::vector<StyledChar> ParseRichText(std::string_view text, Color baseColor, int32_t baseSize, FontStyle baseStyle,
                                      bool richText) {
  const std::u32string s = ToUtf32(text);
  std::vector<StyledChar> out;
  out.reserve(s.size());

  std::vector<Tag> tags;
  if (richText && s.find(U'<') != std::u32string::npos) {
    std::vector<size_t> open;  // indices into tags
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] != U'<') continue;
      auto t = ParseTag(s, i);
      // Only the '<' is passed over here, so in "<<b>" the failed try at 0 still lets the real tag
      // at 1 be found.
      if (!t) continue;
      tags.push_back(*t);
      // The stack holds indices, not pointers, because push_back may move the tags.
      const size_t idx = tags.size() - 1;
      if (!t->closing) {
        open.push_back(idx);
      } else {
        // Close the innermost open tag of this kind; tags opened inside it and still open were
        // never closed, so they stay literal.
        for (size_t k = open.size(); k-- > 0;) {
          if (tags[open[k]].kind == t->kind) {
            tags[open[k]].markup = true;
            tags[idx].markup = true;
            // Drops the matched opener and everything opened after it. In "<b><i>x</b></i>" the
            // </b> discards the open <i>, so the later </i> finds no partner and both italic tags
            // show as text.
            open.resize(k);
            break;
          }
        }
      }
      // Lands on the '>' so that the loop's increment continues right after the tag.
      i = static_cast<size_t>(t->end) - 1;
    }
    // erase_if keeps the order, which the single `nextTag` cursor below depends on.
    std::erase_if(tags, [](const Tag& t) { return !t.markup; });
  }

  // The base values sit at the bottom of the stacks. Each pop belongs to an earlier push, so
  // back() always has an entry.
  std::vector<Color> colors{baseColor};
  std::vector<int32_t> sizes{baseSize};
  int bold = 0, italic = 0;
  size_t nextTag = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (nextTag < tags.size() && static_cast<size_t>(tags[nextTag].begin) == i) {
      const Tag& t = tags[nextTag++];
      switch (t.kind) {
        // Counters rather than flags let same-kind tags nest: in "<b><b>x</b>y</b>" the y is still
        // bold.
        case TagKind::Bold: bold += t.closing ? -1 : 1; break;
        case TagKind::Italic: italic += t.closing ? -1 : 1; break;
        case TagKind::Size:
          if (t.closing) sizes.pop_back();
          else sizes.push_back(t.size);
          break;
        case TagKind::Color:
          if (t.closing) colors.pop_back();
          else colors.push_back(t.color);
          break;
      }
      i = static_cast<size_t>(t.end) - 1;
      continue;
    }
    StyledChar c;
    c.cp = s[i];
    // Indices keep counting across skipped tags, so the A in "<b>A</b>" gets 3.
    c.index = static_cast<int32_t>(i);
    c.color = colors.back();
    c.size = sizes.back();
    c.style = baseStyle;
    // Tags can only add to the base style; </b> does not take bold away from a text whose base is
    // already bold.
    if (bold > 0) c.style = c.style | FontStyle::Bold;
    if (italic > 0) c.style = c.style | FontStyle::Italic;
    out.push_back(c);
  }
  return out;
}

}  // namespace engine::text
