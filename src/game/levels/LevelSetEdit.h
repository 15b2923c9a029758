// Changes to a whole level record that keep its numbering: removing a level
// (the levels after it move down, the additional levels that replayed it go
// with it) and what such a change would move, for the editor's confirmation.
#pragma once

#include <string>
#include <vector>

#include "game/LevelData.h"

namespace game::levels {

// What removing level n moves.
struct LevelRemoval {
  int level = 0;
  bool isAuthored = false;          // n has a layout of its own
  int replays = -1;                 // an additional n: the level it replays
  std::vector<int> lostAdditional;  // additional levels that replay n: they go too
  int firstMoved = 0;               // the levels from here to lastMoved move down
  int lastMoved = 0;                // (none when firstMoved > lastMoved)
  int levelCountAfter = 0;
};

// What removing level n would do; level 0 when n is no level of the record.
LevelRemoval PlanRemoval(const LevelData& data, int n);
// Removes level n as PlanRemoval says: every later level moves down over the
// gaps, additional levels follow the levels they replay, kind counts follow
// their levels. False (nothing changed) when n is no level of the record.
bool RemoveLevel(LevelData& data, int n);
// The confirmation's text: which level goes and what moves, in the
// interface language.
std::string DescribeRemoval(const LevelRemoval& removal);

}  // namespace game::levels
