// One attempt at a level, as data: the level played (or edited), the phase of
// play, the score and the stars so far, the score that gives three stars and
// the running combo count. The game root keeps the attempt under way (GameData
// is built on it, so these are GameData's fields too); the level flow starts
// each attempt on it, and the play controller, the UI and the snapshot are
// handed it by reference.
#pragma once

#include "game/GameState.h"

namespace game {

struct LevelRun {
  int currentLv = 1;
  GameState gameState = GameState::prepare;
  int currentLvStarNum = 3;  // stars earned so far
  int currentScore = 0;
  int currentThreeScore = 0;   // the score that gives three stars
  int currentScoreHitCnt = 0;  // clears in the running combo

  bool IsPlaying() const { return gameState == GameState::Playing; }
};

}  // namespace game
