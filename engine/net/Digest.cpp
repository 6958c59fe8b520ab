#include "engine/net/Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine::net {

Md5Digest Md5(std::string_view bytes) {
  Md5Digest out{};
  unsigned int size = 0;
  // EVP_Digest fails only when the provider has no MD5 at all (a FIPS-only build); that is a
  // broken installation, not a bad input.
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, EVP_md5(), nullptr) != 1 || size != out.size())
    throw std::runtime_error("MD5 is not available from OpenSSL");
  return out;
}

std::string HexUpper(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

}  // namespace engine::net
