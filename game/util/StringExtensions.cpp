#include "game/util/StringExtensions.h"

#include "engine/core/Utf8.h"

namespace StringExtensions {

namespace {

struct Span {
  std::size_t begin, end;  // the whole match, markers included
};

bool MarkerAt(std::string_view text, std::size_t at, std::string_view marker) {
  return at + marker.size() <= text.size() && text.compare(at, marker.size(), marker) == 0;
}

// Leftmost-first pairing, as a lazy "marker(.*?)marker" scan from the left finds it: from each
// opening marker the nearest closing marker on the same line wins; an opening marker with no
// partner before the line feed is passed over and the scan moves on by one character.
std::vector<Span> PairFromLeft(std::string_view text, std::string_view marker) {
  std::vector<Span> out;
  const std::size_t m = marker.size();
  std::size_t i = 0;
  while (i + m <= text.size()) {
    std::size_t end = 0;
    if (MarkerAt(text, i, marker)) {
      for (std::size_t j = i + m; j + m <= text.size(); ++j) {
        if (MarkerAt(text, j, marker)) {
          end = j + m;
          break;
        }
        if (text[j] == '\n') break;
      }
    }
    if (end) {
      out.push_back({i, end});
      i = end;
    } else {
      ++i;
    }
  }
  return out;
}

// The mirror image: closing markers are taken from the right end, each paired with the nearest
// marker to its left on the same line. Returned in left-to-right order.
std::vector<Span> PairFromRight(std::string_view text, std::string_view marker) {
  std::vector<Span> out;
  const std::size_t m = marker.size();
  std::size_t p = text.size();  // a match must end at or before p
  while (p >= 2 * m) {
    bool matched = false;
    if (MarkerAt(text, p - m, marker)) {
      // k is where the opening marker must end.
      for (std::size_t k = p - m; k >= m; --k) {
        if (MarkerAt(text, k - m, marker)) {
          out.push_back({k - m, p});
          p = k - m;
          matched = true;
          break;
        }
        if (text[k - 1] == '\n') break;
      }
    }
    if (!matched) --p;
  }
  return {out.rbegin(), out.rend()};
}

}  // namespace

std::string ReplaceColorAdvanced(std::string_view text, std::string_view marker, std::string_view colorHex,
                                 bool supportMultiple) {
  if (text.empty() || marker.empty()) return std::string(text);
  const std::vector<Span> spans = supportMultiple ? PairFromLeft(text, marker) : PairFromRight(text, marker);
  std::string out;
  out.reserve(text.size() + spans.size() * (colorHex.size() + 16));
  std::size_t at = 0;
  for (const Span& s : spans) {
    out.append(text, at, s.begin - at);
    out += "<color=";
    out += colorHex;
    out += '>';
    out.append(text, s.begin + marker.size(), s.end - s.begin - 2 * marker.size());
    out += "</color>";
    at = s.end;
  }
  out.append(text, at);
  return out;
}

std::string ReplaceColorAdvanced(std::string_view text, std::string_view marker, engine::Color color,
                                 bool supportMultiple) {
  const std::string hex = fmt::format("#{:02X}{:02X}{:02X}", engine::Color::To8(color.r), engine::Color::To8(color.g),
                                      engine::Color::To8(color.b));
  return ReplaceColorAdvanced(text, marker, hex, supportMultiple);
}

std::string ReplaceMultipleColors(std::string_view text, std::span<const std::pair<std::string, std::string>> markers) {
  std::string out(text);
  for (const auto& [marker, colorHex] : markers) out = ReplaceColorAdvanced(out, marker, colorHex, true);
  return out;
}

std::vector<std::string> ParsePatternGroups(std::string_view pattern) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '(') {
      const std::size_t close = pattern.find(')', i + 1);
      if (close == std::string_view::npos) break;  // no bracket further on can close either
      if (close > i + 1) {
        out.emplace_back(pattern.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
    }
    ++i;
  }
  return out;
}

std::string Excerpt(std::string_view text, std::size_t maxBytes) { return engine::Excerpt(text, maxBytes); }

}  // namespace StringExtensions
