#pragma once
// Text helpers: joining lists for logs and messages, and the rich-text colour markup of marked
// passages ("#+5#" → "<color=#FCD693>+5</color>").
#include <concepts>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Math.h"

namespace StringExtensions {

namespace detail {

template <class T>
concept Joinable = std::convertible_to<const T&, std::string_view> ||
    (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>);

// The default text of an element: strings as they are, integers in decimal, floats in their
// shortest round-trip form (1.5 → "1.5", 2.0 → "2").
template <class T>
void AppendText(std::string& out, const T& v) {
  if constexpr (std::convertible_to<const T&, std::string_view>) out += std::string_view(v);
  else fmt::format_to(std::back_inserter(out), "{}", v);
}

}  // namespace detail

// The elements' default texts joined with `str`. Takes vectors, arrays and spans of strings,
// integers or floats.
template <std::ranges::input_range R>
  requires detail::Joinable<std::ranges::range_value_t<R>>
std::string Join(const R& items, std::string_view str = ",") {
  std::string out;
  bool first = true;
  for (const auto& v : items) {
    if (!first) out += str;
    first = false;
    detail::AppendText(out, v);
  }
  return out;
}

// Braced lists (Join({"a", "b"})) have no range type of their own to deduce.
template <class T>
  requires detail::Joinable<T>
std::string Join(std::initializer_list<T> items, std::string_view str = ",") {
  return Join(std::span<const T>(items.begin(), items.size()), str);
}

// The elements joined with line feeds.
template <std::ranges::input_range R>
  requires std::convertible_to<const std::ranges::range_value_t<R>&, std::string_view>
std::string JoinLineBreak(const R& items) {
  return Join(items, "\n");
}

// Every passage between two markers becomes "<color=colorHex>passage</color>", the markers
// dropped. A passage is the shortest text between two markers on one line (a line feed ends
// the search, as "." does in a pattern). With `supportMultiple` the markers are paired from
// the left; without it from the right, which matters when their number is odd:
// "#a#b#" → "<color=…>a</color>b#" from the left, "#a<color=…>b</color>" from the right.
// Either way every pair is replaced. An empty text or marker leaves the text as it is;
// `colorHex` is copied in literally.
std::string ReplaceColorAdvanced(std::string_view text, std::string_view marker = "#",
                                 std::string_view colorHex = "#FCD693", bool supportMultiple = true);
// The same with "#RRGGBB" (upper-case hex, alpha dropped) of the colour.
std::string ReplaceColorAdvanced(std::string_view text, std::string_view marker, engine::Color color,
                                 bool supportMultiple = true);

// ReplaceColorAdvanced once per (marker, colorHex) pair, in order, pairing from the left.
std::string ReplaceMultipleColors(std::string_view text, std::span<const std::pair<std::string, std::string>> markers);

// The texts inside each pair of parentheses, in order: "a(b)c(d e)()" → {"b", "d e"}. Empty
// brackets give nothing; a '(' inside a bracket is part of its text ("((x)" → {"(x"}).
std::vector<std::string> ParsePatternGroups(std::string_view pattern);

// Outside text quoted in a message: on one line, its control characters shown escaped, and at
// most `maxBytes` bytes of it, cut at a character boundary and followed by "..." when anything was
// left off (engine::Excerpt). A line of a file can be as long as the file; the message names it
// without repeating all of it, nor its escape sequences to the terminal.
std::string Excerpt(std::string_view text, std::size_t maxBytes = 100);

}  // namespace StringExtensions
