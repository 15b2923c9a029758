/*
 * Keeps one cipher for the whole process and passes all encryption and decryption through it.
 * SetKey has to come first, since Need throws while no cipher is installed. DecryptFileText tidies
 * stored text before decrypting, while Decrypt hands its text on as it is.
 */
#include "game/Cript.h"

#include <memory>
#include <stdexcept>

#include "engine/storage/Cipher.h"

namespace game {

namespace {
std::unique_ptr<engine::Cipher>& Installed() {
  // Built on first use, so it is ready even for a call made during static initialisation.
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
  // Compared by ranges, so the locale has no say, as it could have with isalnum.
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

void Crypt::SetKey(const std::string& key, const std::string& iv) {
  // Both texts are tested before anything is replaced, so a refused key leaves the earlier cipher
  // installed.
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

std::string Crypt::DecryptFileText(std::string_view text) {
  const auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // Line breaks are dropped; the shipped file has none, so it is not copied.
  if (text.find('\n') == std::string_view::npos && text.find('\r') == std::string_view::npos)
    return Need().Decrypt(text);
  std::string base64;
  base64.reserve(text.size());
  // Only the two line-break characters go: a space or tab inside the text stays and reaches the
  // cipher.
  for (char c : text)
    if (c != '\n' && c != '\r') base64 += c;
  return Need().Decrypt(base64);
}

}  // namespace game
