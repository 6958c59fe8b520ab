#pragma once
// Standard Base64 (RFC 4648 section 4: "+" and "/", "=" padding) through OpenSSL.
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

// The Base64 text of the bytes, padded, on one line.
std::string Base64Encode(std::string_view bytes);

// The bytes of a Base64 text, or nothing when it is not one. ASCII white space is skipped, as
// in texts wrapped over lines; everything else must be of the standard alphabet, in groups of
// four, with "=" only as the last one or two characters. The URL-safe alphabet ("-", "_") is a
// different encoding and is refused rather than guessed at.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine::net
