// The two opening levels run the tile tutorial: their deal fixes the kinds of
// the tiles it points at, and while it runs only those tiles can be picked.
#pragma once

namespace game {

inline constexpr int kFirstTutorialLv = 1;   // two rows of three alike
inline constexpr int kSecondTutorialLv = 2;  // a stack taken from the top down

// The kinds the first tutorial level fixes, one per row, in the order it
// points at them.
inline constexpr int kFirstTutorialKinds[2] = {2, 3};

// What each tutorial asks, one line, as localization terms.
inline constexpr const char* kFirstTutorialCaption = "Tap three alike to clear them";
inline constexpr const char* kSecondTutorialCaption = "Take the top tile to free the one below";
// By booster type: undo, hint, shuffle.
inline constexpr const char* kBoosterTutorialCaptions[3] = {"Undo takes back your last tile",
                                                            "Hint fetches three alike for you",
                                                            "Shuffle mixes the tiles on the board"};

constexpr bool IsTileTutorialLv(int lv) {
  return lv == kFirstTutorialLv || lv == kSecondTutorialLv;
}

}  // namespace game
