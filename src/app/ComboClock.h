// The combo's clock by the score: while a combo runs (a triple cleared less
// than the combo window ago), a bar under the score drains from full to empty
// over the window and turns from gold to red as it runs out; a new clear
// fills it again. It reads the attempt's hit count and the game clock and
// changes nothing of the game.
#pragma once

#include "engine/Object.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {
class GameData;
class GamePlay;
}  // namespace game

namespace app {

class ComboClock : public engine::ComponentOf<ComboClock> {
 public:
  engine::GameObject* bar = nullptr;  // shown while a combo runs
  engine::Image* fill = nullptr;      // centred on its object, which the clock moves
  float fullWidth = 0;                // the fill's width at the start of the window
  // Wired by the play screen's builder: the root keeps the attempt's hit
  // count, the play controller the combo window.
  engine::Ref<game::GameData> root;
  engine::Ref<game::GamePlay> gamePlay;

  ComboClock() = default;
  ComboClock(const ComboClock&) = default;
  void Update() override;

  // The share of the combo window still left, 0 when no combo runs.
  float Remaining() const { return remaining_; }

 private:
  int lastHitCnt_ = 0;
  double windowStart_ = 0;
  float remaining_ = 0;
};

}  // namespace app
