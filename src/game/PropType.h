// The boosters ("props") by their type number: the save's propRecDic, the
// PropBtnClick handler, the booster panel and scripts all count them this way.
#pragma once

namespace game {

struct PropType {
  static constexpr int Undo = 0;     // "Time Rune": the last picked tile goes back
  static constexpr int Hint = 1;     // "Magic Rune": completes a run in the frame from the board
  static constexpr int Shuffle = 2;  // "Shuffle Rune": the board's kinds are dealt anew
  static constexpr int Count = 3;

  static constexpr bool IsValid(int type) { return type >= 0 && type < Count; }
};

}  // namespace game
