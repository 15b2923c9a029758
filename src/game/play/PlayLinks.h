// What a part of the interface is wired to by its builder instead of reaching
// for Helper: the game root (the attempt under way, the record) and the play
// controller, which counts from its start on (as Helper::GP does).
#pragma once

#include "engine/Object.h"

namespace game {

class GameData;
class GamePlay;
class GameSaveData;
class GameUI;

struct PlayLinks {
  engine::Ref<GameData> root;
  engine::Ref<GamePlay> gamePlay;

  // The player's record, or nullptr.
  GameSaveData* Save() const;
  // The play controller once it has started, else nullptr.
  GamePlay* Play() const;
  // The UI root the play controller is wired to, or nullptr.
  GameUI* Ui() const;
};

}  // namespace game
