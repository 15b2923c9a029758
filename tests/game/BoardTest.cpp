// The board model: keys, entries, layer kinds, cover neighbours, positions,
// draw orders and the tile's selection behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "game/Helper.h"
#include "support/TestWorld.h"

using game::GamePlay;
using game::GameTile;
using game::Helper;
using testing_support::TestWorld;

namespace {

std::set<std::string> Keys(const std::vector<GameTile*>& tiles) {
  std::set<std::string> out;
  for (auto* t : tiles) out.insert(Helper::GetTileKey(t->layer, t->column, t->row));
  return out;
}

// Level 1 is odd: layer 0 aligned, layer 1 shifted. Level 2 the other way round.
struct BoardFixture : ::testing::Test {
  TestWorld w;
  void SetUp() override {
    w.SetLevels({{1, {"0,0,0,0", "0,1,0,0", "0,2,0,0"}}, {2, {"0,0,0,0", "0,1,0,0", "0,2,0,0"}}},
                {{3, 2}, {4, 1}});
  }
};

}  // namespace

TEST(TileKey, JoinsTheNumbersWithCommas) {
  EXPECT_EQ(Helper::GetTileKey(2, 5, 4), "2,5,4");
  EXPECT_EQ(Helper::GetTileKey(0, -1, 10), "0,-1,10");
}

TEST(TileValue, ReadsEveryPieceAsAnInteger) {
  EXPECT_EQ(Helper::GetTileValue("2,5,7,1"), (std::vector<int>{2, 5, 7, 1}));
  EXPECT_EQ(Helper::GetTileValue("-3"), (std::vector<int>{-3}));
  EXPECT_EQ(Helper::GetTileValue(" 1,2 "), (std::vector<int>{1, 2}));  // spaces around a number
  for (const char* bad :
       {"", "2,,7,1", "2,a,7,1", "1.5,2", "2,5,7,1,", "99999999999,1", "1 2,3", "2, ,7,1"})
    EXPECT_THROW(Helper::GetTileValue(bad), std::invalid_argument) << bad;
}

TEST_F(BoardFixture, LayerKindsFollowTheLayoutLevel) {
  struct Case {
    int level, layer;
    bool aligned;
  } cases[] = {
      {1, 0, true},  {1, 1, false}, {1, 2, true},  {1, 3, false},  // odd layout
      {2, 0, false}, {2, 1, true},  {2, 2, false}, {2, 3, true},   // even layout
      {3, 0, false}, {3, 1, true},  // level 3 reuses layout 2: the kinds of 2, not of 3
      {4, 0, true},                 // level 4 reuses layout 1
  };
  for (auto c : cases) {
    w.root().currentLv = c.level;
    EXPECT_EQ(Helper::GetLayerType(c.layer), c.aligned)
        << "level " << c.level << " layer " << c.layer;
  }
}

TEST_F(BoardFixture, AnAlignedTileIsCoveredByTheFourShiftedTilesUpAndLeft) {
  w.root().currentLv = 1;
  auto* below = w.AddTile(0, 4, 4, 4);
  for (auto [c, r] : {std::pair{3, 3}, {4, 3}, {3, 4}, {4, 4}, {5, 5}}) w.AddTile(1, c, r);
  EXPECT_EQ(Keys(w.play().GetPileTiles(below, true)),
            (std::set<std::string>{"1,3,3", "1,4,3", "1,3,4", "1,4,4"}));
  // A shifted tile covers the four aligned tiles right and above it.
  for (auto [c, r] : {std::pair{5, 4}, {4, 5}, {5, 5}}) w.AddTile(0, c, r);
  auto* top = w.play().RetriveTile(1, 4, 4);
  EXPECT_EQ(Keys(w.play().GetPileTiles(top, false)),
            (std::set<std::string>{"0,4,4", "0,5,4", "0,4,5", "0,5,5"}));
}

TEST_F(BoardFixture, OnAnEvenLevelTheNeighbourOffsetsSwapBetweenTheLayers) {
  w.root().currentLv = 2;
  auto* below = w.AddTile(0, 4, 4);  // shifted on level 2
  for (auto [c, r] : {std::pair{4, 4}, {5, 4}, {4, 5}, {5, 5}, {3, 3}}) w.AddTile(1, c, r);
  EXPECT_EQ(Keys(w.play().GetPileTiles(below, true)),
            (std::set<std::string>{"1,4,4", "1,5,4", "1,4,5", "1,5,5"}));
}

TEST_F(BoardFixture, ALevelReusingALayoutTakesThatLayoutsNeighbours) {
  w.root().currentLv = 3;  // plays layout 2, so layer 0 is shifted
  auto* below = w.AddTile(0, 4, 4);
  w.AddTile(1, 5, 5);
  w.AddTile(1, 3, 3);
  EXPECT_EQ(Keys(w.play().GetPileTiles(below, true)), (std::set<std::string>{"1,5,5"}));
}

TEST_F(BoardFixture, ShiftedTilePositionAndDrawOrder) {
  w.root().currentLv = 1;  // layer 1 is shifted
  auto* t = w.AddTile(1, 5, 4);
  EXPECT_FLOAT_EQ(t->gameObject().localPosition.x, 687.5f);
  EXPECT_FLOAT_EQ(t->gameObject().localPosition.y, 585.f);
  EXPECT_EQ(t->tileSp->sortingOrder, 11);
  auto* a = w.AddTile(0, 5, 4);
  EXPECT_FLOAT_EQ(a->gameObject().localPosition.x, 625.f);
  EXPECT_FLOAT_EQ(a->gameObject().localPosition.y, 520.f);
  EXPECT_EQ(a->tileSp->sortingOrder, 1);
}

TEST_F(BoardFixture, ACoveringTileAlwaysDrawsOverTheTilesItCovers) {
  for (int level : {1, 2}) {
    w.root().currentLv = level;
    for (int c = 0; c < 8; ++c)
      for (int r = 0; r < 9; ++r) {
        GameTile probe;
        probe.layer = 1;
        probe.column = c;
        probe.row = r;
        const int top = GamePlay::GetTileOrder(1, c, r);
        const bool aligned = Helper::GetLayerType(1);
        const int dc[4] = {aligned ? -1 : 0, aligned ? 0 : 1, aligned ? -1 : 0, aligned ? 0 : 1};
        const int dr[4] = {aligned ? -1 : 0, aligned ? -1 : 0, aligned ? 0 : 1, aligned ? 0 : 1};
        for (int i = 0; i < 4; ++i) EXPECT_GT(top, GamePlay::GetTileOrder(0, c + dc[i], r + dr[i]));
      }
  }
}

TEST_F(BoardFixture, ATileTurnsWhiteOnlyWhenAllFourCoversAreGone) {
  w.root().currentLv = 1;
  auto* below = w.AddTile(0, 4, 4, 4);
  std::vector<GameTile*> covers;
  for (auto [c, r] : {std::pair{3, 3}, {4, 3}, {3, 4}, {4, 4}})
    covers.push_back(w.AddTile(1, c, r));
  EXPECT_EQ(below->tileSp->color, GameTile::kCoveredTint);
  for (size_t i = 0; i < covers.size(); ++i) {
    auto* cover = covers[i];
    w.play().RemoveGameTile(&cover->gameObject(), true);
    for (auto* t : w.play().GetPileTiles(cover, false)) t->PileCnt(t->PileCnt() - 1);
    EXPECT_EQ(below->PileCnt(), 3 - static_cast<int>(i));
    EXPECT_EQ(below->tileSp->color == engine::Color::White(), i == 3)
        << "after " << i + 1 << " picks";
  }
}

TEST_F(BoardFixture, OnlyTheLayerDirectlyAboveCovers) {
  w.root().currentLv = 1;
  auto* bottom = w.AddTile(0, 4, 4, 0);
  w.AddTile(2, 4, 4);  // exactly over it, two layers up
  EXPECT_TRUE(w.play().GetPileTiles(bottom, true).empty());
}

TEST_F(BoardFixture, RetriveAndRemoveWorkByKeyOnly) {
  w.root().currentLv = 1;
  auto* t = w.AddTile(0, 2, 3);
  EXPECT_EQ(w.play().RetriveTile(0, 2, 3), t);
  EXPECT_EQ(w.play().RetriveTile(0, -1, -1), nullptr);
  EXPECT_EQ(w.play().RetriveTile(1, 2, 3), nullptr);
  // A tile no longer in the map is left alone, even when asked to destroy it.
  w.play().RemoveGameTile(&t->gameObject(), false);
  EXPECT_EQ(w.play().RetriveTile(0, 2, 3), nullptr);
  auto ref = t->gameObject().ref();
  w.play().RemoveGameTile(&t->gameObject(), true);
  w.Frames(1);
  EXPECT_TRUE(ref) << "not destroyed: its key was not on the board";
  auto* u = w.AddTile(0, 1, 1);
  auto uref = u->gameObject().ref();
  w.play().RemoveGameTile(&u->gameObject(), true);
  w.Frames(1);
  EXPECT_FALSE(uref);
}

TEST_F(BoardFixture, SelectingLiftsTheTileAndDeselectingRestoresItsOrder) {
  w.root().currentLv = 1;
  auto* t = w.AddTile(1, 5, 4);
  t->IsSelected(true);
  EXPECT_EQ(t->tileSp->sortingOrder, GameTile::kSelectedOrder);
  t->IsSelected(true);  // selecting again keeps the saved order
  w.Seconds(0.2);
  EXPECT_FLOAT_EQ(t->gameObject().localScale.x, 1.25f);
  EXPECT_FLOAT_EQ(t->gameObject().localScale.z, 0.f);
  t->IsSelected(false);
  EXPECT_EQ(t->tileSp->sortingOrder, 11);
  w.Seconds(0.2);
  EXPECT_FLOAT_EQ(t->gameObject().localScale.y, 1.f);
}

TEST_F(BoardFixture, TypeSetsThePictureAndStartWritesItAgain) {
  auto* t = w.AddTile(0, 0, 0, 0, 7);
  EXPECT_EQ(t->tileSp->sprite->name, "tile_7");
  t->tileSp->sprite = nullptr;
  w.Frames(1);  // the tile's start hook
  ASSERT_NE(t->tileSp->sprite, nullptr);
  EXPECT_EQ(t->tileSp->sprite->name, "tile_7");
}
