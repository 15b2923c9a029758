// Reading a level file for the designer tools, in any of its three forms
// (encrypted text, plain JSON, BSON), and checking it: the level counts, a
// summary of tiles and layers, and every broken rule of a well-formed file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/LevelData.h"

namespace tools {

struct LoadedLevelFile {
  std::string format;  // "encrypted JSON", "JSON" or "BSON"
  game::LevelData data;
  // Why the game would load no level from this file in the place of a level
  // file (levels.dat, levelData.txt); empty for the encrypted form.
  std::string notALevelFile() const;
};

// Reads and decodes the file; nullopt with the reason in error.
std::optional<LoadedLevelFile> LoadLevelFile(const std::string& path, std::string& error);
// The same for a file content already in memory.
std::optional<LoadedLevelFile> DecodeLevelFile(const std::string& content, std::string& error);

struct Range {
  int min = 0, max = 0;
  double mean = 0;
  int count = 0;
  void Add(int v);
};

struct LevelReport {
  int authoredCnt = 0;
  int additionalCnt = 0;
  int levelCount = 0;                 // N
  Range tiles;                        // entries per authored layout
  Range layers;                       // distinct layers per authored layout
  Range kinds;                        // tileTypeMaxCnt values
  std::vector<std::string> problems;  // one line per broken rule, grouped by rule
};

// Checks every rule of a well-formed level file: layouts of a positive multiple
// of 3 entries; additional levels mapping to authored ones; level numbers
// exactly 1 to N; and per entry its syntax, a unique position, the grid bounds
// of its layer and a pile count equal to the tiles covering it.
LevelReport CheckLevels(const game::LevelData& data);
// The report as the tool prints it.
std::string FormatReport(const LevelReport& report);

}  // namespace tools
