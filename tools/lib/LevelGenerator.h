// Authors the shipped level set: the layouts of levels 1 to 1455 and their
// kind bases. Layouts are mirror-symmetric silhouettes stacked in layers that
// echo the layer below, sized by a difficulty plan that rises with the level
// number in blocks of ten (a hard peak on the ninth level of each block, a
// breather on the tenth). Levels 1 and 2 are hand-made around their tutorials.
// Fully deterministic: one fixed seed and our own random source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/LevelData.h"

namespace tools {

// What the difficulty curve asks of one level.
struct LevelPlan {
  enum class Beat { normal, peak, breather };
  int tiles = 0;     // wanted tile count (the layout lands near it)
  int layers = 0;    // wanted layer count
  int kindBase = 0;  // the tileTypeMaxCnt entry
  Beat beat = Beat::normal;
};

struct GeneratedLevel {
  int level = 0;
  std::string shape;  // family/variant of the silhouette, e.g. "letter/H"
  LevelPlan plan;
  std::vector<std::string> tileData;  // "layer,column,row,pileCnt"
};

class LevelGenerator {
 public:
  static constexpr int kAuthoredLevelCount = 1455;
  static constexpr std::uint32_t kSeed = 20240611u;
  static constexpr int kRhythm = 10;  // a block of levels: ramp, peak, breather

  explicit LevelGenerator(std::uint32_t seed = kSeed) : seed_(seed) {}

  // The difficulty plan of a level (independent of the seed).
  static LevelPlan PlanFor(int level);
  // The hand-made layouts of the tutorial levels 1 and 2 (empty otherwise).
  static std::vector<std::string> TutorialLayout(int level);

  // Levels 1..count in order; each level's silhouette is chosen knowing the
  // ones before it (no two neighbours alike).
  std::vector<GeneratedLevel> GenerateLevels(int count = kAuthoredLevelCount) const;
  // tileData and tileTypeMaxCnt of levels 1..count; no additional levels.
  game::LevelData GenerateLevelData(int count = kAuthoredLevelCount) const;

 private:
  std::uint32_t seed_;
};

}  // namespace tools
