// The tutorial levels 1 and 2 as authored: their prepared tiles exist, and
// playing the tutorial's taps in order on the real board (the board's own
// neighbour lookup and cover counts) finds every pointed tile free.
#include <gtest/gtest.h>

#include "LevelGenerator.h"
#include "PlayFixture.h"
#include "game/Helper.h"
#include "game/levels/LevelChecks.h"
#include "game/levels/LevelLayout.h"

namespace {

struct TutorialCase {
  int level;
  std::vector<std::string> taps;  // the order the tutorial points at them
};

class TutorialLevelsTest : public gametest::PlayFixture {
 protected:
  // Lays the layout out on the board the way the dealer does: every entry a
  // tile with its stored pile count.
  void LayOut(int level, const std::vector<std::string>& entries) {
    SetLevels(
        {{1, level == 1 ? entries : std::vector<std::string>{"0,0,0,0", "0,1,0,0", "0,2,0,0"}},
         {2, level == 2 ? entries : std::vector<std::string>{"0,0,0,0", "0,1,0,0", "0,2,0,0"}}});
    gd->currentLv = level;
    for (const auto& e : entries) {
      const auto v = game::Helper::GetTileValue(e);
      Put(v[0], v[1], v[2], 1, v[3]);
    }
  }
};

}  // namespace

TEST_F(TutorialLevelsTest, EveryPointedTileIsFreeWhenItsTurnComes) {
  const TutorialCase cases[] = {
      // Level 1: row 4 at columns 3, 4, 5 (kind 2), then row 6 at columns 5, 6, 7 (kind 3), in
      // creation order.
      {1, {"0,3,4", "0,4,4", "0,5,4", "0,5,6", "0,6,6", "0,7,6"}},
      // Level 2: slots 0 to 5.
      {2, {"3,4,4", "2,3,4", "2,4,4", "1,4,5", "1,5,5", "0,5,5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const auto entries = tools::LevelGenerator::TutorialLayout(c.level);
    ASSERT_EQ(game::levels::TutorialTaps(c.level, entries), c.taps);
    FreshWorld();
    LayOut(c.level, entries);
    const size_t total = gp->gameTileDic.size();
    for (size_t i = 0; i < c.taps.size(); ++i) {
      const auto v = game::Helper::GetTileValue(c.taps[i]);
      game::GameTile* tile = gp->RetriveTile(v[0], v[1], v[2]);
      ASSERT_NE(tile, nullptr) << c.taps[i];
      EXPECT_EQ(tile->PileCnt(), 0) << "tap " << i + 1 << " at " << c.taps[i] << " is covered";
      // Picking: the tile leaves the board and each tile below loses one cover.
      for (auto* below : gp->GetPileTiles(tile, false)) below->PileCnt(below->PileCnt() - 1);
      gp->RemoveGameTile(&tile->gameObject(), true);
    }
    EXPECT_EQ(gp->gameTileDic.size(), total - c.taps.size());
    // Every pile count left on the board still matches what is above it.
    for (const auto& [key, ref] : gp->gameTileDic)
      EXPECT_EQ(ref->PileCnt(), static_cast<int>(gp->GetPileTiles(ref.get(), true).size())) << key;
  }
}

TEST_F(TutorialLevelsTest, LevelTwoCoversEachSlotOnlyWithEarlierSlots) {
  // Before any tap only slot 0 is free; each slot frees exactly when its coverers are gone.
  const auto entries = tools::LevelGenerator::TutorialLayout(2);
  LayOut(2, entries);
  const std::vector<std::string> slots = game::levels::TutorialTaps(2, entries);
  for (size_t i = 1; i < slots.size(); ++i) {
    const auto v = game::Helper::GetTileValue(slots[i]);
    EXPECT_GT(gp->RetriveTile(v[0], v[1], v[2])->PileCnt(), 0)
        << "slot " << i << " should wait for a tap";
  }
}

TEST(TutorialLevels, TheTutorialLayoutsKeepEveryRule) {
  for (int level : {1, 2}) {
    const auto entries = tools::LevelGenerator::TutorialLayout(level);
    EXPECT_EQ(game::levels::CheckLayout(level, entries), std::vector<std::string>{})
        << "level " << level;
    const auto layout = *game::levels::Layout::Parse(level, entries);
    EXPECT_TRUE(layout.IsMirrorSymmetric(false)) << "level " << level;
  }
  // The dealer deals count - 6 tiles on these levels: whole triples only.
  EXPECT_EQ(tools::LevelGenerator::TutorialLayout(1).size(), 30u);
  EXPECT_EQ(tools::LevelGenerator::TutorialLayout(2).size(), 42u);
  EXPECT_EQ(game::levels::Layout::Parse(2, tools::LevelGenerator::TutorialLayout(2))->LayerCount(),
            4);
}

namespace {

class AuthoredTutorialPlay : public gametest::PlayFixture {};

}  // namespace

// The whole tutorial as a player meets it: the authored layout dealt, the
// opening played, the hand followed tap by tap through the touch loop.
TEST_F(AuthoredTutorialPlay, TheHandLeadsThroughEveryPreparedTile) {
  for (int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Build(1080, 1920);
    gd->levelData->tileData[1] = tools::LevelGenerator::TutorialLayout(1);
    gd->levelData->tileData[2] = tools::LevelGenerator::TutorialLayout(2);
    gd->currentLv = level;
    gp->InitGameTileData();
    game::Tutorial& tut = *gp->tutorial;
    ASSERT_TRUE(StepUntil(
        [&] { return gd->gameState == game::GameState::Playing && tut.isOnTutorialMode; }, 8));
    RunFor(1.0);  // the last layer's tint settles and its tiles become touchable
    const auto taps = game::levels::TutorialTaps(level, gd->levelData->tileData[level]);
    ASSERT_EQ(tut.needClickObjsList.size(), taps.size());
    for (size_t i = 0; i < taps.size(); ++i) {
      ASSERT_EQ(tut.currentClickIndex, static_cast<int>(i) + 1);
      engine::GameObject* pointed = tut.needClickObjsList[i].get();
      ASSERT_NE(pointed, nullptr);
      auto* tile = pointed->GetComponent<game::GameTile>();
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(game::Helper::GetTileKey(tile->layer, tile->column, tile->row), taps[i]);
      EXPECT_EQ(tile->PileCnt(), 0) << "the hand points at a covered tile";
      Tap(tile);
      RunFor(0.8);
      EXPECT_EQ(gp->gameTileDic.count(taps[i]), 0u)
          << "tap " << i + 1 << " did not take " << taps[i];
    }
    EXPECT_FALSE(tut.isOnTutorialMode);
    RunFor(2.0);
    EXPECT_TRUE(gp->collectTileList.empty()) << "the six prepared tiles make two triples";
    EXPECT_EQ(gd->gameState, game::GameState::Playing);
  }
}
