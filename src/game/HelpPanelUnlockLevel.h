// The levels at which the how-to-play help and the three boosters unlock.
#pragma once

namespace game {

struct HelpPanelUnlockLevel {
  static inline int HowToPlay = 1;
  static inline int TimeRune = 5;      // undo
  static inline int MagicRune = 8;     // hint
  static inline int ShuffleRune = 11;  // shuffle
};

}  // namespace game
