// One cell of the level select screen: the level it stands for and whether
// that level was locked when the cell was last set. Pressing it calls
// GamePlay::LevelBtnClick with the cell.
#pragma once

#include "engine/Object.h"

namespace game {

class LevelCell : public engine::ComponentOf<LevelCell> {
 public:
  int levelNum = 1;
  bool isLock = false;
};

}  // namespace game
