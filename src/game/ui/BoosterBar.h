// The booster bar of the play screen: the count badge of each booster
// button, which shows the stock, or when it is empty the "freeTx" mark (a
// free one for a video is on offer) or the "plus" mark. GameUI is built on
// it, so its names are GameUI's; the play screen's builder fills in the labels.
#pragma once

#include <array>

#include "engine/ui/Widgets.h"
#include "game/PropType.h"

namespace game {

class BoosterBar {
 public:
  // The booster count labels by type; each label's parent is its button's
  // badge, which also holds the "plus" and "freeTx" marks.
  std::array<engine::Text*, PropType::Count> propNumTxArr{};

  // Refreshes the count badge of every booster type, in type order.
  void RefreshPropBtnLabel();
  // Refreshes one booster badge: the stock, or "freeTx" / "plus" when it is empty.
  void SetPropTx(int propType);
};

}  // namespace game
