// The booster panel: brought down by a booster button with an empty stock, it
// shows the booster's title and, once per booster and level, a free row that
// grants one unit for a rewarded video. GamePlay fills it and closes it.
#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "game/play/PlayLinks.h"

namespace game {

class BoosterShop : public engine::ComponentOf<BoosterShop> {
 public:
  // Wired by its builder: the root (the grants, the record) and the play controller.
  PlayLinks links;
  int propType = 0;                      // the booster type the panel shows
  engine::Text* tileTx = nullptr;        // the title: the booster's title term
  engine::GameObject* adCell = nullptr;  // the free row
  // Shown in the free row's place once the level's free offer is taken: what
  // the player can do instead.
  engine::GameObject* usedUpTip = nullptr;
  std::vector<engine::Image*> boosterImgArr;  // element 0: the free row's booster image
  std::vector<engine::Text*> boosterNumArr;   // element 0: the free row's count text

  static constexpr const char* kFreeItemEvent = "freeItem";

  // The free row's button: asks for a rewarded video whose close grants the
  // row's boosters, hides the row and takes the level's free offer.
  void FreeBtnClick();
  // Shows the free row, or the tip in its place.
  void ShowFreeRow(bool isShown);
};

}  // namespace game
