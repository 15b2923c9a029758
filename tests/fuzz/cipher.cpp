// The cipher's decrypt, strict and as the file reader uses it, on any text;
// and the input as bytes through Base64 and the cipher and back.
#include "engine/storage/Cipher.h"

#include <algorithm>
#include <string>

#include "FuzzCheck.h"
#include "game/Cript.h"

namespace {

constexpr const char* kKey = "FuzzKey000000000";
constexpr const char* kIv = "FuzzIv0000000000";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const engine::Cipher cipher(kKey, kIv);
  static const bool keyed = (game::Crypt::SetKey(kKey, kIv), true);
  (void)keyed;
  const std::string_view text = fuzz::Text(data, size);

  try {
    const std::string plain = cipher.Decrypt(text);
    FUZZ_CHECK(plain.size() % engine::Cipher::kBlockSize == 0);
    FUZZ_CHECK(cipher.EncryptBlocks(plain) == engine::Base64Decode(text));
    // The file reader takes every text the strict reader takes, to the same bytes.
    FUZZ_CHECK(game::Crypt::DecryptFileText(text) == plain);
  } catch (const engine::CipherError&) {
  }
  try {
    const std::string plain = game::Crypt::DecryptFileText(text);
    FUZZ_CHECK(plain.size() % engine::Cipher::kBlockSize == 0);
  } catch (const engine::CipherError&) {
  }

  const std::string base64 = engine::Base64Encode(text);
  FUZZ_CHECK(base64.size() % 4 == 0);
  FUZZ_CHECK(engine::Base64Decode(base64) == text);
  // Encrypting zero-fills to whole blocks; decrypting keeps the fill.
  const std::string back = cipher.Decrypt(cipher.Encrypt(text));
  FUZZ_CHECK(back.size() % engine::Cipher::kBlockSize == 0);
  FUZZ_CHECK(back.size() >= text.size() && back.size() < text.size() + engine::Cipher::kBlockSize);
  FUZZ_CHECK(back.compare(0, text.size(), text) == 0);
  FUZZ_CHECK(std::all_of(back.begin() + static_cast<std::ptrdiff_t>(text.size()), back.end(),
                         [](char c) { return c == '\0'; }));
  return 0;
}
