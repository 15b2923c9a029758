// The rules of one deal, free of scene objects: how many kinds a level is
// dealt from, which kind each tile of a layout gets (in the order the random
// draws happen), where a picked tile goes in the collect frame, which frame
// tiles form triples and when the frame is full. GamePlay plays by these, and
// so do the designer tools that play levels without a window.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/GameConstants.h"
#include "game/TutorialLevels.h"

namespace game {

namespace PlayRules {

constexpr int kMaxKindCount = kTileKinds;
constexpr int kMinKindLimit = 6;
constexpr int kFixedTutorialTiles = 6;  // levels 1 and 2
// From this many wins in a session, losses no longer ease a level.
constexpr int kFailureStreakWinCap = 30;
constexpr int kFrameSlots = 7;  // collectFrameHoldNum

// The kind limit m: dealt kinds are 1 .. m - 1. `base` is the level's own
// tileTypeMaxCnt entry (12 without one).
int KindLimit(int level, int base, int continueWinCnt, int continueFailedCnt, int totalWinCnt);

// One tile entry, read: layer, column, row, pile count.
struct TileEntry {
  int layer = 0, column = 0, row = 0, pileCnt = 0;
};

// The largest size of an entry's numbers that the game plays: far beyond the
// grid, and small enough that draw orders and positions cannot overflow.
constexpr int kMaxEntryValue = 1000;

// Reads a tile entry as the dealer does: integers joined by commas (spaces
// around them allowed), of which the first four are layer, column, row and
// pile count, each within kMaxEntryValue. nullopt, with why in plain words,
// for any other text.
std::optional<TileEntry> ReadTileEntry(const std::string& entry, std::string* why = nullptr);

// The six prepared tiles of level 2, in the order the tutorial asks for them.
struct FixedTile {
  int layer, column, row, kind;
};
inline constexpr std::array<FixedTile, 6> kLevel2Tiles{
    {{3, 4, 4, 21}, {2, 3, 4, 21}, {2, 4, 4, 14}, {1, 4, 5, 14}, {1, 5, 5, 21}, {0, 5, 5, 14}}};

// The kind a tutorial level fixes at a place (-1 when the tile is drawn from
// the pool); on level 2 also the tutorial slot of that place.
int PreparedKind(int level, const TileEntry& t, int* level2Slot = nullptr);

// Why a deal ended.
enum class DealEnd { complete, badEntry, noKindLeft, refused };
struct DealOutcome {
  DealEnd end = DealEnd::complete;
  int entry = 0;  // the entry it stopped at
};

// Deals `count` entries as the game does: first n / 3 kinds drawn from
// 1 .. kindLimit - 1 into a pool of triples (n = count less the prepared
// tiles on levels 1 and 2), then for every entry one pool index drawn, the
// entry read, and the prepared kind or the drawn pool kind handed to it.
//   range(min, maxExclusive) -> int      the random source
//   entryAt(e) -> std::optional<TileEntry>   nullopt stops the deal
//   place(entry, kind, level2Slot, isPrepared) -> bool   false stops it
// A count of 0 or one that is not a multiple of 3 deals nothing.
template <class Range, class EntryAt, class Place>
DealOutcome DealKinds(int level, int kindLimit, int count, Range&& range, EntryAt&& entryAt,
                      Place&& place) {
  if (count == 0 || count % 3 != 0) return {DealEnd::complete, 0};
  const bool isTutorialDeal = IsTileTutorialLv(level);
  const int drawnCnt = isTutorialDeal ? count - kFixedTutorialTiles : count;
  std::vector<int> pool;
  pool.reserve(drawnCnt > 0 ? static_cast<size_t>(drawnCnt) : 0);
  for (int i = 0; i < drawnCnt / 3; ++i) {
    const int kind = range(1, kindLimit);
    pool.insert(pool.end(), 3, kind);
  }
  for (int e = 0; e < count; ++e) {
    const int drawn = range(0, static_cast<int>(pool.size()));
    const std::optional<TileEntry> t = entryAt(e);
    if (!t) return {DealEnd::badEntry, e};
    int slot = -1;
    int kind = PreparedKind(level, *t, &slot);
    const bool isPrepared = kind >= 0;
    if (!isPrepared) {
      // Only a first-level layout without its six prepared places runs dry.
      if (pool.empty()) return {DealEnd::noKindLeft, e};
      kind = pool[drawn];
      pool.erase(pool.begin() + drawn);
    }
    if (!place(*t, kind, slot, isPrepared)) return {DealEnd::refused, e};
  }
  return {DealEnd::complete, count};
}

// Where a picked tile of `kind` goes in a frame of `size` tiles: right after
// the last tile of its kind that is not clearing, else at the end.
//   kindAt(i) -> int, isCleaningAt(i) -> bool
template <class KindAt, class CleaningAt>
size_t InsertPosition(size_t size, int kind, KindAt&& kindAt, CleaningAt&& isCleaningAt) {
  for (size_t i = size; i-- > 0;)
    if (kindAt(i) == kind && !isCleaningAt(i)) return i + 1;
  return size;
}

// The triples of a frame of `size` tiles, right-most first: onTriple(i) for
// the three tiles at i, i + 1 and i + 2. A tile continues a run when it has
// the run's kind and skip(i) is false; a triple ends its run, so none of its
// tiles begins the next one. kindAt(i) is -1 for a missing tile.
template <class KindAt, class Skip, class OnTriple>
void FindTriples(size_t size, KindAt&& kindAt, Skip&& skip, OnTriple&& onTriple) {
  int run = 0;
  int prevKind = -1;
  for (size_t i = size; i-- > 0;) {
    const int kind = kindAt(i);
    const bool continues = kind >= 0 && kind == prevKind && !skip(i);
    if (!continues) {
      run = 0;
      prevKind = kind;
    } else if (run == 0) {
      run = 1;
    } else {
      onTriple(i);
      run = 0;
      prevKind = -1;
    }
  }
}

// A pick loses when the frame then holds seven tiles or more outside
// complete triples (clearing or not).
constexpr bool IsFrameFull(size_t frameCount, size_t inTriples) {
  return frameCount - inTriples >= static_cast<size_t>(kFrameSlots);
}

}  // namespace PlayRules

}  // namespace game
