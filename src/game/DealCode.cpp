/*
 * Turns a deal into a short text and back. ToText packs kind limit, seed and check byte into 45
 * bits and writes them five at a time after the level; Parse reverses this and returns a deal only
 * when form, level, check byte and kind limit all pass. Both use the same Check, so a change to
 * its mixing makes codes already handed out fail.
 */
#include "game/DealCode.h"

#include <cctype>
#include <charconv>

#include "game/PlayRules.h"

namespace game {

namespace {

// A character's place is its value: '0' is 0, 'A' is 10, 'Z' is 31. I, L, O and U are left out.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kCodeChars = 9;  // 45 bits: 5 kind limit, 32 seed, 8 check

// Eight bits of FNV-1a over the three fields: a mistyped character changes
// them in all but one case of 256.
uint8_t Check(int level, int kindLimit, uint32_t seed) {
  uint32_t h = 2166136261u;
  auto mix = [&h](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      // Low byte first, by shifts, so the machine's byte order does not matter: level 300 mixes
      // 0x2C, then 0x01.
      h ^= (v >> (8 * i)) & 0xffu;
      h *= 16777619u;
    }
  };
  // Two bytes are enough for levels up to kMaxLevel.
  mix(static_cast<uint32_t>(level), 2);
  mix(static_cast<uint32_t>(kindLimit), 1);
  mix(seed, 4);
  return static_cast<uint8_t>(h ^ (h >> 8) ^ (h >> 16) ^ (h >> 24));
}

int CharValue(char c) {
  // toupper is undefined for negative values, hence the unsigned char.
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c == 'O') c = '0';
  if (c == 'I' || c == 'L') c = '1';
  const size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string DealCode::ToText() const {
  // The kind limit fills the top five bits and so becomes the first character: 6 gives '6', 21
  // gives 'N'.
  uint64_t bits = (static_cast<uint64_t>(kindLimit & 0x1f) << 40) |
                  (static_cast<uint64_t>(seed) << 8) | Check(level, kindLimit, seed);
  std::string tail(kCodeChars, '0');
  // Filled from the end, lowest five bits first; leading zeros stay as '0', so the length is
  // fixed.
  for (int i = kCodeChars - 1; i >= 0; --i, bits >>= 5) tail[i] = kAlphabet[bits & 0x1f];
  return std::to_string(level) + "-" + tail;
}

std::optional<DealCode> DealCode::Parse(std::string_view text, std::string* why) {
  auto fail = [why](const char* reason) -> std::optional<DealCode> {
    if (why) *why = reason;
    return std::nullopt;
  };
  text = Trim(text);
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos || dash == 0)
    return fail("is not a level, a dash and nine letters or digits");
  int level = 0;
  const std::string_view lv = text.substr(0, dash);
  // from_chars stops at the first character that is no digit, so "37a" leaves p short of the end;
  // a number too big for int sets ec.
  if (auto [p, ec] = std::from_chars(lv.data(), lv.data() + lv.size(), level);
      ec != std::errc() || p != lv.data() + lv.size())
    return fail("does not start with a level number");
  if (level < 1 || level > kMaxLevel) return fail("names no level (levels count from 1)");
  const std::string_view tail = text.substr(dash + 1);
  if (tail.size() != kCodeChars) return fail("needs exactly nine letters or digits after the dash");
  uint64_t bits = 0;
  for (char c : tail) {
    const int v = CharValue(c);
    if (v < 0) return fail("holds a character that no deal code uses");
    bits = (bits << 5) | static_cast<uint64_t>(v);
  }
  DealCode code;
  code.level = level;
  code.kindLimit = static_cast<int>((bits >> 40) & 0x1f);
  code.seed = static_cast<uint32_t>(bits >> 8);
  if (static_cast<uint8_t>(bits & 0xff) != Check(code.level, code.kindLimit, code.seed))
    return fail("does not check out (a character is mistyped)");
  // Tested after the check byte, so a typing error is normally reported as one and not as an odd
  // kind count.
  if (code.kindLimit < PlayRules::kMinKindLimit || code.kindLimit > PlayRules::kMaxKindCount)
    return fail("holds a kind count that no deal has");
  return code;
}

}  // namespace game
