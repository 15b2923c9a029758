#include "game/NewSkinPanel.h"

namespace game {

void NewSkinPanel::CloseBtnClick() {
  if (!closeAct) return;
  auto act = std::move(closeAct);
  closeAct = nullptr;
  act();
}

}  // namespace game
