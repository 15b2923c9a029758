// The authored level set: every layout keeps the rules, the generator is
// deterministic, and the set has the variety and the difficulty curve a
// designer asks for.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "LevelGenerator.h"
#include "game/levels/LevelChecks.h"
#include "game/levels/LevelLayout.h"

using tools::LevelGenerator;
using tools::LevelPlan;

namespace {

// Generating takes about a second; the tests share one run.
const std::vector<tools::GeneratedLevel>& Levels() {
  static const auto levels = LevelGenerator().GenerateLevels();
  return levels;
}

const game::LevelData& Data() {
  static const game::LevelData data = [] {
    game::LevelData d;
    for (const auto& g : Levels()) {
      d.tileData[g.level] = g.tileData;
      d.tileTypeMaxCnt[g.level] = g.plan.kindBase;
    }
    return d;
  }();
  return data;
}

game::levels::Layout LayoutOf(int level) {
  return *game::levels::Layout::Parse(level, Data().tileData.at(level));
}

}  // namespace

TEST(LevelGenerator, EveryAuthoredLayoutPassesEveryCheck) {
  ASSERT_EQ(Data().tileData.size(), static_cast<size_t>(LevelGenerator::kAuthoredLevelCount));
  const auto problems = game::levels::CheckLevelSet(Data());
  for (size_t i = 0; i < problems.size() && i < 40; ++i) ADD_FAILURE() << problems[i];
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems";
}

TEST(LevelGenerator, IsDeterministicAndDrivenByItsSeed) {
  // A second run agrees with the first; a shorter run is the start of the whole set, since
  // each level depends only on those before it. (The shipped-file test compares a whole run.)
  const game::LevelData again = LevelGenerator().GenerateLevelData(300);
  for (const auto& [n, entries] : again.tileData) {
    EXPECT_EQ(entries, Data().tileData.at(n)) << "level " << n;
    EXPECT_EQ(again.tileTypeMaxCnt.at(n), Data().tileTypeMaxCnt.at(n)) << "level " << n;
  }
  EXPECT_EQ(again.tileData.size(), 300u);
  EXPECT_TRUE(again.tileDataAdditional.empty());
  const auto first = LevelGenerator().GenerateLevels(40);
  // Another seed authors other layouts (the tutorial levels stay as drawn).
  const auto other = LevelGenerator(LevelGenerator::kSeed + 1).GenerateLevels(40);
  EXPECT_EQ(other[0].tileData, first[0].tileData);
  int differing = 0;
  for (size_t i = 2; i < other.size(); ++i) differing += other[i].tileData != first[i].tileData;
  EXPECT_GT(differing, 30);
}

TEST(LevelGenerator, FirstTenLevelsAreSmallAndGentle) {
  EXPECT_EQ(LayoutOf(1).LayerCount(), 2);
  EXPECT_EQ(LayoutOf(1).tiles.size(), 30u);
  for (int n = 1; n <= 10; ++n) {
    const auto layout = LayoutOf(n);
    EXPECT_LE(layout.tiles.size(), 66u) << "level " << n;
    EXPECT_LE(layout.LayerCount(), 4) << "level " << n;
    // Up to level 14 the dealer takes three off the base: 5 or 6 kinds here.
    EXPECT_LE(Data().GetKindBase(n), 10) << "level " << n;
  }
}

TEST(LevelGenerator, DifficultyRisesWithBreathersAfterPeaks) {
  // Averages per hundred levels: tiles, depth and kind base never fall and clearly rise overall.
  auto average = [](int from, int to, auto value) {
    double sum = 0;
    for (int n = from; n <= to; ++n) sum += value(n);
    return sum / (to - from + 1);
  };
  auto tiles = [](int n) { return static_cast<double>(Data().tileData.at(n).size()); };
  auto layers = [](int n) { return static_cast<double>(LayoutOf(n).LayerCount()); };
  auto kinds = [](int n) { return static_cast<double>(Data().GetKindBase(n)); };
  double lastTiles = 0, lastLayers = 0, lastKinds = 0;
  for (int from = 11; from + 99 <= LevelGenerator::kAuthoredLevelCount; from += 100) {
    const double t = average(from, from + 99, tiles), l = average(from, from + 99, layers),
                 k = average(from, from + 99, kinds);
    EXPECT_GE(t, lastTiles * 0.97) << "levels " << from << "+";
    EXPECT_GE(l, lastLayers * 0.97) << "levels " << from << "+";
    EXPECT_GE(k, lastKinds - 0.05) << "levels " << from << "+";
    lastTiles = t, lastLayers = l, lastKinds = k;
  }
  EXPECT_GT(average(1300, 1399, tiles), 2.5 * average(3, 10, tiles));
  EXPECT_GT(average(1300, 1399, layers), average(11, 110, layers) + 2);
  EXPECT_GT(average(1300, 1399, kinds), average(15, 114, kinds) + 3);
  // The rhythm: every ninth level of a block is the hardest of it, the tenth the easiest.
  int peaks = 0, breathers = 0, blocks = 0;
  for (int start = 21; start + 9 <= LevelGenerator::kAuthoredLevelCount; start += 10, ++blocks) {
    int most = start, least = start;
    for (int n = start; n < start + 10; ++n) {
      if (tiles(n) * layers(n) > tiles(most) * layers(most)) most = n;
      if (tiles(n) * layers(n) < tiles(least) * layers(least)) least = n;
    }
    peaks += most == start + 8;
    breathers += least == start + 9;
  }
  EXPECT_GE(peaks, blocks * 9 / 10);
  EXPECT_EQ(breathers, blocks);
  // Depth spans the whole range.
  std::set<int> depths;
  for (int n = 1; n <= LevelGenerator::kAuthoredLevelCount; ++n)
    depths.insert(LayoutOf(n).LayerCount());
  EXPECT_EQ(*depths.begin(), 2);
  EXPECT_EQ(*depths.rbegin(), 8);
}

TEST(LevelGenerator, SilhouettesAreManyAndVaried) {
  const auto summary = game::levels::SummarizeLevelSet(Data());
  EXPECT_GT(summary.distinctSilhouettes, 400);
  std::map<std::string, int> families;
  for (const auto& g : Levels()) families[g.shape.substr(0, g.shape.find('/'))]++;
  EXPECT_GE(families.size(), 35u);
  for (const auto& [family, count] : families)
    EXPECT_LT(count, LevelGenerator::kAuthoredLevelCount / 10) << family << " dominates the set";
  // No family twice in a row.
  for (size_t i = 1; i < Levels().size(); ++i) {
    const auto& a = Levels()[i - 1].shape;
    const auto& b = Levels()[i].shape;
    EXPECT_NE(a.substr(0, a.find('/')), b.substr(0, b.find('/')))
        << "levels " << i << " and " << i + 1;
  }
}

TEST(LevelGenerator, PlanFollowsTheBlockRhythm) {
  EXPECT_EQ(LevelGenerator::PlanFor(19).beat, LevelPlan::Beat::peak);
  EXPECT_EQ(LevelGenerator::PlanFor(20).beat, LevelPlan::Beat::breather);
  EXPECT_EQ(LevelGenerator::PlanFor(21).beat, LevelPlan::Beat::normal);
  for (int n : {19, 509, 1449}) {
    const auto peak = LevelGenerator::PlanFor(n), breather = LevelGenerator::PlanFor(n + 1);
    EXPECT_GT(peak.tiles, breather.tiles) << n;
    EXPECT_GT(peak.layers, breather.layers) << n;
    EXPECT_GT(peak.kindBase, breather.kindBase) << n;
  }
}
