/*
 * Decodes, encodes and quotes UTF-8. ReadUtf8 does the checking, and the other readers step
 * through text by the length it returns. DecodeUtf8 turns a failure into U+FFFD and one byte of
 * progress, so its loops end on any input, while IsUtf8 stops at the first failure. OneLine and
 * Excerpt share Shown, which picks the printable form of one character at a time.
 */
#include "engine/core/Utf8.h"

#include <cstdio>

namespace engine {

std::size_t ReadUtf8(std::string_view s, std::size_t i, char32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  // The second byte's range rules out overlong forms (E0, F0), surrogates (ED) and values past
  // U+10FFFF (F4); C0, C1 and F5 and above never start a sequence.
  std::size_t len = 0;
  // For example, E0 80 80 fails because its second byte is below A0, and ED A0 80, which would be
  // the surrogate U+D800, because A0 is above 9F.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0F;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const unsigned char t = byte(i + k);
    if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) return 0;
    // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (t & 0x3F);
  }
  return len;
}

char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  if (const auto b = static_cast<unsigned char>(s[i]); b < 0x80) {
    ++i;
    return b;
  }
  char32_t cp = 0;
  const std::size_t len = ReadUtf8(s, i, cp);
  if (len == 0) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return cp;
}

bool IsUtf8(std::string_view s) {
  char32_t cp = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = ReadUtf8(s, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Values that UTF-8 cannot carry are replaced, so what is appended is well-formed.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // U+1F600 becomes F0 9F 98 80.
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::u32string ToUtf32(std::string_view s) {
  std::u32string out;
  // Every code point takes at least one byte, so this is enough room.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out += DecodeUtf8(s, i);
  return out;
}

std::string ToUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) AppendUtf8(out, c);
  return out;
}

int32_t CharCount(std::string_view s) {
  int32_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) DecodeUtf8(s, i);
  return n;
}

// In "aéb", first 1 and count 1 walk from byte 1 to byte 3 and return the two bytes of "é". A
// start past the end gives an empty string.
std::string SubstrChars(std::string_view s, int32_t first, int32_t count) {
  size_t i = 0;
  for (int32_t k = 0; k < first && i < s.size(); ++k) DecodeUtf8(s, i);
  const size_t begin = i;
  if (count < 0) return std::string(s.substr(begin));
  for (int32_t k = 0; k < count && i < s.size(); ++k) DecodeUtf8(s, i);
  return std::string(s.substr(begin, i - begin));
}

namespace {

// The shown form of the character at byte `i` (its length in `len`): the bytes themselves, or
// their escape.
std::string_view Shown(std::string_view s, std::size_t i, std::size_t& len, char (&buffer)[8]) {
  char32_t cp = 0;
  len = ReadUtf8(s, i, cp);
  const auto hex = [&](const char* form, unsigned v) {
    std::snprintf(buffer, sizeof buffer, form, v);
    return std::string_view(buffer);
  };
  if (len == 0) {
    // A bad byte counts as one, so the callers' loops move on.
    len = 1;
    return hex("\\x%02x", static_cast<unsigned char>(s[i]));
  }
  if (cp < 0x20 || cp == 0x7f) {
    switch (cp) {
      case '\n': return "\\n";
      case '\r': return "\\r";
      case '\t': return "\\t";
      default: return hex("\\x%02x", static_cast<unsigned>(cp));
    }
  }
  if ((cp >= 0x80 && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029) return hex("\\u%04x", static_cast<unsigned>(cp));
  return s.substr(i, len);
}

}  // namespace

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char buffer[8];
  for (std::size_t i = 0, len = 0; i < text.size(); i += len) out += Shown(text, i, len, buffer);
  return out;
}

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
  std::string out;
  char buffer[8];
  for (std::size_t i = 0, len = 0; i < text.size(); i += len) {
    const std::string_view shown = Shown(text, i, len, buffer);
    // Tested before appending, so an escape goes in whole or not at all. With maxBytes 5, "abc"
    // followed by \x01 gives "abc...", as 3 + 4 exceeds 5; the dots are not counted.
    if (out.size() + shown.size() > maxBytes) return out + "...";
    out += shown;
  }
  return out;
}

}  // namespace engine
