// The short code of one deal: the level, the kind limit it was dealt with and
// the seed of its draws. The same code deals the same board again (--deal),
// so a player can retry a deal and a tester can report one. Written as the
// level in decimal, a dash and nine characters of Crockford's Base32
// ("37-5XK2P9QDH"); the last eight bits are a check that catches typing errors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct DealCode {
  int level = 1;
  int kindLimit = 6;  // m: dealt kinds are 1 .. m - 1
  uint32_t seed = 0;

  static constexpr int kMaxLevel = 65535;

  std::string ToText() const;
  // Reads a code as typed: case, a leading or trailing space, O for 0 and
  // I or L for 1 are forgiven. nullopt with the reason in why otherwise.
  static std::optional<DealCode> Parse(std::string_view text, std::string* why = nullptr);

  bool operator==(const DealCode&) const = default;
};

}  // namespace game
