// The file cipher of the game: the level data file, the save file and the save
// mirror are all kept in this encrypted text form. The key and the
// initialisation vector are build settings, handed over at start-up.
#pragma once

#include <string>
#include <string_view>

namespace game {

class Crypt {
 public:
  // Installs the build's key and initialisation vector (16 ASCII letters and
  // digits each); throws std::invalid_argument on any other form.
  static void SetKey(const std::string& key, const std::string& iv);
  // Forgets the key (until the next SetKey).
  static void ClearKey();
  static bool HasKey();
  // True for 16 ASCII letters and digits.
  static bool IsValidKeyText(const std::string& text);

  // The text's UTF-8 bytes, zero-filled to whole blocks, AES-128-CBC, Base64.
  // Throws engine::CipherError when no key is installed.
  static std::string Encrypt(const std::string& text);
  // The decrypted bytes including the zero fill. Throws engine::CipherError on
  // text that is not Base64, a decoded length that is not a multiple of 16, or
  // when no key is installed.
  static std::string Decrypt(const std::string& text);
  // Decrypt for the content of a stored file (save file, save mirror, level
  // file): whitespace around the Base64 text and line breaks within it, as a
  // text editor may leave them, are not part of it.
  static std::string DecryptFileText(std::string_view text);
};

}  // namespace game
