// The two opening levels run the tile tutorial: their deal fixes the kinds of
// the tiles it points at, and while it runs only those tiles can be picked.
#pragma once

namespace game {

inline constexpr int kFirstTutorialLv = 1;   // two rows of three alike
inline constexpr int kSecondTutorialLv = 2;  // a stack taken from the top down

// The kinds the first tutorial level fixes, one per row, in the order it
// points at them.
inline constexpr int kFirstTutorialKinds[2] = {2, 3};

constexpr bool IsTileTutorialLv(int lv) {
  return lv == kFirstTutorialLv || lv == kSecondTutorialLv;
}

}  // namespace game
