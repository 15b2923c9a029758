// The difficulty curve the shipped level set is designed to (docs/levels.md):
// what the measured win rates of the in-process players must show, and the
// check that `levels check` and `levels generate` run on a whole level set.
#pragma once

#include <string>
#include <vector>

#include "LevelDifficulty.h"
#include "game/LevelData.h"

namespace tools {

struct CurveRules {
  int firstBlock = 10;           // levels 1..firstBlock: the gentle start
  double firstBlockMean = 0.95;  // their mean greedy win rate at least
  double firstBlockEach = 0.85;  // and each of them at least
  double lookaheadFloor = 0.20;  // no level below this for the look-ahead player
  double peakDip = 0.05;         // per hundred: the ninths this far below places 1-8
  double breatherLift = 0.05;    // and the tenths this far above them
  double riseAllowed = 0.10;     // a hundred may lie this far above the one before
  double dropAllowed = 0.15;     // and this far below it
  double overallDecline = 0.30;  // the last hundred this far below the first (large sets)
  int additionalGroup = 50;      // additional levels are compared in groups this large
  int additionalGroupMin = 10;   // smaller groups are too few to compare
};

// The rules applied to measured figures (levels in order, as MeasureDifficulty
// gives them). One message per broken rule, each naming the levels and the
// rule, e.g. "levels 101-200: rhythm: ...".
std::vector<std::string> CheckCurveFigures(const game::LevelData& data,
                                           const std::vector<LevelFigures>& figures,
                                           const CurveRules& rules = {});

// Measures the set the way the check does (fixed seed, so the result is the
// same on every run and machine; more deals where a level is near a limit)
// and applies the rules. `threads` 0 means every core.
std::vector<std::string> CheckDifficultyCurve(const game::LevelData& data, int threads = 0);
// The figures CheckDifficultyCurve judges.
std::vector<LevelFigures> MeasureForCurveCheck(const game::LevelData& data, int threads = 0);

}  // namespace tools
