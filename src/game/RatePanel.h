// The rating panel's rate button: the panel leaves, the record notes that the
// player agreed to rate, and the store page opens a moment later.
#pragma once

#include <string>

#include "engine/Object.h"
#include "game/play/PlayLinks.h"

namespace game {

class RatePanel : public engine::ComponentOf<RatePanel> {
 public:
  // Wired by its builder: the record and the play controller.
  PlayLinks links;
  static constexpr float kOpenDelay = 0.1f;  // after the tap, the store page opens

  std::string storeURL;  // the game's page in the store (a setting)

  void RateBtnClick();
};

}  // namespace game
