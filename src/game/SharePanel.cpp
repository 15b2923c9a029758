#include "game/SharePanel.h"

#include "game/GamePlay.h"
#include "game/Helper.h"

namespace game {

void SharePanel::NoBtnClick() {
  if (Helper::GP && owner()) Helper::GP->ClosePanel(owner());
}

}  // namespace game
