// Whole levels played through the touch loop, from the deal to the end.
#include <map>

#include "PlayFixture.h"

namespace gametest {
namespace {

using game::GameState;
using game::GameTile;

class PlayThroughTest : public PlayFixture {
 protected:
  // A pyramid of three layers: 5x4, 4x3 and 3x2 cells, 38 tiles in all;
  // two of them are dropped so that the count is a multiple of three.
  std::vector<std::string> Pyramid() {
    std::vector<std::string> out;
    const int sizes[3][2] = {{5, 4}, {4, 3}, {3, 2}};
    for (int l = 0; l < 3; ++l)
      for (int r = 0; r < sizes[l][1]; ++r)
        for (int c = 0; c < sizes[l][0]; ++c) {
          if (l == 2 && r == 1 && c > 0) continue;
          out.push_back(std::to_string(l) + "," + std::to_string(c + 2) + "," +
                        std::to_string(r + 2) + ",0");
        }
    return out;
  }
  // Pile counts from the cover rule, as the level editor stores them.
  void FillPileCounts(std::vector<std::string>& layout, int lv) {
    std::map<std::string, int> cnt;
    std::vector<std::vector<int>> v;
    for (auto& e : layout) v.push_back(game::Helper::GetTileValue(e));
    for (auto& a : v)
      for (auto& b : v) {
        if (b[0] != a[0] + 1) continue;
        const bool aligned = game::Helper::IsAlignedLayer(a[0], lv);
        const int dc = b[1] - a[1], dr = b[2] - a[2];
        const bool covers = aligned ? (dc >= -1 && dc <= 0 && dr >= -1 && dr <= 0)
                                    : (dc >= 0 && dc <= 1 && dr >= 0 && dr <= 1);
        if (covers) a[3]++;
      }
    layout.clear();
    for (auto& a : v)
      layout.push_back(std::to_string(a[0]) + "," + std::to_string(a[1]) + "," +
                       std::to_string(a[2]) + "," + std::to_string(a[3]));
  }
  // Taps free tiles, preferring a kind already waiting in the frame.
  GameState PlayOut() {
    for (int guard = 0; guard < 500 && gd->gameState == GameState::Playing; ++guard) {
      GameTile* best = nullptr;
      int bestWaiting = -1;
      for (auto& entry : gp->gameTileDic) {
        GameTile* t = entry.second.get();
        if (!t || t->PileCnt() != 0) continue;
        int waiting = 0;
        for (auto& f : gp->collectTileList)
          if (f && !f->isCleaning && f->Type() == t->Type()) ++waiting;
        if (waiting > bestWaiting) {
          best = t;
          bestWaiting = waiting;
        }
      }
      if (!best) {
        Step();
        continue;
      }
      RunFor(0.8);  // the tiles under a picked one become touchable
      Tap(best);
    }
    RunFor(2.0);
    return gd->gameState;
  }
};

TEST_F(PlayThroughTest, LevelPlaysFromTheDealToItsEnd) {
  int wins = 0;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Build(1080, 1920);
    engine::Random::Seed(seed);
    gd->currentLv = 3;
    auto layout = Pyramid();
    FillPileCounts(layout, 3);
    ASSERT_EQ(layout.size() % 3, 0u);
    gd->levelData->tileData[3] = layout;
    gp->InitGameTileData();
    RunFor(2.0);
    ASSERT_EQ(gd->gameState, GameState::Playing);
    const GameState end = PlayOut();
    ASSERT_TRUE(end == GameState::Win || end == GameState::Lose) << game::GameStateName(end);
    if (end == GameState::Win) {
      ++wins;
      EXPECT_TRUE(gp->gameTileDic.empty());
      EXPECT_TRUE(gp->collectTileList.empty());
      EXPECT_EQ(gd->currentScore % 300, 0);
      EXPECT_GE(gd->currentScore, 300 * static_cast<int>(layout.size() / 3));
    } else {
      EXPECT_GE(gp->collectTileList.size(), 7u);
    }
  }
  EXPECT_GT(wins, 0);
}

}  // namespace
}  // namespace gametest
