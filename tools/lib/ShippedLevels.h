// The level record the game ships (resources/levels/levels.dat): the authored
// levels 1 to 1455 from the level generator, then the additional levels 1456
// to 2888 from the game's own additional-level generator on a fixed seed,
// with a kind base of their own for the additional peaks.
// `stackmatch-tool levels generate` writes it; a test holds the committed
// file to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/LevelData.h"

namespace tools {

// Seeds the game's shared random generator for the additional levels.
constexpr std::uint64_t kAdditionalLevelSeed = 2888;
// The kind base of an additional level on a ninth place (the others deal the default 12).
constexpr int kAdditionalPeakKindBase = 13;

// Builds the whole record. The game's generator saves its working level file
// as it goes; that file lands in a temporary folder that is removed again.
// nullopt, with the reason, when that folder cannot be made.
std::optional<game::LevelData> BuildShippedLevelData(std::string* error = nullptr);

// The record as the shipped file holds it: compact JSON, encrypted, one line
// of Base64 (needs the cipher key installed).
std::string EncodeShippedLevelData(const game::LevelData& data);

}  // namespace tools
