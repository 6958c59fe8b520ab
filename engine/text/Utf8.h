#pragma once
// UTF-8 helpers. Text positions in the engine count code points ("characters"), not bytes, so
// the UI can index a string the same way the layout reports line starts.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::text {

// Decodes the code point at byte offset `i` and moves `i` past it. A malformed sequence yields
// U+FFFD and consumes one byte, so a bad byte never swallows the characters after it.
char32_t DecodeUtf8(std::string_view s, size_t& i);
void AppendUtf8(std::string& out, char32_t cp);
std::u32string ToUtf32(std::string_view s);
std::string ToUtf8(std::u32string_view s);
// Number of code points, counted the way DecodeUtf8 walks the string.
int32_t CharCount(std::string_view s);
// The bytes of `count` characters starting at character `first` (clamped to the string);
// count < 0 means "to the end".
std::string SubstrChars(std::string_view s, int32_t first, int32_t count = -1);

}  // namespace engine::text
