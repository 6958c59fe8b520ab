#pragma once
// Message digests through OpenSSL. MD5 is here for the texts the game's files and tools already
// identify by it; it proves nothing about who made a text.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine::net {

using Md5Digest = std::array<std::uint8_t, 16>;

// The MD5 digest of the bytes.
Md5Digest Md5(std::string_view bytes);

// Two upper-case hexadecimal digits per byte, in order ("X2" per byte).
std::string HexUpper(std::span<const std::uint8_t> bytes);

}  // namespace engine::net
