#include "engine/storage/Cipher.h"

#include <openssl/evp.h>

#include <memory>

namespace engine {

namespace {

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

bool IsBase64Char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// One pass of AES-128-CBC without padding; each call has its own context.
std::string RunAes(bool encrypt, const std::string& key, const std::string& iv,
                   std::string_view in) {
  if (in.size() % Cipher::kBlockSize != 0)
    throw CipherError("cipher input of " + std::to_string(in.size()) +
                      " bytes is not a multiple of 16");
  if (in.empty()) return {};
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CipherError("cannot create a cipher context");
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
    throw CipherError("cannot set up AES-128-CBC");
  std::string out(in.size(), '\0');
  int len = 0;
  int tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), o + len, &tail) != 1)
    throw CipherError("AES-128-CBC failed");
  out.resize(static_cast<size_t>(len + tail));
  return out;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0)
    throw CipherError("not Base64: length " + std::to_string(text.size()) +
                      " is not a multiple of 4");
  size_t fill = 0;
  while (fill < 2 && fill < text.size() && text[text.size() - 1 - fill] == '=') ++fill;
  for (size_t i = 0; i + fill < text.size(); ++i)
    if (!IsBase64Char(static_cast<unsigned char>(text[i])))
      throw CipherError("not Base64: unexpected character at offset " + std::to_string(i));
  if (text.empty()) return {};
  std::string out(3 * (text.size() / 4), '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0 || static_cast<size_t>(n) != out.size()) throw CipherError("not Base64");
  // EVP_DecodeBlock counts the "=" fill as decoded zero bytes.
  out.resize(out.size() - fill);
  return out;
}

Cipher::Cipher(std::string key, std::string iv) : key_(std::move(key)), iv_(std::move(iv)) {
  if (key_.size() != kBlockSize || iv_.size() != kBlockSize)
    throw CipherError("the cipher key and initialisation vector must be 16 bytes each");
}

std::string Cipher::EncryptBlocks(std::string_view bytes) const {
  return RunAes(true, key_, iv_, bytes);
}

std::string Cipher::DecryptBlocks(std::string_view bytes) const {
  return RunAes(false, key_, iv_, bytes);
}

std::string Cipher::Encrypt(std::string_view text) const {
  std::string filled(text);
  filled.resize((filled.size() + kBlockSize - 1) / kBlockSize * kBlockSize, '\0');
  return Base64Encode(EncryptBlocks(filled));
}

std::string Cipher::Decrypt(std::string_view text) const {
  const std::string bytes = Base64Decode(text);
  if (bytes.size() % kBlockSize != 0)
    throw CipherError("encrypted text decodes to " + std::to_string(bytes.size()) +
                      " bytes, not a multiple of 16");
  return DecryptBlocks(bytes);
}

}  // namespace engine
