// The hand-offs at the end of a level. The frame decides the win and the loss
// (GamePlayFrame.cpp); what follows them, the records, the result panels and
// the second chance, belongs to the level lifecycle, which builds on these.
#include "engine/Scene.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"

namespace game {

void GamePlay::WinSequence() {
  if (GameData* gd = Helper::GD()) gd->gameState = GameState::Win;
}

void GamePlay::LoseSequence() {
  if (GameData* gd = Helper::GD()) gd->gameState = GameState::Lose;
}

void GamePlay::ClearLv() {
  if (Helper::GUI) Helper::GUI->SetTileCntTx(0);
  gameTileDic.clear();
  for (engine::GameObject* container : {tileContainer, tileCollect}) {
    if (!container) continue;
    for (const auto& child : container->children())
      if (child->GetComponent<GameTile>())
        if (engine::Scene* scene = child->scene()) scene->Destroy(child.get());
  }
  collectTileList.clear();
  collectTilePickOrderList.clear();
}

}  // namespace game
