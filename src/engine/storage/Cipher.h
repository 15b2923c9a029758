// The engine's cipher for stored text: AES-128-CBC over zero-filled bytes,
// carried as one line of standard Base64. The game's Crypt wraps one of these
// with the build's key and initialisation vector.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A text that cannot be decoded or decrypted, or a cipher used without a key.
class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Standard Base64 (RFC 4648 alphabet, "=" fill, no line breaks).
std::string Base64Encode(std::string_view bytes);
// Strict decoding: only the alphabet, a length that is a multiple of 4 and at
// most two "=" at the end. Throws CipherError otherwise. The result keeps
// kDecodeSlack bytes of capacity past its end, so a reader that needs padding
// (simdjson) can read the decrypted text in place.
std::string Base64Decode(std::string_view text);
inline constexpr size_t kDecodeSlack = 64;

class Cipher {
 public:
  // key and iv: exactly 16 bytes each; throws CipherError otherwise.
  Cipher(std::string key, std::string iv);

  // Zero-fills the bytes to a multiple of 16 (nothing added when already one),
  // encrypts them and returns the Base64 text. The empty text stays empty.
  std::string Encrypt(std::string_view text) const;
  // Decodes and decrypts; the zero fill is kept. Throws CipherError on text
  // that is not Base64 or whose decoded length is not a multiple of 16.
  std::string Decrypt(std::string_view text) const;

  // Raw AES-128-CBC without padding; the length must be a multiple of 16.
  std::string EncryptBlocks(std::string_view bytes) const;
  std::string DecryptBlocks(std::string_view bytes) const;

  static constexpr size_t kBlockSize = 16;

 private:
  std::string key_;
  std::string iv_;
};

}  // namespace engine
