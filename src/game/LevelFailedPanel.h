// The level-failed panel: the score display and a way to play again or go home.
#pragma once

#include "game/ScorePanel.h"

namespace game {

class LevelFailedPanel : public engine::ComponentOf<LevelFailedPanel, ScorePanel> {};

}  // namespace game
