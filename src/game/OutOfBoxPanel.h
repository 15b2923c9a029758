// The out-of-room panel: the score display, the second chance's watch
// control and a way to give the attempt up.
#pragma once

#include "game/ScorePanel.h"

namespace game {

class OutOfBoxPanel : public engine::ComponentOf<OutOfBoxPanel, ScorePanel> {
 public:
  engine::GameObject* watchBtn = nullptr;
};

}  // namespace game
