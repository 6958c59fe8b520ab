/*
 * Encrypts and decrypts byte strings with AES in ECB mode through OpenSSL's EVP interface. Both
 * public calls go through Run with a direction flag: it checks the key and text sizes, sets up a
 * context, feeds the whole text in one update and leaves the padding to the final step. A refusal
 * returns nothing and puts the reason in the caller's string, if one was passed.
 */
#include "engine/net/Aes.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace engine::net {

namespace {

constexpr std::size_t kBlock = 16;

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// The key length alone picks the variant; null marks an unsupported length, which IsAesKeySize
// relies on too.
const EVP_CIPHER* CipherFor(std::size_t keyBytes) {
  switch (keyBytes) {
    case 16: return EVP_aes_128_ecb();
    case 24: return EVP_aes_192_ecb();
    case 32: return EVP_aes_256_ecb();
    default: return nullptr;
  }
}

void SetError(std::string* error, const char* text) {
  if (error) *error = text;
}

std::optional<std::string> Run(bool encrypt, std::string_view key, std::string_view in, std::string* error) {
  const EVP_CIPHER* cipher = CipherFor(key.size());
  if (!cipher) {
    SetError(error, "the AES key must be 16, 24 or 32 bytes");
    return std::nullopt;
  }
  // EVP takes an int length and padding can add a whole block, so the margin keeps n + tail within
  // int.
  if (in.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - kBlock) {
    SetError(error, "the text is too large");
    return std::nullopt;
  }
  // Padding adds 1 to 16 bytes, so even an empty text encrypts to one block and no valid cipher
  // text is empty.
  if (!encrypt && (in.empty() || in.size() % kBlock != 0)) {
    SetError(error, "the cipher text is not a whole number of blocks");
    return std::nullopt;
  }
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                                encrypt ? 1 : 0) != 1) {
    ERR_clear_error();
    SetError(error, "OpenSSL could not set up AES");
    return std::nullopt;
  }
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
  std::string out(in.size() + kBlock, '\0');
  int n = 0;
  int tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), o + n, &tail) != 1) {
    // A failed padding check leaves a note in the thread's OpenSSL error queue; it is answered
    // here and must not show up as the cause of some later, unrelated TLS failure.
    ERR_clear_error();
    SetError(error, encrypt ? "OpenSSL could not encrypt" : "the padding is wrong (a wrong key or a damaged text)");
    return std::nullopt;
  }
  // Cut to the bytes really written: 5 plain bytes get a 21-byte buffer, update writes 0, final
  // writes 16, and 16 remain.
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

}  // namespace

bool IsAesKeySize(std::size_t bytes) { return CipherFor(bytes) != nullptr; }

std::optional<std::string> AesEcbEncrypt(std::string_view key, std::string_view plain, std::string* error) {
  return Run(true, key, plain, error);
}

std::optional<std::string> AesEcbDecrypt(std::string_view key, std::string_view cipher, std::string* error) {
  return Run(false, key, cipher, error);
}

}  // namespace engine::net
