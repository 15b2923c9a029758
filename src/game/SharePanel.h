// The share panel: comes in beside the win panel on every fiftieth level and
// offers to share the game; its no button closes it.
#pragma once

#include "engine/Object.h"

namespace game {

class SharePanel : public engine::ComponentOf<SharePanel> {
 public:
  // Closes the panel without touching the current panel or the backdrop.
  void NoBtnClick();
};

}  // namespace game
