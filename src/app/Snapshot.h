// The snapshot of the running game that the script command `state` prints:
// one JSON object with the clock, the attempt's counters, the board, the
// collect frame, the save record and the sounds and events since the previous
// snapshot. Tests and level designers build on its field names: extend it,
// never rename.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace game {
class GameSaveData;
}

namespace app {

class Game;

class Snapshot {
 public:
  explicit Snapshot(Game& game) : game_(game) {}

  // The state now. `sounds` and `events` hold what was played and sent since
  // the previous Take of this snapshot (since the start for the first).
  nlohmann::ordered_json Take();
  // The same as the one line of compact JSON that `state` prints, written
  // straight from the game's objects.
  std::string TakeLine();

  // The save record as its JSON object.
  static nlohmann::ordered_json SaveRecordJson(const game::GameSaveData& save);

 private:
  Game& game_;
  uint64_t soundsSeen_ = 0;  // sounds ever played when the last snapshot was taken
  uint64_t eventsSeen_ = 0;
};

}  // namespace app
