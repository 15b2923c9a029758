// The levels at which the how-to-play help and the three boosters unlock.
#pragma once

#include "game/PropType.h"

namespace game {

struct HelpPanelUnlockLevel {
  static inline int HowToPlay = 1;
  static inline int TimeRune = 5;      // undo
  static inline int MagicRune = 8;     // hint
  static inline int ShuffleRune = 11;  // shuffle

  // The level a booster of that type unlocks at.
  static int ForBooster(int propType) {
    switch (propType) {
      case PropType::Undo:
        return TimeRune;
      case PropType::Hint:
        return MagicRune;
      default:
        return ShuffleRune;
    }
  }
};

}  // namespace game
