/*
 * Supplies the inputs of a deal: the kind limit from the level and the win and loss counts, a tile
 * entry read from text, and the fixed kinds of the tutorial places. The functions keep no state.
 * DealKinds calls PreparedKind for each entry it reads and takes a kind from its pool only when
 * the answer is -1.
 */
#include "game/PlayRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "game/Helper.h"

namespace game::PlayRules {

int KindLimit(int level, int base, int continueWinCnt, int continueFailedCnt, int totalWinCnt) {
  // Both come from stored files: add them where neither can overflow.
  int k =
      static_cast<int>(std::min<int64_t>(int64_t{base} + continueWinCnt, int64_t{kMaxKindCount}));
  // Every three losses take one kind off. With k at 12 and 7 losses, 7 / 3 = 2 leaves 10; up to
  // level 14 three more come off, giving 7, still above the floor of 6.
  if (continueFailedCnt >= 1 && totalWinCnt < kFailureStreakWinCap) k -= continueFailedCnt / 3;
  const int m = level > 14 ? k : k - 3;
  return std::max(m, kMinKindLimit);
}

std::optional<TileEntry> ReadTileEntry(const std::string& entry, std::string* why) {
  std::vector<int> v;
  try {
    v = Helper::GetTileValue(entry);
  } catch (const std::invalid_argument&) {
    if (why) *why = "is not numbers joined by commas";
    return std::nullopt;
  }
  if (v.size() < 4) {
    if (why) *why = "has fewer than four numbers";
    return std::nullopt;
  }
  // The value is widened before abs because the absolute value of the smallest int does not fit an
  // int. Numbers after the fourth are ignored.
  for (int i = 0; i < 4; ++i)
    if (std::abs(static_cast<long long>(v[i])) > kMaxEntryValue) {
      if (why) *why = "has a number beyond " + std::to_string(kMaxEntryValue);
      return std::nullopt;
    }
  return TileEntry{v[0], v[1], v[2], v[3]};
}

int PreparedKind(int level, const TileEntry& t, int* level2Slot) {
  int kind = -1;
  if (level2Slot) *level2Slot = -1;
  if (level == kFirstTutorialLv) {
    // The first tutorial level goes by row and column alone; the layer is not compared.
    if (t.row == 4 && t.column >= 3 && t.column <= 5) kind = kFirstTutorialKinds[0];
    if (t.row == 6 && t.column >= 5 && t.column <= 7) kind = kFirstTutorialKinds[1];
  } else if (level == kSecondTutorialLv) {
    // The six places differ from each other, so at most one matches and the loop needs no break.
    for (int s = 0; s < static_cast<int>(kLevel2Tiles.size()); ++s) {
      const FixedTile& f = kLevel2Tiles[s];
      if (f.layer == t.layer && f.column == t.column && f.row == t.row) {
        kind = f.kind;
        if (level2Slot) *level2Slot = s;
      }
    }
  }
  return kind;
}

}  // namespace game::PlayRules
