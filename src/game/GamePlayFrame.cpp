// The play controller's side of the collect frame: a pick takes the tile off
// the board into the frame, and the frame's reports become the loss, the
// score of a triple and the win.
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"

namespace game {

void GamePlay::PickUpTileWork(GameTile* tile) {
  if (!tile) return;
  RemoveGameTile(&tile->gameObject(), false);
  for (GameTile* below : GetPileTiles(tile, false)) below->PileCnt(below->PileCnt() - 1);
  CollectTile(*tile);
}

bool GamePlay::IsBoardCleared() const {
  return gameTileDic.empty();
}

void GamePlay::OnFrameFull() {
  if (GameData* gd = root.get()) gd->gameState = GameState::Lose;
  LoseSequence();
}

void GamePlay::OnLevelCleared() {
  if (GameData* gd = root.get()) gd->gameState = GameState::Win;
}

void GamePlay::OnTripleCleared(engine::Vec2 worldPos) {
  if (ui) ui->ShowClearBurstAt(worldPos);
  ScoreWork(worldPos);
}

void GamePlay::OnAllTilesGone() {
  WinSequence();
}

}  // namespace game
