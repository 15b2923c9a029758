// The hand-offs at the end of a level. The frame decides the win and the loss
// (GamePlayFrame.cpp); what follows them, the records, the result panels and
// the second chance, belongs to the level lifecycle, which builds on these.
#include "game/GamePlay.h"
#include "game/Helper.h"

namespace game {

void GamePlay::WinSequence() {
  if (GameData* gd = Helper::GD()) gd->gameState = GameState::Win;
}

void GamePlay::LoseSequence() {
  if (GameData* gd = Helper::GD()) gd->gameState = GameState::Lose;
}

}  // namespace game
