#pragma once
// UTF-8, the one decoder of the engine and the game. Text positions in the engine count code
// points ("characters"), not bytes, so the UI can index a string the same way the layout reports
// line starts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The well-formed sequence at byte offset `i`: its length, with its code point in `cp`; 0 when
// the bytes there are not one (a stray or truncated byte, an overlong form, a surrogate, a value
// above U+10FFFF). `i` must be inside `s`.
std::size_t ReadUtf8(std::string_view s, std::size_t i, char32_t& cp);
// Decodes the code point at byte offset `i` and moves `i` past it. A malformed sequence yields
// U+FFFD and consumes one byte, so a bad byte never swallows the characters after it.
char32_t DecodeUtf8(std::string_view s, std::size_t& i);
// True when the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view s);
void AppendUtf8(std::string& out, char32_t cp);
std::u32string ToUtf32(std::string_view s);
std::string ToUtf8(std::u32string_view s);
// Number of code points, counted the way DecodeUtf8 walks the string.
int32_t CharCount(std::string_view s);
// The bytes of `count` characters starting at character `first` (clamped to the string);
// count < 0 means "to the end".
std::string SubstrChars(std::string_view s, int32_t first, int32_t count = -1);

}  // namespace engine
