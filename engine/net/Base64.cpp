/*
 * Converts between raw bytes and Base64 text with OpenSSL's block functions. Encoding gives one
 * unbroken line; decoding first drops white space, then checks length, padding and alphabet itself
 * before OpenSSL sees the text, and last trims the bytes that padding stood for. Empty input gives
 * an empty string both ways, while malformed text decodes to nothing.
 */
#include "engine/net/Base64.h"

#include <openssl/evp.h>

#include <cstdint>
#include <limits>

namespace engine::net {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool InAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  // EVP_EncodeBlock takes an int length; the game never encodes anything near that size.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4 * 3)) return {};
  // Every started group of three bytes takes four characters, so 4 bytes give 8. EVP_EncodeBlock
  // also writes a closing NUL, which lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (const char c : text)
    if (!IsSpace(c)) clean += c;
  if (clean.empty()) return std::string();
  if (clean.size() % 4 != 0) return std::nullopt;
  if (clean.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  std::size_t padding = 0;
  // The text has at least four characters here, so looking two from the end stays in range.
  if (clean.back() == '=') padding = clean[clean.size() - 2] == '=' ? 2 : 1;
  // An "=" before the counted padding is refused: "A===" counts 2, and the "=" left in "A=" fails.
  for (std::size_t i = 0; i < clean.size() - padding; ++i)
    if (!InAlphabet(clean[i])) return std::nullopt;
  std::string out(clean.size() / 4 * 3, '\0');
  // EVP_DecodeBlock turns "=" into zero bits and keeps them; the padding says how many to drop.
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0 || static_cast<std::size_t>(n) != out.size()) return std::nullopt;
  // "TQ==" decodes to 3 bytes with padding 2, which leaves the single byte "M".
  out.resize(out.size() - padding);
  return out;
}

}  // namespace engine::net
