/*
 * Encrypts and decrypts with AES-128-CBC through OpenSSL and writes bytes as Base64 text. The
 * public methods that encrypt or decrypt end up in RunAes, which has one body for the browser and
 * one for other builds; both take the buffer by value, overwrite it in place and hand it back at
 * the same length. Encrypt fills, encrypts, then encodes, and Decrypt goes the opposite way. Each
 * call starts again from the stored vector, so equal input gives equal output.
 */
#include "engine/storage/Cipher.h"

#ifdef __EMSCRIPTEN__
// The browser build calls libcrypto's AES block functions directly: the EVP
// cipher fetch links in the whole default provider (every algorithm it
// offers), over half a megabyte of the gzipped page for the one cipher we use.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/aes.h>
#endif
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace {

void CheckBlocks(std::string_view in) {
  if (in.size() % Cipher::kBlockSize != 0)
    throw CipherError("cipher input of " + std::to_string(in.size()) +
                      " bytes is not a multiple of 16");
}

#ifdef __EMSCRIPTEN__

// One pass of AES-128-CBC without padding, in place.
std::string RunAes(bool encrypt, const std::string& key, const std::string& iv, std::string buf) {
  CheckBlocks(buf);
  if (buf.empty()) return {};
  AES_KEY schedule;
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  if ((encrypt ? AES_set_encrypt_key(k, 128, &schedule) : AES_set_decrypt_key(k, 128, &schedule)) !=
      0)
    throw CipherError("cannot set up AES-128-CBC");
  unsigned char chain[Cipher::kBlockSize];
  // AES_cbc_encrypt overwrites the vector it is given as it chains blocks, so it gets a copy. The
  // copy fits because the constructor admits only 16 bytes.
  std::copy(iv.begin(), iv.end(), chain);
  auto* o = reinterpret_cast<unsigned char*>(buf.data());
  AES_cbc_encrypt(o, o, buf.size(), &schedule, chain, encrypt ? AES_ENCRYPT : AES_DECRYPT);
  return buf;
}

#else

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// One pass of AES-128-CBC without padding, in place; each call has its own context.
std::string RunAes(bool encrypt, const std::string& key, const std::string& iv, std::string buf) {
  const std::string_view in = buf;
  CheckBlocks(in);
  if (in.empty()) return {};
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CipherError("cannot create a cipher context");
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
  // EVP pads by default: encrypting 16 bytes would give 32, and decrypting would reject blocks
  // without valid padding. Turning it off keeps output and input the same length.
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
    throw CipherError("cannot set up AES-128-CBC");
  int len = 0;
  int tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(buf.data());
  if (EVP_CipherUpdate(ctx.get(), o, &len, o, static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), o + len, &tail) != 1 ||
      static_cast<size_t>(len) + static_cast<size_t>(tail) != buf.size())
    throw CipherError("AES-128-CBC failed");
  return buf;
}

#endif

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
  // appends: 16 bytes need 4 * 6 + 1 = 25. The returned count, 24, leaves the NUL out, and the
  // resize drops it.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

Cipher::Cipher(std::string key, std::string iv) : key_(std::move(key)), iv_(std::move(iv)) {
  // RunAes reads both strings through raw pointers without a length, so this check is what keeps
  // those reads in bounds.
  if (key_.size() != kBlockSize || iv_.size() != kBlockSize)
    throw CipherError("the cipher key and initialisation vector must be 16 bytes each");
}

std::string Cipher::EncryptBlocks(std::string_view bytes) const {
  return RunAes(true, key_, iv_, std::string(bytes));
}

std::string Cipher::DecryptBlocks(std::string_view bytes) const {
  return RunAes(false, key_, iv_, std::string(bytes));
}

std::string Cipher::Encrypt(std::string_view text) const {
  std::string filled(text);
  // Rounds up to whole blocks: 17 bytes become 32, while 16 and 0 stay as they are.
  filled.resize((filled.size() + kBlockSize - 1) / kBlockSize * kBlockSize, '\0');
  return Base64Encode(RunAes(true, key_, iv_, std::move(filled)));
}

std::string Cipher::Decrypt(std::string_view text) const {
  std::string bytes = Base64Decode(text);
  if (bytes.size() % kBlockSize != 0)
    throw CipherError("encrypted text decodes to " + std::to_string(bytes.size()) +
                      " bytes, not a multiple of 16");
  // Moving the string keeps the spare capacity Base64Decode left behind the text; a copy could
  // lose it.
  return RunAes(false, key_, iv_, std::move(bytes));
}

}  // namespace engine
