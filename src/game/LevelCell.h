// One cell of the level select screen: the level it stands for, whether that
// level was locked when the cell was last set, and the parts that show it
// (number, earned and empty stars, lock). It sits on the child "bg" of a copy
// of Res::levelCellPrefabs; pressing it calls GamePlay::LevelBtnClick with it.
#pragma once

#include <array>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace game {

class LevelCell : public engine::ComponentOf<LevelCell> {
 public:
  // Children of the object that carries the cell, found by these names when
  // the cell enters the scene (a copy's links must point into the copy).
  static constexpr const char* kLvTxName = "lvTx";
  static constexpr const char* kStarContainerName = "starContainer";
  static constexpr const char* kLockName = "lockSp";
  static constexpr const char* kLockNumName = "lockNumTx";  // the small number under a lock
  static constexpr const char* kCurrentName = "current";    // marks the level Play continues at
  static constexpr const char* kStarNames[3] = {"star0", "star1", "star2"};
  static constexpr const char* kStarBGNames[3] = {"starBG0", "starBG1", "starBG2"};

  engine::Text* lvTx = nullptr;
  std::array<engine::GameObject*, 3> starArr{};
  std::array<engine::GameObject*, 3> starBGArr{};
  engine::Image* bgImg = nullptr;
  engine::GameObject* starContainer = nullptr;
  engine::GameObject* lockSp = nullptr;
  engine::Text* lockNumTx = nullptr;
  engine::GameObject* currentMark = nullptr;
  int levelNum = 1;
  bool isLock = false;

  void Awake() override;
  // Sets the cell for a level: a locked one shows its lock with the level's
  // number small under it (the keys pass it by, KeyboardPlay); an open one
  // its number and the stars of its record. Returns the stars it shows.
  int SetLevelNum(int lvNum);
  // Shows or hides the mark of the level Play continues at; the marked cell
  // is the keyboard's first stop on the map.
  void SetCurrent(bool isCurrent);
  // Stars shown now (earned ones switched on).
  int ShownStarCnt() const;
};

}  // namespace game
