// Checks of level layouts and of a whole level set, for the level editor's
// live line, the authoring tool and the tests. Every message names the level and the rule it
// breaks, e.g. "level 17: pile count: tile 2,3,4 has 1, the layer above covers it with 2".
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/LevelData.h"
#include "game/levels/LevelLayout.h"

namespace game::levels {

// A layout's breaks of the rules every well-formed level file keeps, found
// once for each report that words them. `layout` holds the well-formed
// entries, the first at each key, in entry order; the faults follow that order.
struct LayoutFaults {
  struct WrongPile {
    LayoutTile tile;
    int cover = 0;  // tiles of the layer above that overlap it
  };
  std::vector<std::string> malformed;   // entries that are not four integers
  std::vector<LayoutTile> duplicates;   // a second tile at a key already taken
  std::vector<LayoutTile> outsideGrid;  // below layer 0, or outside its layer's grid
  std::vector<WrongPile> wrongPiles;    // a pile count other than the tiles covering it
  Layout layout;
};
LayoutFaults FindLayoutFaults(int level, const std::vector<std::string>& entries);

// One broken rule: its name ("pile count"; empty for kFurtherProblems) and
// what breaks it, a format whose {0}, {1}, ... are the arguments. The
// names and formats are the level editor's localization terms; a detail
// that counts something takes the plural form its counted argument needs.
struct RuleBreak {
  std::string rule;
  std::string detail;
  std::vector<std::string> args;
  int counted = -1;  // the argument holding the count, -1 for none
};
inline constexpr const char* kFurtherProblems = "further problems not listed";

// Whether a layout of that many entries can be dealt: a positive multiple of 3.
bool IsDealableCount(size_t entries);
// The additional levels whose level to play has no layout: (level, level it plays).
std::vector<std::pair<int, int>> AdditionalWithoutLayout(const game::LevelData& data);

// The rules every layout keeps: a positive multiple of three entries of four
// integers, unique keys, cells inside the grid for their layer's kind, exact
// pile counts, every upper tile resting on the layer below (at least half of
// it over tiles), at least three free tiles on the top layer, and on levels 1
// and 2 the tutorial's tiles present and free when they are pointed at.
std::vector<std::string> CheckLayout(int level, const std::vector<std::string>& entries);

// Plays the tutorial taps of level 1 or 2 on the layout, with the board's
// cover rule: each pointed tile must be on the board and uncovered, and
// taking it uncovers the tiles below it. Nothing for other levels.
std::vector<std::string> CheckTutorial(const Layout& layout);

// The tutorial's taps on level 1 or 2 as tile keys, in order, as the dealer
// would collect them from these entries; empty for other levels.
std::vector<std::string> TutorialTaps(int level, const std::vector<std::string>& entries);

// Level n of a record with these entries as its layout: its layout rules and
// the set's design rules for one level (mirror-symmetric layers, 2 to 8
// layers, not the silhouette of level n - 1, the first levels small, a kind
// base). The level editor asks it about the board it shows.
std::vector<std::string> CheckLevel(const game::LevelData& data, int n,
                                    const std::vector<std::string>& entries);
// The same findings as CheckLayout and CheckLevel, as rule breaks.
std::vector<RuleBreak> LayoutBreaks(int level, const std::vector<std::string>& entries);
std::vector<RuleBreak> LevelBreaks(const game::LevelData& data, int n,
                                   const std::vector<std::string>& entries);
// The level editor's verdict on a board: CheckLevel's findings (CheckLayout's
// without a record), each as "rule: detail" in the interface language.
std::vector<std::string> LocalizedChecks(const game::LevelData* data, int n,
                                         const std::vector<std::string>& entries);

// A whole level record: the file's invariants (levels 1 to N across both
// maps, additional levels pointing at authored ones), every authored layout,
// and the set's design rules (mirror-symmetric layers, 2 to 8 layers, no two
// neighbours with the same silhouette, a small first block, a kind base for
// every authored level, each breather easier than the peak before it).
std::vector<std::string> CheckLevelSet(const game::LevelData& data);

// Figures of a level set for designers.
struct LevelSetSummary {
  struct Level {
    int level = 0;
    int tiles = 0;
    int layers = 0;
    int kindBase = 0;
    int silhouette = -1;  // index of its distinct silhouette, in order of first use
  };
  int authored = 0;
  int additional = 0;
  int levelCount = 0;
  int distinctSilhouettes = 0;
  std::vector<Level> levels;     // the authored levels, in order
  std::map<int, int> kindBases;  // kind base -> number of levels (authored and additional entries)
};
LevelSetSummary SummarizeLevelSet(const game::LevelData& data);

}  // namespace game::levels
