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

// Outside text (a flag's value, a line of a file, a name read from disk) quoted in a message,
// where a newline would split the one line, an escape sequence would drive the terminal and a
// 100 KB value would be a 100 KB line. OneLine shows every control character as an escape (\n,
// \r, \t, \x1b, \x7f; U+0080 … U+009F and the line and paragraph separators as \u0085) and
// every byte that is not UTF-8 as \xNN; everything else, the backslash included, stays as it is,
// so that escaping twice changes nothing.
std::string OneLine(std::string_view text);
// OneLine, cut to at most `maxBytes` bytes at a character boundary (never inside an escape),
// followed by "..." when anything was left off.
std::string Excerpt(std::string_view text, std::size_t maxBytes = 100);

}  // namespace engine
