#include "game/Cript.h"

#include <memory>
#include <stdexcept>

#include "engine/storage/Cipher.h"

namespace game {

namespace {
std::unique_ptr<engine::Cipher>& Installed() {
  static std::unique_ptr<engine::Cipher> cipher;
  return cipher;
}

const engine::Cipher& Need() {
  if (!Installed()) throw engine::CipherError("no cipher key is set (see resources/settings.json)");
  return *Installed();
}
}  // namespace

bool Crypt::IsValidKeyText(const std::string& text) {
  if (text.size() != engine::Cipher::kBlockSize) return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

void Crypt::SetKey(const std::string& key, const std::string& iv) {
  if (!IsValidKeyText(key) || !IsValidKeyText(iv))
    throw std::invalid_argument(
        "the cipher key and initialisation vector must be 16 ASCII letters and digits each");
  Installed() = std::make_unique<engine::Cipher>(key, iv);
}

void Crypt::ClearKey() {
  Installed().reset();
}

bool Crypt::HasKey() {
  return Installed() != nullptr;
}

std::string Crypt::Encrypt(const std::string& text) {
  return Need().Encrypt(text);
}

std::string Crypt::Decrypt(const std::string& text) {
  return Need().Decrypt(text);
}

}  // namespace game
