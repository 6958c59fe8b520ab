#pragma once
// AES through OpenSSL, in the one mode stored files of the game already use: ECB with PKCS#7
// padding. ECB hides nothing of a text's structure (equal blocks give equal cipher blocks) and
// carries no integrity check, so this keeps casual readers out of a file and no more. New
// formats that need secrecy must not build on it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

// True for a key of 16, 24 or 32 bytes (AES-128, -192 or -256).
bool IsAesKeySize(std::size_t bytes);

// The cipher bytes of `plain`, padded to whole 16-byte blocks (an empty text gives one block).
// Nothing, with the reason in `error`, when the key has the wrong size.
std::optional<std::string> AesEcbEncrypt(std::string_view key, std::string_view plain, std::string* error = nullptr);

// The plain bytes, or nothing, with the reason in `error`, when the key has the wrong size, the
// cipher is not whole blocks, or the padding does not check out. A wrong key fails the padding
// check almost always; only a check of the text itself (valid UTF-8, say) can catch the rest.
std::optional<std::string> AesEcbDecrypt(std::string_view key, std::string_view cipher, std::string* error = nullptr);

}  // namespace engine::net
