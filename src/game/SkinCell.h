// One cell of the skins panel: the skin it stands for, whether that skin was
// locked when the cell was last filled, and its parts (the skin's icon, the
// lock mark and the text naming the unlock level). Pressing it calls
// SkinsPanel::CellBtnClick with it.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace game {

class SkinCell : public engine::ComponentOf<SkinCell> {
 public:
  int index = 0;
  int unlockLv = 0;
  bool isLock = false;
  engine::Image* skinIcon = nullptr;
  engine::GameObject* lockIcon = nullptr;
  engine::Text* unlockTx = nullptr;

  static constexpr engine::Color kLockedTint{0.6f, 0.6f, 0.6f, 1};

  // Fills the cell for skin cellIndex as seen with lastLv as the last unlocked level.
  void Setup(int lastLv, int cellIndex);
};

}  // namespace game
