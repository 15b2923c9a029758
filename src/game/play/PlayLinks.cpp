/*
 * Looks up both references on each call and passes a null on to the caller; Play() also requires
 * that the controller has started.
 */
#include "game/play/PlayLinks.h"

#include "game/GameData.h"
#include "game/GamePlay.h"

namespace game {

GameSaveData* PlayLinks::Save() const {
  const GameData* gd = root.get();
  return gd ? gd->gameSaveData.get() : nullptr;
}

GamePlay* PlayLinks::Play() const {
  GamePlay* gp = gamePlay.get();
  return gp && gp->started() ? gp : nullptr;
}

GameUI* PlayLinks::Ui() const {
  const GamePlay* gp = gamePlay.get();
  return gp ? gp->ui : nullptr;
}

}  // namespace game
