// An in-process player of the real rules: deals a level with the game's
// dealing rules, picks free tiles into a collect frame that inserts, clears
// triples and decides the loss as the game's does, and plays the board to
// its end in a few microseconds, without a window or a scene. The difficulty
// report, the level checks and the editor's estimate play levels many times with it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/LevelData.h"
#include "game/PlayRules.h"

namespace game::levels {

// A small, fast random source; every play has its own, so plays can run on
// any thread in any order and still give the same results.
class PlayRng {
 public:
  explicit PlayRng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // Uniform in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);

 private:
  std::uint64_t state_;
};

// The seed of play `play` of level `level` in a run seeded with `runSeed`.
std::uint64_t PlaySeed(std::uint64_t runSeed, int level, int play);

enum class PlayerStrength {
  greedy,     // completes a triple, else makes a pair, else takes the most plentiful free kind
  lookahead,  // searches a few picks deep for the pick that keeps the frame safest
};
const char* StrengthName(PlayerStrength s);

struct PlayOutcome {
  bool won = false;
  int picks = 0;
  int boardLeft = 0;  // tiles still on the board at the end
  int frameLeft = 0;  // tiles in the frame outside triples at the end
};

// One level of a level record, read once and made ready for many deals.
// What the exact solver finds for one deal.
enum class Solvable { winnable, unwinnable, unknown };

class PlayableLevel {
 public:
  // nullopt, with the reason, when the level has no layout or a malformed entry.
  // The kind limit is the dealer's at base streaks: no wins or losses in a row.
  static std::optional<PlayableLevel> From(const game::LevelData& data, int level,
                                           std::string* why = nullptr);

  int level() const { return level_; }
  int layoutLevel() const { return layoutLevel_; }
  int kindLimit() const { return kindLimit_; }
  int tileCount() const { return static_cast<int>(entries_.size()); }
  // How many tiles of the layer below a tile lies on.
  int Covers(int tile) const { return below_[tile].count; }

  // Deals the level with `seed` and plays it to its end. On levels 1 and 2
  // the tutorial's taps come first, as the game allows no other.
  PlayOutcome Play(PlayerStrength strength, std::uint64_t seed) const;
  // Plays a given deal (a kind per entry, in entry order); `picked`, when
  // given, receives the entries in the order they were picked.
  PlayOutcome PlayDealt(PlayerStrength strength, const std::vector<int>& kinds, PlayRng& rng,
                        std::vector<int>* picked = nullptr) const;
  // Whether some order of picks wins the deal (after the tutorial's taps on
  // levels 1 and 2). Exact for boards of up to kMaxSolvedTiles tiles; gives
  // up (unknown) after `nodeLimit` positions, and for larger boards.
  static constexpr int kMaxSolvedTiles = 64;
  Solvable Solve(const std::vector<int>& kinds, int nodeLimit = 200000) const;

  // The kinds the dealer hands the entries, in entry order, drawing from `rng` as Play does.
  std::vector<int> Deal(PlayRng& rng) const;

 private:
  friend class BoardState;
  int level_ = 0;
  int layoutLevel_ = 0;
  int kindLimit_ = 0;
  std::vector<game::PlayRules::TileEntry> entries_;
  // Per tile: the tiles of the layer below that it covers (at most four).
  struct Covered {
    std::array<std::int16_t, 4> tile{};
    int count = 0;
    const std::int16_t* begin() const { return tile.data(); }
    const std::int16_t* end() const { return tile.data() + count; }
  };
  std::vector<Covered> below_;
  std::vector<int> tutorialTaps_;  // levels 1 and 2: the tiles the tutorial has tapped first
};

}  // namespace game::levels
