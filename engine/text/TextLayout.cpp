/*
 * Turns a text into positioned glyphs inside a box: characters are parsed and measured, cut into
 * lines, then aligned and placed. Prepare makes one item for each parsed character, BreakLines
 * cuts the items into index ranges, and Measure and TotalHeight turn those ranges into sizes.
 * LayoutText runs the whole path, while PreferredWidth and PreferredHeight stop once they have the
 * size. Without a font the path ends after Prepare, and the caller gets a layout without lines, or
 * 0.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/text/internal/RichText.h"

namespace engine::text {

namespace {

// The newline is left out because it ends a line instead of hanging on it. U+3000 also falls in
// IsCjk's first range, so CanBreakBefore has to test for blanks first.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\r'; }

// Scripts written without spaces: a line may break before or after any of their characters.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, CJK punctuation, kana, unified ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms and punctuation
         (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

struct Item {
  StyledChar c;
  Glyph glyph;
  FontMetrics metrics;
  int kern = 0;  // against the previous character; dropped at a line start
};

// A half-open range, where begin == end is an empty line. Such a line has no item to read an index
// from, so startCharIdx is kept beside it.
struct LineRange {
  size_t begin = 0, end = 0;  // items, '\n' excluded
  int32_t startCharIdx = 0;
};

bool IsBreak(const Item& it) { return it.c.cp == U'\n'; }

// Chinese typesetting keeps closing punctuation off the start of a line and opening brackets off
// its end; a middle dot binds the two halves of a title such as 《庄子·逍遥游》.
bool NoLineStart(char32_t c) {
  static constexpr std::u32string_view kChars = U"，。、；：！？）》」』】〕〉〗”’…·・,.;:!?)]}%";
  return kChars.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
  // The dash introduces a quotation's source and goes down with it.
  static constexpr std::u32string_view kChars = U"（《「『【〔〈〖“‘·・([{—";
  return kChars.find(c) != std::u32string_view::npos;
}

// Items inside a closed 《…》 pair: a book title stays on one line when the line can hold it. So does
// a quotation's source: from a dash to the end of the title it leads to ("— 《老子·六十四章》",
// "— 禅宗语（《六祖坛经》"), unless a sentence ends in between. Empty when the text has no title at all,
// which is nearly always.
std::vector<bool> InsideTitles(const std::vector<Item>& items) {
  if (std::none_of(items.begin(), items.end(), [](const Item& it) { return it.c.cp == U'《'; })) return {};
  std::vector<bool> inside(items.size(), false);
  std::vector<size_t> closeOf(items.size(), 0);  // for an opening bracket, its closing one (0: none)
  std::vector<size_t> open;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].c.cp == U'《') {
      open.push_back(i);
    } else if (items[i].c.cp == U'》' && !open.empty()) {
      // Marked items admit no break before them. The opening bracket itself stays unmarked here,
      // so the title can still move to a new line whole: 《 at 0 and 》 at 3 mark 1, 2 and 3.
      for (size_t k = open.back() + 1; k <= i; ++k) inside[k] = true;
      closeOf[open.back()] = i;
      open.pop_back();
    } else if (items[i].c.cp == U'\n') {
      open.clear();
    }
  }
  static constexpr std::u32string_view kSentenceEnds = U"。！？；!?;\n";
  for (size_t d = 0; d < items.size(); ++d) {
    if (items[d].c.cp != U'—') continue;
    for (size_t j = d + 1; j < items.size() && kSentenceEnds.find(items[j].c.cp) == std::u32string_view::npos; ++j) {
      if (items[j].c.cp != U'《') continue;
      if (closeOf[j] != 0)
        for (size_t k = d + 1; k <= closeOf[j]; ++k) inside[k] = true;
      break;
    }
  }
  return inside;
}

bool CanBreakBefore(const std::vector<Item>& items, const std::vector<bool>& inTitle, size_t i) {
  if (!inTitle.empty() && inTitle[i]) return false;
  const char32_t cur = items[i].c.cp, prev = items[i - 1].c.cp;
  if (IsSpace(cur)) return false;  // spaces hang at the end of the line
  if (IsSpace(prev)) {
    // Blanks after a mark that never ends a line bind as the mark does: "— 《老子》" goes down whole.
    size_t k = i - 1;
    while (k > 0 && IsSpace(items[k].c.cp)) --k;
    // The walk back also stops at a newline, after which a break is allowed; blanks reaching back
    // to the start of the text allow one too.
    return IsSpace(items[k].c.cp) || !NoLineEnd(items[k].c.cp);
  }
  if (NoLineStart(cur) || NoLineEnd(prev)) return false;
  return IsCjk(cur) || IsCjk(prev);
}

// Kerning applies only past the line start, so an item's width can change when a break puts it
// first.
float Advance(const std::vector<Item>& items, size_t i, size_t lineBegin) {
  return static_cast<float>(items[i].glyph.advance + (i > lineBegin ? items[i].kern : 0));
}

// Fills each line as far as it goes, then cuts at the last allowed break, or right before the item
// that does not fit. Five CJK characters 20 wide in a width of 50 become [0,2), [2,4) and [4,5).
std::vector<LineRange> BreakLines(const std::vector<Item>& items, bool wrap, float maxWidth) {
  std::vector<LineRange> lines;
  const std::vector<bool> inTitle = InsideTitles(items);
  size_t begin = 0;
  int32_t startIdx = 0;
  float penX = 0;
  size_t lastBreak = 0;  // an item a new line may start at; 0 (never valid past begin) = none
  for (size_t i = 0; i < items.size(); ++i) {
    if (IsBreak(items[i])) {
      lines.push_back({begin, i, startIdx});
      begin = i + 1;
      startIdx = items[i].c.index + 1;
      penX = 0;
      lastBreak = 0;
      continue;
    }
    if (i > begin && CanBreakBefore(items, inTitle, i)) lastBreak = i;
    float w = Advance(items, i, begin);
    // Blanks never force a break, and i > begin leaves at least one item on a line even if it is
    // wider than the box. Each pass moves begin forward, so the loop ends; it may need several
    // when what was carried down still does not fit beside item i.
    while (wrap && i > begin && !IsSpace(items[i].c.cp) && penX + w > maxWidth + 0.01f) {
      const size_t brk = lastBreak > begin ? lastBreak : i;
      lines.push_back({begin, brk, startIdx});
      begin = brk;
      startIdx = items[brk].c.index;
      penX = 0;
      lastBreak = 0;
      // Items carried down are added again from the new start, because the first loses its kerning
      // and earlier break points no longer count. "ab cd" at 10 each in a width of 45 breaks
      // before c, and d then follows at 10.
      for (size_t k = begin; k < i; ++k) {
        if (k > begin && CanBreakBefore(items, inTitle, k)) lastBreak = k;
        penX += Advance(items, k, begin);
      }
      if (i > begin && CanBreakBefore(items, inTitle, i)) lastBreak = i;
      w = Advance(items, i, begin);
    }
    penX += w;
  }
  // The last line has no newline to close it; a text ending in a newline gets an empty line here.
  lines.push_back({begin, items.size(), startIdx});
  return lines;
}

struct LineMetrics {
  float width = 0, height = 0, ascent = 0;
};

// Trailing blanks add no width but still count towards the height. An empty line has no items to
// measure and takes the base style's metrics.
LineMetrics Measure(const std::vector<Item>& items, const LineRange& r, const FontMetrics& base) {
  LineMetrics m;
  size_t contentEnd = r.end;
  while (contentEnd > r.begin && IsSpace(items[contentEnd - 1].c.cp)) --contentEnd;
  for (size_t k = r.begin; k < contentEnd; ++k) m.width += Advance(items, k, r.begin);
  int ascent = 0, descent = 0, skip = 0;
  if (r.begin == r.end) { ascent = base.ascent, descent = base.descent, skip = base.lineSkip; }
  for (size_t k = r.begin; k < r.end; ++k) {
    ascent = std::max(ascent, items[k].metrics.ascent);
    descent = std::max(descent, items[k].metrics.descent);
    skip = std::max(skip, items[k].metrics.lineSkip);
  }
  m.ascent = static_cast<float>(ascent);
  // With an ascent of 20, a descent of 6 and a skip of 24 the height is 26, so the skip cannot
  // make a line too low for its characters.
  m.height = static_cast<float>(std::max(skip, ascent + descent));
  return m;
}

float TotalHeight(const std::vector<LineMetrics>& lines, float spacing, size_t count) {
  float h = 0;
  // Spacing stretches each counted line but the last: three lines of 20 at 1.5 give 30 + 30 + 20 =
  // 80.
  for (size_t k = 0; k < count; ++k) h += k + 1 < count ? lines[k].height * spacing : lines[k].height;
  return h;
}

struct Prepared {
  std::shared_ptr<Font> font;
  std::vector<Item> items;
  FontMetrics base;
  int32_t characterCount = 0;
};

Prepared Prepare(std::string_view text, const TextSettings& s) {
  Prepared p;
  p.font = s.font ? s.font : Font::Default();
  p.characterCount = CharCount(text);
  if (!p.font) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      Log::Warning("no font loaded: texts are not drawn");
    }
    return p;
  }
  const int32_t baseSize = Font::ClampSize(s.fontSize);
  p.base = p.font->Metrics(baseSize, s.fontStyle);
  auto chars = ParseRichText(text, s.color, baseSize, s.fontStyle, s.richText);
  p.items.reserve(chars.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    Item it;
    it.c = chars[i];
    it.c.size = Font::ClampSize(it.c.size);
    it.metrics = p.font->Metrics(it.c.size, it.c.style);
    if (it.c.cp != U'\n' && it.c.cp != U'\r') {
      it.glyph = p.font->GetGlyph(it.c.cp, it.c.size, it.c.style);
      if (it.c.cp == U'\t') it.glyph.advance *= 4;
      if (i > 0) {
        const StyledChar& prev = chars[i - 1];
        // A kerning value belongs to one size and style, so pairs that differ in either get none.
        if (prev.size == it.c.size && prev.style == it.c.style && prev.cp > U' ' && it.c.cp > U' ') {
          it.kern = p.font->Kerning(prev.cp, it.c.cp, it.c.size, it.c.style);
        }
      }
    }
    p.items.push_back(std::move(it));
  }
  return p;
}

float UnwrappedWidth(const Prepared& p) {
  float w = 0;
  for (const auto& r : BreakLines(p.items, false, 0)) w = std::max(w, Measure(p.items, r, p.base).width);
  return w;
}

}  // namespace

TextLayout LayoutText(std::string_view text, const TextSettings& s) {
  TextLayout out;
  out.size = s.size;
  const Prepared p = Prepare(text, s);
  out.characterCount = p.characterCount;
  if (!p.font || p.items.empty()) return out;

  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  const auto ranges = BreakLines(p.items, wrap, s.size.x);
  std::vector<LineMetrics> metrics;
  metrics.reserve(ranges.size());
  for (const auto& r : ranges) metrics.push_back(Measure(p.items, r, p.base));

  out.preferredWidth = wrap ? UnwrappedWidth(p) : 0;
  if (!wrap) {
    for (const auto& m : metrics) out.preferredWidth = std::max(out.preferredWidth, m.width);
  }
  out.preferredHeight = TotalHeight(metrics, s.lineSpacing, metrics.size());

  // Lines that do not fit completely are cut off when truncating, the first line included.
  size_t shown = ranges.size();
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    shown = 0;
    float top = 0;
    // A line needs room for its own height, not for the spacing after it: lines of 20 at spacing
    // 1.5 in a box of 50 start at 0 and 30, and both fit.
    while (shown < ranges.size() && top + metrics[shown].height <= s.size.y + 0.01f) {
      top += metrics[shown].height * s.lineSpacing;
      ++shown;
    }
  }
  if (shown == 0) return out;

  const int column = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
  const float shownHeight = TotalHeight(metrics, s.lineSpacing, shown);
  // Text taller than the box starts above it: 60 in a box of 40 gives -10 when centred.
  const float y0 = row == 0 ? 0.f : std::round(row == 1 ? (s.size.y - shownHeight) / 2 : s.size.y - shownHeight);

  out.lines.reserve(shown);
  out.glyphs.reserve(p.items.size());
  out.characters.reserve(p.items.size());
  float top = y0;
  for (size_t l = 0; l < shown; ++l) {
    const LineRange& r = ranges[l];
    const LineMetrics& m = metrics[l];
    TextLine line;
    line.startCharIdx = r.startCharIdx;
    line.width = m.width;
    line.height = m.height;
    line.ascent = m.ascent;
    line.top = top;
    // The line starts on a whole pixel, and advances and kerning are integers, so the pen stays on
    // whole pixels.
    line.x = column == 0 ? 0.f : std::round(column == 1 ? (s.size.x - m.width) / 2 : s.size.x - m.width);
    line.firstGlyph = static_cast<int32_t>(out.glyphs.size());
    float pen = line.x;
    for (size_t k = r.begin; k < r.end; ++k) {
      const Item& it = p.items[k];
      if (k > r.begin) pen += static_cast<float>(it.kern);
      // Blanks get a character entry but no glyph, so the two lists can differ in length;
      // charIndex, not the position, links a glyph to its character.
      out.characters.push_back({it.c.index, static_cast<int32_t>(l), pen, static_cast<float>(it.glyph.advance)});
      if (it.glyph.bitmap) {
        PositionedGlyph g;
        g.bitmap = it.glyph.bitmap;
        // Glyph offsets count from the line top of the glyph's own size. The difference of the
        // ascents puts all sizes on one baseline: an ascent of 18 in a line of 30 moves down by
        // 12.
        g.rect = Rect(pen + static_cast<float>(it.glyph.offsetX),
                      top + m.ascent - static_cast<float>(it.metrics.ascent) + static_cast<float>(it.glyph.offsetY),
                      static_cast<float>(it.glyph.bitmap->width()), static_cast<float>(it.glyph.bitmap->height()));
        g.color = it.c.color;
        g.charIndex = it.c.index;
        out.glyphs.push_back(std::move(g));
      }
      pen += static_cast<float>(it.glyph.advance);
    }
    line.glyphCount = static_cast<int32_t>(out.glyphs.size()) - line.firstGlyph;
    out.lines.push_back(line);
    top += m.height * s.lineSpacing;
  }

  const TextLine& first = out.lines.front();
  float minX = first.x, maxX = first.x + first.width;
  for (const auto& line : out.lines) {
    minX = std::min(minX, line.x);
    maxX = std::max(maxX, line.x + line.width);
  }
  const TextLine& last = out.lines.back();
  out.bounds = Rect(minX, first.top, maxX - minX, last.top + last.height - first.top);
  return out;
}

std::shared_ptr<const TextLayout> MakeTextLayout(std::string_view text, const TextSettings& settings) {
  return std::make_shared<const TextLayout>(LayoutText(text, settings));
}

float PreferredWidth(std::string_view text, const TextSettings& settings) {
  const Prepared p = Prepare(text, settings);
  if (!p.font || p.items.empty()) return 0;
  return UnwrappedWidth(p);
}

// `width` takes the place of the box's width, and lines are not truncated.
float PreferredHeight(std::string_view text, const TextSettings& settings, float width) {
  const Prepared p = Prepare(text, settings);
  if (!p.font || p.items.empty()) return 0;
  const auto ranges = BreakLines(p.items, settings.horizontalOverflow == HorizontalWrapMode::Wrap, width);
  std::vector<LineMetrics> metrics;
  for (const auto& r : ranges) metrics.push_back(Measure(p.items, r, p.base));
  return TotalHeight(metrics, settings.lineSpacing, metrics.size());
}

}  // namespace engine::text
