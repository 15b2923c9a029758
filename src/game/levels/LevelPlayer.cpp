#include "game/levels/LevelPlayer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_set>

#include "game/BoardGrid.h"
#include "game/Helper.h"
#include "game/levels/LevelLayout.h"

namespace game::levels {

namespace PR = game::PlayRules;

std::uint64_t PlayRng::Next() {  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int PlayRng::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Multiply-shift on the high 32 bits: unbiased enough for spans of a few hundred.
  const std::uint64_t r = ((Next() >> 32) * span) >> 32;
  return min + static_cast<int>(r);
}

std::uint64_t PlaySeed(std::uint64_t runSeed, int level, int play) {
  // Each of the three is mixed in by its own splitmix64 step, so nearby run
  // seeds give unrelated deals instead of the same deals in another order
  // (as XOR-ing the seed into the play index did).
  auto mix = [](std::uint64_t x) { return PlayRng(x).Next(); };
  const std::uint64_t run = mix(runSeed);
  const std::uint64_t lv = mix(run + static_cast<std::uint32_t>(level));
  return mix(lv + static_cast<std::uint32_t>(play));
}

const char* StrengthName(PlayerStrength s) {
  return s == PlayerStrength::greedy ? "greedy" : "lookahead";
}

std::optional<PlayableLevel> PlayableLevel::From(const game::LevelData& data, int level,
                                                 std::string* why) {
  const std::vector<std::string>* layout = data.GetLayout(level);
  const int layoutLevel = data.GetLayoutLevel(level);
  if (!layout || layoutLevel < 0) {
    if (why) *why = "level " + std::to_string(level) + " has no layout";
    return std::nullopt;
  }
  if (layout->empty() || layout->size() % 3 != 0) {
    if (why)
      *why = "level " + std::to_string(level) + " deals no tile (" +
             std::to_string(layout->size()) + " entries)";
    return std::nullopt;
  }
  PlayableLevel p;
  p.level_ = level;
  p.layoutLevel_ = layoutLevel;
  p.kindLimit_ = PR::KindLimit(level, data.GetKindBase(level), 0, 0, 0);
  std::map<std::tuple<int, int, int>, int> index;
  for (const auto& e : *layout) {
    auto t = ParseEntry(e, why);
    if (!t) {
      if (why) *why = "level " + std::to_string(level) + ": " + *why;
      return std::nullopt;
    }
    index[{t->layer, t->column, t->row}] = static_cast<int>(p.entries_.size());
    p.entries_.push_back({t->layer, t->column, t->row, t->pileCnt});
  }
  // The tutorial points at the prepared tiles: on level 2 in slot order, on
  // level 1 the kind-2 tiles and then the kind-3 tiles, each in entry order.
  std::vector<std::pair<int, int>> taps;  // order, entry
  for (int i = 0; i < static_cast<int>(p.entries_.size()); ++i) {
    int slot = -1;
    const int kind = PR::PreparedKind(level, p.entries_[i], &slot);
    if (kind < 0) continue;
    taps.push_back({level == 2 ? slot : (kind - 2) * 1000 + i, i});
  }
  std::sort(taps.begin(), taps.end());
  for (auto [order, i] : taps) p.tutorialTaps_.push_back(i);
  p.below_.resize(p.entries_.size());
  for (size_t i = 0; i < p.entries_.size(); ++i) {
    const auto& t = p.entries_[i];
    // The cells the board looks at when a tile leaves: GetPileTiles(tile, false).
    for (const game::GridCell cell :
         game::OverlapCells(t.column, t.row, game::Helper::IsAlignedLayer(t.layer, layoutLevel)))
      if (auto it = index.find({t.layer - 1, cell.column, cell.row}); it != index.end())
        p.below_[i].tile[p.below_[i].count++] = static_cast<std::int16_t>(it->second);
  }
  return p;
}

std::vector<int> PlayableLevel::Deal(PlayRng& rng) const {
  std::vector<int> kinds(entries_.size(), -1);
  int e = 0;
  PR::DealKinds(
      level_, kindLimit_, tileCount(), [&rng](int min, int max) { return rng.Range(min, max); },
      [this](int i) { return std::optional<PR::TileEntry>(entries_[i]); },
      [&](const PR::TileEntry&, int kind, int, bool) {
        kinds[e++] = kind;
        return true;
      });
  return kinds;
}

// The board and the frame during one play, with picks that can be taken back
// (the look-ahead player tries picks and undoes them).
class BoardState {
 public:
  static constexpr int kKinds = 22;  // kinds 0 to 21
  static constexpr int kFrameCap = PR::kFrameSlots + 3;

  struct Frame {
    std::array<std::int8_t, kFrameCap> kind{};
    std::array<std::int8_t, kKinds> byKind{};  // tiles of each kind in the frame
    int size = 0;
    int Count(int k) const { return byKind[k]; }
  };

  // What a pick changed, to take it back.
  struct Undo {
    Frame frame;
    std::array<std::int16_t, 4> freed{};
    int freedCnt = 0;
    int tile = -1;
  };

  BoardState(const PlayableLevel& level, const std::vector<int>& kinds) : level_(level) {
    const int n = level.tileCount();
    kind_.resize(n);
    pile_.resize(n);
    freePos_.assign(n, -1);
    for (int i = 0; i < n; ++i) {
      const int k = i < static_cast<int>(kinds.size()) ? kinds[i] : -1;
      kind_[i] = static_cast<std::int8_t>(k >= 0 && k < kKinds ? k : -1);
      pile_[i] = static_cast<std::int16_t>(level.entries_[i].pileCnt);
      if (kind_[i] < 0) continue;  // never dealt
      ++boardLeft_;
      if (pile_[i] == 0) AddFree(i);
    }
  }

  bool lost() const { return lost_; }
  bool won() const { return !lost_ && boardLeft_ == 0 && frame_.size == 0; }
  bool over() const { return lost_ || boardLeft_ == 0 || free_.empty(); }
  int boardLeft() const { return boardLeft_; }
  const Frame& frame() const { return frame_; }
  const std::vector<std::int16_t>& freeTiles() const { return free_; }
  int KindOf(int tile) const { return kind_[tile]; }
  bool IsFree(int tile) const { return freePos_[tile] >= 0; }
  int FreeOfKind(int k) const { return freeByKind_[k]; }
  // How many tiles a pick of `tile` would uncover.
  int WouldFree(int tile) const {
    int n = 0;
    for (int b : level_.below_[tile]) n += pile_[b] == 1;
    return n;
  }

  // Picks a free tile as the game's PickUpTileWork does; the triple clears
  // at once (the player lets each clear finish before the next pick).
  void Pick(int tile, Undo* undo) {
    if (undo) {
      undo->frame = frame_;
      undo->freedCnt = 0;
      undo->tile = tile;
    }
    RemoveFree(tile);
    --boardLeft_;
    for (int b : level_.below_[tile])
      if (--pile_[b] == 0) {
        AddFree(b);
        if (undo) undo->freed[undo->freedCnt++] = static_cast<std::int16_t>(b);
      }
    const int k = kind_[tile];
    auto kindAt = [this](size_t i) { return static_cast<int>(frame_.kind[i]); };
    const size_t at = PR::InsertPosition(static_cast<size_t>(frame_.size), k, kindAt,
                                         [](size_t) { return false; });
    for (size_t i = static_cast<size_t>(frame_.size); i > at; --i)
      frame_.kind[i] = frame_.kind[i - 1];
    frame_.kind[at] = static_cast<std::int8_t>(k);
    ++frame_.size;
    ++frame_.byKind[k];
    std::array<size_t, kFrameCap / 3> triples{};
    size_t tripleCnt = 0;
    PR::FindTriples(
        static_cast<size_t>(frame_.size), kindAt, [](size_t) { return false; },
        [&](size_t i) { triples[tripleCnt++] = i; });
    lost_ = PR::IsFrameFull(static_cast<size_t>(frame_.size), 3 * tripleCnt);
    for (size_t t = 0; t < tripleCnt; ++t) {  // right-most first, so earlier indices stay put
      const size_t i = triples[t];
      frame_.byKind[frame_.kind[i]] -= 3;
      for (size_t j = i; j + 3 < static_cast<size_t>(frame_.size); ++j)
        frame_.kind[j] = frame_.kind[j + 3];
      frame_.size -= 3;
    }
  }

  void TakeBack(const Undo& undo) {
    frame_ = undo.frame;
    lost_ = false;
    for (int f = 0; f < undo.freedCnt; ++f) RemoveFree(undo.freed[f]);
    for (int b : level_.below_[undo.tile]) ++pile_[b];
    ++boardLeft_;
    AddFree(undo.tile);
  }

 private:
  void AddFree(int tile) {
    freePos_[tile] = static_cast<std::int16_t>(free_.size());
    free_.push_back(static_cast<std::int16_t>(tile));
    ++freeByKind_[kind_[tile]];
  }
  void RemoveFree(int tile) {
    const int pos = freePos_[tile];
    const int last = free_.back();
    free_[pos] = static_cast<std::int16_t>(last);
    freePos_[last] = static_cast<std::int16_t>(pos);
    free_.pop_back();
    freePos_[tile] = -1;
    --freeByKind_[kind_[tile]];
  }

  const PlayableLevel& level_;
  std::vector<std::int8_t> kind_;
  std::vector<std::int16_t> pile_;
  std::vector<std::int16_t> free_;
  std::vector<std::int16_t> freePos_;
  std::array<int, kKinds> freeByKind_{};
  Frame frame_;
  int boardLeft_ = 0;
  bool lost_ = false;
};

namespace {

// The casual player's preference for a pick: complete a triple, then make a
// pair, then the kind with the most free tiles; among equals the tile that
// uncovers most.
int GreedyScore(const BoardState& s, int tile, int wouldFree) {
  const int k = s.KindOf(tile);
  const int inFrame = s.frame().Count(k);
  const int rank = inFrame >= 2 ? 3 : inFrame == 1 ? 2 : 1;
  return rank * 100000 + std::min(s.FreeOfKind(k), 99) * 100 + wouldFree;
}

int PickGreedy(const BoardState& s, PlayRng& rng) {
  int best = -1, bestScore = std::numeric_limits<int>::min(), ties = 0;
  for (int tile : s.freeTiles()) {
    const int score = GreedyScore(s, tile, s.WouldFree(tile));
    if (score > bestScore) {
      best = tile, bestScore = score, ties = 1;
    } else if (score == bestScore && rng.Range(0, ++ties) == 0) {
      best = tile;
    }
  }
  return best;
}

// --- look-ahead ---

// Picks tried at each step of the search, from the real position on: the
// search is three picks deep and narrows as it goes.
constexpr std::array<int, 3> kLookaheadWidths{7, 4, 3};
constexpr int kLookaheadDepth = static_cast<int>(kLookaheadWidths.size());
constexpr int kLookaheadWidth = kLookaheadWidths[0];
// The search starts once a loss could come within its reach plus one pick.
constexpr int kSearchFrom = game::PlayRules::kFrameSlots - 2;
constexpr int kLost = -1000000;
constexpr int kWon = 1000000;

// How safe a position is: few tiles in the frame, frame kinds that free tiles
// can complete, and room to choose.
// `ply` is the number of picks tried since the real position: a later loss
// beats an earlier one, an earlier win a later one.
int Evaluate(const BoardState& s, int ply) {
  if (s.won()) return kWon - ply;
  if (s.lost()) return kLost + 1000 * ply;
  const auto& f = s.frame();
  int score = -100 * f.size;
  for (int i = 0; i < f.size; ++i) {
    if (i > 0 && f.kind[i] == f.kind[i - 1]) continue;  // each kind once (kinds stand together)
    const int k = f.kind[i];
    if (f.Count(k) + s.FreeOfKind(k) >= 3) score += 40;
  }
  score += 3 * std::min(static_cast<int>(s.freeTiles().size()), 30);
  return score;
}

// The distinct picks worth trying, best first by the casual preference: of
// the tiles of one kind that would uncover as many tiles, one is enough.
int Candidates(const BoardState& s, int width, std::array<int, kLookaheadWidth>& out) {
  struct C {
    int tile, score;
  };
  std::array<C, 64> all;
  std::array<bool, static_cast<size_t>(BoardState::kKinds) * 5> seen{};
  int n = 0;
  for (int tile : s.freeTiles()) {
    const int wouldFree = s.WouldFree(tile);
    const int key = s.KindOf(tile) * 5 + wouldFree;
    if (seen[key] || n == static_cast<int>(all.size())) continue;
    seen[key] = true;
    all[n++] = {tile, GreedyScore(s, tile, wouldFree)};
  }
  const int keep = std::min(n, width);
  std::partial_sort(all.begin(), all.begin() + keep, all.begin() + n,
                    [](const C& a, const C& b) { return a.score > b.score; });
  for (int i = 0; i < keep; ++i) out[i] = all[i].tile;
  return keep;
}

int Search(BoardState& s, int ply) {
  if (s.won() || s.lost() || ply == kLookaheadDepth || s.freeTiles().empty())
    return Evaluate(s, ply);
  std::array<int, kLookaheadWidth> moves{};
  const int n = Candidates(s, kLookaheadWidths[ply], moves);
  int best = std::numeric_limits<int>::min();
  BoardState::Undo undo;
  for (int m = 0; m < n; ++m) {
    s.Pick(moves[m], &undo);
    const int v = Search(s, ply + 1);
    s.TakeBack(undo);
    best = std::max(best, v);
    if (best >= kWon - kLookaheadDepth) break;
  }
  return best;
}

int PickLookahead(BoardState& s, PlayRng& rng) {
  // A pick that completes a triple empties two slots: no search can do better.
  for (int tile : s.freeTiles())
    if (s.frame().Count(s.KindOf(tile)) == 2) return tile;
  // With the frame this empty no loss lies within reach of the search.
  if (s.frame().size + kLookaheadDepth < kSearchFrom) return PickGreedy(s, rng);
  std::array<int, kLookaheadWidth> moves{};
  const int n = Candidates(s, kLookaheadWidths[0], moves);
  int best = -1, bestScore = std::numeric_limits<int>::min(), ties = 0;
  BoardState::Undo undo;
  for (int m = 0; m < n; ++m) {
    s.Pick(moves[m], &undo);
    const int v = Search(s, 1);
    s.TakeBack(undo);
    if (v > bestScore) {
      best = moves[m], bestScore = v, ties = 1;
    } else if (v == bestScore && rng.Range(0, ++ties) == 0) {
      best = moves[m];
    }
  }
  return best;
}

}  // namespace

PlayOutcome PlayableLevel::Play(PlayerStrength strength, std::uint64_t seed) const {
  PlayRng rng(seed);
  return PlayDealt(strength, Deal(rng), rng);
}

PlayOutcome PlayableLevel::PlayDealt(PlayerStrength strength, const std::vector<int>& kinds,
                                     PlayRng& rng, std::vector<int>* picked) const {
  BoardState s(*this, kinds);
  PlayOutcome out;
  auto pick = [&](int tile) {
    s.Pick(tile, nullptr);
    ++out.picks;
    if (picked) picked->push_back(tile);
  };
  for (int tile : tutorialTaps_) {
    if (s.over() || !s.IsFree(tile)) break;  // the level checks keep this from happening
    pick(tile);
  }
  while (!s.over())
    pick(strength == PlayerStrength::greedy ? PickGreedy(s, rng) : PickLookahead(s, rng));
  out.won = s.won();
  out.boardLeft = s.boardLeft();
  out.frameLeft = s.frame().size;
  return out;
}

namespace {

// Depth first over picks, best-looking first. A position is the set of tiles
// taken: the frame then holds, of every kind, the taken count modulo three,
// and its order does not matter to what can follow, so positions that lost
// once are remembered by that set alone.
class Solver {
 public:
  Solver(BoardState& s, const PlayableLevel& level, int nodeLimit)
      : s_(s), level_(level), limit_(nodeLimit) {}

  Solvable Run(std::uint64_t taken) {
    const bool won = Search(taken);
    return won ? Solvable::winnable : nodes_ > limit_ ? Solvable::unknown : Solvable::unwinnable;
  }

 private:
  bool Search(std::uint64_t taken) {
    if (s_.won()) return true;
    if (s_.lost() || s_.freeTiles().empty() || nodes_ > limit_) return false;
    if (dead_.count(taken)) return false;
    ++nodes_;
    struct C {
      int tile, score;
    };
    std::array<C, 64> moves;
    int n = 0;
    std::array<bool, BoardState::kKinds> bareSeen{};
    for (int tile : s_.freeTiles()) {
      // Two free tiles of one kind that cover nothing lead to the same positions.
      if (level_.Covers(tile) == 0) {
        if (bareSeen[s_.KindOf(tile)]) continue;
        bareSeen[s_.KindOf(tile)] = true;
      }
      moves[n++] = {tile, GreedyScore(s_, tile, s_.WouldFree(tile))};
    }
    std::sort(moves.begin(), moves.begin() + n,
              [](const C& a, const C& b) { return a.score > b.score; });
    BoardState::Undo undo;
    for (int m = 0; m < n; ++m) {
      s_.Pick(moves[m].tile, &undo);
      const bool won = Search(taken | (std::uint64_t{1} << moves[m].tile));
      s_.TakeBack(undo);
      if (won) return true;
      if (nodes_ > limit_) return false;
    }
    dead_.insert(taken);
    return false;
  }

  BoardState& s_;
  const PlayableLevel& level_;
  int limit_;
  int nodes_ = 0;
  std::unordered_set<std::uint64_t> dead_;
};

}  // namespace

Solvable PlayableLevel::Solve(const std::vector<int>& kinds, int nodeLimit) const {
  if (tileCount() > kMaxSolvedTiles) return Solvable::unknown;
  BoardState s(*this, kinds);
  std::uint64_t taken = 0;
  for (int tile : tutorialTaps_) {
    if (s.over() || !s.IsFree(tile)) break;
    s.Pick(tile, nullptr);
    taken |= std::uint64_t{1} << tile;
  }
  return Solver(s, *this, nodeLimit).Run(taken);
}

}  // namespace game::levels
