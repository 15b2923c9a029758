// The in-process player: it deals by the game's rules, fills and clears the
// frame as the game's frame does, prefers picks as its strength says, makes
// the tutorial's taps first, and the difficulty figures it feeds are the same
// on any number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "LevelDifficulty.h"
#include "LevelGenerator.h"
#include "ShippedLevels.h"
#include "game/Helper.h"
#include "game/StorageTestSupport.h"
#include "game/levels/LevelChecks.h"
#include "game/levels/LevelPlayer.h"

namespace {

using game::levels::PlayableLevel;
using game::levels::PlayerStrength;
using game::levels::PlayRng;

// n free tiles in one row of layer 0 (columns 0-8, then the next row).
std::vector<std::string> FreeRow(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i)
    out.push_back("0," + std::to_string(i % 9) + "," + std::to_string(i / 9) + ",0");
  return out;
}

// A tower of n tiles in one place: each tile covers the one below it only.
std::vector<std::string> Tower(int n) {
  std::vector<std::string> out;
  for (int l = 0; l < n; ++l) out.push_back(std::to_string(l) + ",4,4," + (l + 1 < n ? "1" : "0"));
  return out;
}

PlayableLevel Level(int level, const std::vector<std::string>& entries, int base = 12) {
  game::LevelData data;
  data.tileData[level] = entries;
  data.tileTypeMaxCnt[level] = base;
  for (int n = 1; n < level; ++n) data.tileData[n] = FreeRow(3);  // numbering 1..level
  std::string why;
  auto p = PlayableLevel::From(data, level, &why);
  EXPECT_TRUE(p) << why;
  return *p;
}

std::vector<int> PickedKinds(const std::vector<int>& kinds, const std::vector<int>& picked) {
  std::vector<int> out;
  for (int tile : picked) out.push_back(kinds[tile]);
  return out;
}

TEST(LevelPlayer, DealsTriplesOfKindsWithinTheLimitAtBaseStreaks) {
  struct Case {
    int level, base, limit;
  };
  // Up to level 14 the dealer takes three off the base; never fewer than kinds 1 to 5.
  for (const Case c : {Case{20, 12, 12}, Case{14, 12, 9}, Case{20, 4, 6}, Case{30, 30, 21}}) {
    SCOPED_TRACE(c.level);
    const PlayableLevel level = Level(c.level, FreeRow(60), c.base);
    EXPECT_EQ(level.kindLimit(), c.limit);
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
      PlayRng rng(seed);
      std::map<int, int> counts;
      for (int k : level.Deal(rng)) counts[k]++;
      for (auto [k, n] : counts) {
        EXPECT_GE(k, 1);
        EXPECT_LT(k, c.limit);
        EXPECT_EQ(n % 3, 0) << "kind " << k;
        seen.insert(k);
      }
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.limit - 1) << "every allowed kind turns up";
  }
}

TEST(LevelPlayer, TutorialLevelsDealTheirPreparedKindsAndPlayTheTutorialsTapsFirst) {
  for (int lv : {1, 2}) {
    SCOPED_TRACE(lv);
    const auto entries = tools::LevelGenerator::TutorialLayout(lv);
    game::LevelData data = tools::LevelGenerator().GenerateLevelData(2);
    const auto level = PlayableLevel::From(data, lv);
    ASSERT_TRUE(level);
    const auto layout = *game::levels::Layout::Parse(lv, entries);
    const auto taps = game::levels::TutorialTaps(lv, entries);
    ASSERT_EQ(taps.size(), 6u);
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
      PlayRng rng(seed);
      const auto kinds = level->Deal(rng);
      std::vector<int> picked;
      level->PlayDealt(PlayerStrength::greedy, kinds, rng, &picked);
      ASSERT_GE(picked.size(), 6u);
      for (size_t i = 0; i < 6; ++i) {
        const auto& t = layout.tiles[picked[i]];
        EXPECT_EQ(game::Helper::GetTileKey(t.layer, t.column, t.row), taps[i]) << "tap " << i;
      }
      // Level 1: three of kind 2, then three of kind 3; level 2: 21 21 14 14 21 14.
      const std::vector<int> first(picked.begin(), picked.begin() + 6);
      const std::vector<int> want =
          lv == 1 ? std::vector<int>{2, 2, 2, 3, 3, 3} : std::vector<int>{21, 21, 14, 14, 21, 14};
      EXPECT_EQ(PickedKinds(kinds, first), want);
    }
  }
}

TEST(LevelPlayer, TheFrameGroupsKindsClearsTriplesAndLosesAtSevenOthers) {
  struct Case {
    const char* what;
    std::vector<int> kinds;  // one per free tile of a single row
    bool won;
    int picks, boardLeft, frameLeft;
  };
  const Case cases[] = {
      // Greedy takes the most plentiful kind (B), then the pair it can make (A), then C.
      {"every kind a triple", {1, 1, 2, 2, 2, 1, 3, 3, 3}, true, 9, 0, 0},
      // Pairs of 1 and 2 stay, 3 to 7 come one each: seven in the frame lose at the 7th pick.
      {"seven outside triples", {1, 1, 2, 2, 3, 4, 5, 6, 7}, false, 7, 2, 7},
      // Six single kinds fill six slots and the board runs out without a loss.
      {"board empty, frame not", {1, 2, 3, 4, 5, 6}, false, 6, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlayableLevel level = Level(20, FreeRow(static_cast<int>(c.kinds.size()) / 3 * 3 + 3));
    for (auto strength : {PlayerStrength::greedy, PlayerStrength::lookahead}) {
      PlayRng rng(7);
      auto kinds = c.kinds;
      kinds.resize(level.tileCount(), -1);  // the rest of the row is not dealt
      const auto out = level.PlayDealt(strength, kinds, rng);
      EXPECT_EQ(out.won, c.won) << game::levels::StrengthName(strength);
      EXPECT_EQ(out.picks, c.picks) << game::levels::StrengthName(strength);
      EXPECT_EQ(out.boardLeft, c.boardLeft) << game::levels::StrengthName(strength);
      EXPECT_EQ(out.frameLeft, c.frameLeft) << game::levels::StrengthName(strength);
    }
  }
}

TEST(LevelPlayer, GreedyCompletesThenPairsThenTakesThePlentifulKind) {
  const PlayableLevel level = Level(20, FreeRow(9));
  PlayRng rng(3);
  std::vector<int> picked;
  const std::vector<int> kinds{3, 1, 2, 2, 1, 2, 3, 1, 3};
  level.PlayDealt(PlayerStrength::greedy, kinds, rng, &picked);
  const auto order = PickedKinds(kinds, picked);
  ASSERT_EQ(order.size(), 9u);
  // Each kind is free three times: the first pick starts a kind, the next two finish it.
  for (size_t i = 0; i < 9; i += 3) {
    EXPECT_EQ(order[i], order[i + 1]);
    EXPECT_EQ(order[i], order[i + 2]);
  }
}

TEST(LevelPlayer, ATowerLeavesNoChoiceAndCoversHoldTilesBack) {
  // Picks go top down: both players make the same picks on the same deal.
  const PlayableLevel level = Level(20, Tower(12), 21);
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    PlayRng a(seed);
    const auto kinds = level.Deal(a);
    PlayRng ra(seed), rb(seed);
    std::vector<int> greedy, lookahead;
    const auto g = level.PlayDealt(PlayerStrength::greedy, kinds, ra, &greedy);
    const auto l = level.PlayDealt(PlayerStrength::lookahead, kinds, rb, &lookahead);
    EXPECT_EQ(greedy, lookahead);
    EXPECT_EQ(g.won, l.won);
    for (size_t i = 0; i < greedy.size(); ++i) EXPECT_EQ(greedy[i], 11 - static_cast<int>(i));
    EXPECT_EQ(g.boardLeft + g.picks, 12);
  }
}

TEST(LevelPlayer, LookaheadWinsAtLeastAsOftenAsGreedyOnAHardLevel) {
  const game::LevelData data = tools::LevelGenerator().GenerateLevelData(199);
  const auto level = PlayableLevel::From(data, 199);  // a peak
  ASSERT_TRUE(level);
  int greedy = 0, lookahead = 0;
  for (int p = 0; p < 300; ++p) {
    const std::uint64_t seed = game::levels::PlaySeed(99, 199, p);
    greedy += level->Play(PlayerStrength::greedy, seed).won;
    lookahead += level->Play(PlayerStrength::lookahead, seed).won;
  }
  EXPECT_LT(greedy, 300) << "the level should be a test for the greedy player";
  EXPECT_GT(lookahead, greedy + 15);
}

TEST(LevelPlayer, TheExactSolverFindsWinsThePlayersMiss) {
  const game::LevelData data = tools::LevelGenerator().GenerateLevelData(2);
  const auto level = PlayableLevel::From(data, 2);  // four layers deep, after the tutorial's taps
  ASSERT_TRUE(level);
  ASSERT_LE(level->tileCount(), PlayableLevel::kMaxSolvedTiles);
  int greedyWins = 0, winnable = 0;
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    PlayRng deal(seed);
    const auto kinds = level->Deal(deal);
    PlayRng rng(seed);
    const bool greedyWon = level->PlayDealt(PlayerStrength::greedy, kinds, rng).won;
    const auto solved = level->Solve(kinds);
    ASSERT_NE(solved, game::levels::Solvable::unknown) << seed;
    if (greedyWon) {
      EXPECT_EQ(solved, game::levels::Solvable::winnable) << "seed " << seed;
    }
    greedyWins += greedyWon;
    winnable += solved == game::levels::Solvable::winnable;
  }
  EXPECT_GT(winnable, greedyWins) << "some deals the greedy player loses can be won";
  // Seven kinds that cannot all clear; and a search cut short says so.
  const PlayableLevel row = Level(20, FreeRow(12));
  std::vector<int> kinds{1, 1, 2, 2, 3, 4, 5, 6, 7, -1, -1, -1};
  EXPECT_EQ(row.Solve(kinds), game::levels::Solvable::unwinnable);
  kinds = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  EXPECT_EQ(row.Solve(kinds), game::levels::Solvable::winnable);
  const PlayableLevel tower = Level(20, Tower(12), 21);
  EXPECT_EQ(tower.Solve({1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5}), game::levels::Solvable::unwinnable);
  EXPECT_EQ(level->Solve(level->Deal(*std::make_unique<PlayRng>(3)), 1),
            game::levels::Solvable::unknown);
  EXPECT_EQ(Level(20, FreeRow(66)).Solve(std::vector<int>(66, 1)), game::levels::Solvable::unknown)
      << "too large to solve";
}

TEST(LevelPlayer, UnplayableLevelsSayWhy) {
  game::LevelData data;
  data.tileData[1] = FreeRow(3);
  data.tileData[2] = {"0,1,1,0", "0,2,1,0"};
  data.tileData[3] = {"0,1,1,0", "0,x,1,0", "0,3,1,0"};
  const std::pair<int, const char*> cases[] = {
      {2, "level 2 deals no tile (2 entries)"}, {3, "level 3: "}, {4, "level 4 has no layout"}};
  for (const auto& [lv, why] : cases) {
    std::string reason;
    EXPECT_FALSE(PlayableLevel::From(data, lv, &reason));
    EXPECT_EQ(reason.rfind(why, 0), 0u) << reason;
  }
}

TEST(LevelDifficulty, FiguresDependOnTheSeedAloneNotOnTheThreads) {
  const game::LevelData data = tools::LevelGenerator().GenerateLevelData(40);
  tools::DifficultyOptions one;
  one.plays = 6;
  one.threads = 1;
  tools::DifficultyOptions four = one;
  four.threads = 4;
  const auto a = tools::MeasureDifficulty(data, one);
  const auto b = tools::MeasureDifficulty(data, four);
  ASSERT_EQ(a.size(), 40u);
  EXPECT_EQ(tools::DifficultyCsv(a), tools::DifficultyCsv(b));
  for (const auto& f : a) {
    EXPECT_EQ(f.greedy.plays, 6);
    EXPECT_LE(f.greedy.earlyLosses, f.greedy.plays - f.greedy.wins);
    EXPECT_LE(f.greedy.BoardLeftAtLoss(), f.tiles - 7.0);
  }
  four.seed = one.seed + 1;
  EXPECT_NE(tools::DifficultyCsv(tools::MeasureDifficulty(data, four)), tools::DifficultyCsv(a))
      << "another seed, other deals";
  // Nearby seeds deal other boards, not the same boards in another order:
  // no deal of one run comes back in a run seeded next to it.
  for (const std::uint64_t seed : {0ull, 1ull, 2ull, 3ull, 18180ull, 18182ull}) {
    SCOPED_TRACE(seed);
    std::set<std::uint64_t> mine, near;
    for (int p = 0; p < 64; ++p) {
      mine.insert(game::levels::PlaySeed(seed, 20, p));
      near.insert(game::levels::PlaySeed(seed ^ 1, 20, p));
      near.insert(game::levels::PlaySeed(seed + 2, 20, p));
    }
    for (const std::uint64_t m : mine) EXPECT_EQ(near.count(m), 0u);
    // And the boards dealt from them differ.
    const std::uint64_t next = seed == 18180 ? tools::DifficultyOptions{}.seed : seed + 1;
    const auto level = PlayableLevel::From(data, 20);
    ASSERT_TRUE(level);
    int same = 0;
    for (int p = 0; p < 16; ++p) {
      PlayRng a(game::levels::PlaySeed(seed, 20, p)), b(game::levels::PlaySeed(next, 20, p));
      same += level->Deal(a) == level->Deal(b);
    }
    EXPECT_EQ(same, 0);
  }
  four.firstLevel = 30;
  four.lastLevel = 40;
  const auto part = tools::MeasureDifficulty(data, four);
  ASSERT_EQ(part.size(), 11u);
  EXPECT_EQ(part.front().level, 30);
  EXPECT_EQ(part.back().level, 40);
}

TEST(LevelDifficulty, TheToolWritesTheTableTheCsvAndTheChart) {
  storage_test::InstallKey();
  game::LevelData data = tools::LevelGenerator().GenerateLevelData(12);
  data.tileDataAdditional[13] = 5;
  storage_test::TempFolder dir;
  storage_test::WriteFile(dir / "levels.dat", tools::EncodeShippedLevelData(data));
  const std::string tool = storage_test::Quoted(storage_test::BinaryPath("stackmatch-tool"));
  const std::string file = storage_test::Quoted(dir / "levels.dat");
  auto r = storage_test::RunCommand(tool + " levels difficulty --plays 3 --threads 2 --csv " +
                                    storage_test::Quoted(dir / "d.csv") + " --png " +
                                    storage_test::Quoted(dir / "d.png") + " " + file);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("13 levels x 3 deals"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nall "), std::string::npos) << r.out;
  const std::string csv = storage_test::ReadFile(dir / "d.csv");
  EXPECT_EQ(csv.rfind("level,layout_level,tiles,kinds,plays,greedy_win,lookahead_win,", 0), 0u);
  EXPECT_NE(csv.find("\n13,5,"), std::string::npos) << "level 13 plays the layout of 5:\n" << csv;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 14);
  EXPECT_EQ(storage_test::ReadFile(dir / "d.png").substr(1, 3), "PNG");
  // A part of the set is named by the levels played.
  r = storage_test::RunCommand(tool + " levels difficulty --plays 2 --levels 1-10 " + file);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\n1-10 "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("1-100"), std::string::npos) << r.out;

  const std::pair<std::string, int> wrong[] = {
      {"--plays 0 " + file, 2},
      {"--threads many " + file, 2},
      {"--levels 5-2 " + file, 2},
      {"--levels 10-14 " + file, 1},  // the file has 13 levels
      {"--levels 14-20 " + file, 1},
      {"--fast " + file, 2},
      {file + " " + file, 2},
      {"--csv", 2},
      {storage_test::Quoted(dir / "missing.dat"), 1},
      {"--plays 1 --png " + storage_test::Quoted(dir / "no/such/d.png") + " " + file, 1},
  };
  for (const auto& [args, status] : wrong) {
    r = storage_test::RunCommand(tool + " levels difficulty " + args);
    EXPECT_EQ(r.status, status) << args << ": " << r.out;
    EXPECT_FALSE(r.err.empty()) << args;
  }
}

}  // namespace
