// How hard each level of a level record plays: every level dealt many times
// at base streaks (no boosters, no second chance) and played by each player
// strength, on all cores. Feeds `stackmatch-tool levels difficulty` (table,
// CSV, chart) and the curve rules that `levels check` holds the shipped set to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/LevelData.h"
#include "game/levels/LevelPlayer.h"

namespace tools {

struct StrengthFigures {
  int plays = 0;
  int wins = 0;
  int earlyLosses = 0;         // lost with more than half of the board's tiles still on it
  long boardLeftAtLosses = 0;  // board tiles left, summed over the losses

  double WinRate() const { return plays ? static_cast<double>(wins) / plays : 0; }
  // Average tiles left on the board at a loss (0 without losses).
  double BoardLeftAtLoss() const {
    return plays > wins ? static_cast<double>(boardLeftAtLosses) / (plays - wins) : 0;
  }
  double EarlyLossShare() const { return plays ? static_cast<double>(earlyLosses) / plays : 0; }
};

struct LevelFigures {
  int level = 0;
  int layoutLevel = 0;  // the authored level it plays (itself when authored)
  int tiles = 0;
  int kindLimit = 0;  // kinds 1 .. kindLimit - 1 are dealt
  StrengthFigures greedy, lookahead;
  // The exact solver on the same deals (boards of up to 64 tiles, when asked for).
  int solved = 0;       // deals it decided
  int winnable = 0;     // of them, the ones some order of picks wins
  int undecided = 0;    // deals it gave up on
  std::string problem;  // why the level could not be played (figures empty)
};

struct DifficultyOptions {
  int plays = 20;              // deals per level; both strengths play the same deals
  int lookaheadPlays = -1;     // the look-ahead player's share of them (-1: all)
  int threads = 0;             // 0: every core
  std::uint64_t seed = 18181;  // the run's seed: same seed, same figures on any thread count
  int firstLevel = 1;
  int lastLevel = 0;        // 0: the level count N
  std::vector<int> levels;  // when not empty: these levels instead of the range
  bool exact = false;       // also solve each deal exactly where the board is small enough
};

// Figures of levels firstLevel..lastLevel (or of `levels`), in that order.
std::vector<LevelFigures> MeasureDifficulty(const game::LevelData& data,
                                            const DifficultyOptions& options);

// The figures as CSV, one header line and one line per level.
std::string DifficultyCsv(const std::vector<LevelFigures>& figures);
// A short text summary: overall rates and the means of each block of a hundred levels.
std::string DifficultySummary(const std::vector<LevelFigures>& figures);

// Draws the win rates against the level number into a PNG with gnuplot;
// false with the reason when gnuplot cannot be run or fails.
bool PlotDifficulty(const std::vector<LevelFigures>& figures, const std::string& pngPath,
                    std::string* error);

}  // namespace tools
