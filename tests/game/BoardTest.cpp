// The board model: keys, entries, layer kinds, cover neighbours, positions,
// draw orders and the tile's selection behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "PlayFixture.h"
#include "game/Helper.h"

using game::GamePlay;
using game::GameTile;
using game::Helper;
using gametest::PlayFixture;

namespace {

// Turns tiles into a set of their keys, so a test can compare neighbours without depending on the
// order they are returned in.
std::set<std::string> Keys(const std::vector<GameTile*>& tiles) {
  std::set<std::string> out;
  for (auto* t : tiles) out.insert(Helper::GetTileKey(t->layer, t->column, t->row));
  return out;
}

// Level 1 is odd: layer 0 aligned, layer 1 shifted. Level 2 the other way round.
struct BoardFixture : PlayFixture {
  void SetUp() override {
    // Two layouts are defined, and the second argument maps levels to them: level 3 plays layout 2
    // and level 4 plays layout 1. This makes level number and layout number differ in parity.
    PlayFixture::SetUp();
    SetLevels({{1, {"0,0,0,0", "0,1,0,0", "0,2,0,0"}}, {2, {"0,0,0,0", "0,1,0,0", "0,2,0,0"}}},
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
  // Pieces that are empty, not whole numbers, too large for an int, split by an inner space or
  // given two signs must all throw. A trailing comma counts as an empty last piece.
  for (const char* bad : {"", "2,,7,1", "2,a,7,1", "1.5,2", "2,5,7,1,", "99999999999,1", "1 2,3",
                          "2, ,7,1", "+-1,2", "1, +-2"})
    EXPECT_THROW(Helper::GetTileValue(bad), std::invalid_argument) << bad;
}

// A layer is aligned when layout number plus layer is odd: 1 + 0 and 2 + 1 are aligned, 1 + 1 and
// 2 + 0 are shifted.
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
    // GetLayerType takes just the layer and reads the level from the game data, so the level must
    // be set before each call.
    gd->currentLv = c.level;
    EXPECT_EQ(Helper::GetLayerType(c.layer), c.aligned)
        << "level " << c.level << " layer " << c.layer;
  }
}

TEST_F(BoardFixture, AnAlignedTileIsCoveredByTheFourShiftedTilesUpAndLeft) {
  gd->currentLv = 1;
  // The last argument is the number of tiles covering this one; Put takes it as given and it isn't
  // worked out from the board.
  auto* below = Put(0, 4, 4, 1, 4);
  // The tile at 5,5 touches nothing of 4,4 and is there to show that it is left out.
  for (auto [c, r] : {std::pair{3, 3}, {4, 3}, {3, 4}, {4, 4}, {5, 5}}) Put(1, c, r, 1);
  EXPECT_EQ(Keys(gp->GetPileTiles(below, true)),
            (std::set<std::string>{"1,3,3", "1,4,3", "1,3,4", "1,4,4"}));
  // A shifted tile covers the four aligned tiles right and above it.
  for (auto [c, r] : {std::pair{5, 4}, {4, 5}, {5, 5}}) Put(0, c, r, 1);
  // This is the shifted tile placed above, now asked for the layer below with false instead of the
  // layer above with true.
  auto* top = gp->RetriveTile(1, 4, 4);
  EXPECT_EQ(Keys(gp->GetPileTiles(top, false)),
            (std::set<std::string>{"0,4,4", "0,5,4", "0,4,5", "0,5,5"}));
}

TEST_F(BoardFixture, OnAnEvenLevelTheNeighbourOffsetsSwapBetweenTheLayers) {
  gd->currentLv = 2;
  auto* below = Put(0, 4, 4, 1);  // shifted on level 2
  // The tile at 3,3 would cover 4,4 if layer 0 were aligned; here it must be left out.
  for (auto [c, r] : {std::pair{4, 4}, {5, 4}, {4, 5}, {5, 5}, {3, 3}}) Put(1, c, r, 1);
  EXPECT_EQ(Keys(gp->GetPileTiles(below, true)),
            (std::set<std::string>{"1,4,4", "1,5,4", "1,4,5", "1,5,5"}));
}

TEST_F(BoardFixture, ALevelReusingALayoutTakesThatLayoutsNeighbours) {
  // Taken by its own odd number, level 3 would have an aligned layer 0 and the answer would be
  // 1,3,3 instead of 1,5,5.
  gd->currentLv = 3;  // plays layout 2, so layer 0 is shifted
  auto* below = Put(0, 4, 4, 1);
  Put(1, 5, 5, 1);
  Put(1, 3, 3, 1);
  EXPECT_EQ(Keys(gp->GetPileTiles(below, true)), (std::set<std::string>{"1,5,5"}));
}

TEST_F(BoardFixture, ShiftedTilePositionAndDrawOrder) {
  gd->currentLv = 1;  // layer 1 is shifted
  auto* t = Put(1, 5, 4, 1);
  // Cells are 125 wide and 130 high, and a shifted layer moves by half a cell: 5 * 125 + 62.5 =
  // 687.5 and 4 * 130 + 65 = 585. The aligned tile below has 625 and 520, without the half.
  EXPECT_FLOAT_EQ(t->gameObject().localPosition.x, 687.5f);
  EXPECT_FLOAT_EQ(t->gameObject().localPosition.y, 585.f);
  EXPECT_EQ(t->tileSp->sortingOrder, 11);
  auto* a = Put(0, 5, 4, 1);
  EXPECT_FLOAT_EQ(a->gameObject().localPosition.x, 625.f);
  EXPECT_FLOAT_EQ(a->gameObject().localPosition.y, 520.f);
  EXPECT_EQ(a->tileSp->sortingOrder, 1);
}

TEST_F(BoardFixture, ACoveringTileAlwaysDrawsOverTheTilesItCovers) {
  for (int level : {1, 2}) {
    gd->currentLv = level;
    // Columns 0 to 7 and rows 0 to 8 exist in both kinds of layer, so the same loops serve both
    // levels.
    for (int c = 0; c < 8; ++c)
      for (int r = 0; r < 9; ++r) {
        GameTile probe;
        probe.layer = 1;
        probe.column = c;
        probe.row = r;
        const int top = GamePlay::GetTileOrder(1, c, r);
        const bool aligned = Helper::GetLayerType(1);
        // Offsets to the four cells of layer 0 that a layer 1 tile lies on: -1 and 0 when layer 1
        // is aligned, 0 and 1 when it is shifted. Cells beyond the edge are compared too.
        const int dc[4] = {aligned ? -1 : 0, aligned ? 0 : 1, aligned ? -1 : 0, aligned ? 0 : 1};
        const int dr[4] = {aligned ? -1 : 0, aligned ? -1 : 0, aligned ? 0 : 1, aligned ? 0 : 1};
        for (int i = 0; i < 4; ++i) EXPECT_GT(top, GamePlay::GetTileOrder(0, c + dc[i], r + dr[i]));
      }
  }
}

// Takes the four covers away one by one and follows the count 3, 2, 1, 0. The tint must stay
// through the first three and turn white at zero.
TEST_F(BoardFixture, ATileTurnsWhiteOnlyWhenAllFourCoversAreGone) {
  gd->currentLv = 1;
  auto* below = Put(0, 4, 4, 1, 4);
  std::vector<GameTile*> covers;
  for (auto [c, r] : {std::pair{3, 3}, {4, 3}, {3, 4}, {4, 4}}) covers.push_back(Put(1, c, r, 1));
  EXPECT_EQ(below->tileSp->color, GameTile::kCoveredTint);
  for (size_t i = 0; i < covers.size(); ++i) {
    auto* cover = covers[i];
    gp->RemoveGameTile(&cover->gameObject(), true);
    // RemoveGameTile leaves the cover counts alone, so whoever removes a tile must lower them for
    // the tiles beneath. GetPileTiles still finds those, as it goes by the removed tile's own
    // layer and cell.
    for (auto* t : gp->GetPileTiles(cover, false)) t->PileCnt(t->PileCnt() - 1);
    EXPECT_EQ(below->PileCnt(), 3 - static_cast<int>(i));
    EXPECT_EQ(below->tileSp->color == engine::Color::White(), i == 3)
        << "after " << i + 1 << " picks";
  }
}

TEST_F(BoardFixture, OnlyTheLayerDirectlyAboveCovers) {
  gd->currentLv = 1;
  auto* bottom = Put(0, 4, 4, 1, 0);
  // Layers 0 and 2 are of the same kind, so this tile hides the lower one completely and still
  // doesn't count as a cover.
  Put(2, 4, 4, 1);  // exactly over it, two layers up
  EXPECT_TRUE(gp->GetPileTiles(bottom, true).empty());
}

TEST_F(BoardFixture, RetriveAndRemoveWorkByKeyOnly) {
  gd->currentLv = 1;
  auto* t = Put(0, 2, 3, 1);
  EXPECT_EQ(gp->RetriveTile(0, 2, 3), t);
  EXPECT_EQ(gp->RetriveTile(0, -1, -1), nullptr);
  EXPECT_EQ(gp->RetriveTile(1, 2, 3), nullptr);
  // A tile no longer in the map is left alone, even when asked to destroy it.
  gp->RemoveGameTile(&t->gameObject(), false);
  EXPECT_EQ(gp->RetriveTile(0, 2, 3), nullptr);
  // The reference tests false once its object is destroyed, so it can be checked later where the
  // plain pointer couldn't.
  auto ref = t->gameObject().ref();
  gp->RemoveGameTile(&t->gameObject(), true);
  Step(1);
  EXPECT_TRUE(ref) << "not destroyed: its key was not on the board";
  auto* u = Put(0, 1, 1, 1);
  auto uref = u->gameObject().ref();
  // The counterpart: this tile's key is still on the board, so the same call does destroy it by
  // the next frame.
  gp->RemoveGameTile(&u->gameObject(), true);
  Step(1);
  EXPECT_FALSE(uref);
}

TEST_F(BoardFixture, SelectingLiftsTheTileAndDeselectingRestoresItsOrder) {
  gd->currentLv = 1;
  auto* t = Put(1, 5, 4, 1);
  t->IsSelected(true);
  EXPECT_EQ(t->tileSp->sortingOrder, GameTile::kSelectedOrder);
  // If the second call saved the current order again, it would save the raised one, and
  // deselecting could no longer bring back 11.
  t->IsSelected(true);  // selecting again keeps the saved order
  // Gives the scaling time to finish, as the size changes over several frames and not at once.
  RunFor(0.2);
  EXPECT_FLOAT_EQ(t->gameObject().localScale.x, 1.25f);
  EXPECT_FLOAT_EQ(t->gameObject().localScale.z, 0.f);
  t->IsSelected(false);
  EXPECT_EQ(t->tileSp->sortingOrder, 11);
  RunFor(0.2);
  EXPECT_FLOAT_EQ(t->gameObject().localScale.y, 1.f);
}

TEST_F(BoardFixture, TypeSetsThePictureAndStartWritesItAgain) {
  // Type 7 selects the picture "tile_7", already set before any frame has run.
  auto* t = Put(0, 0, 0, 7, 0);
  EXPECT_EQ(t->tileSp->sprite->name, "tile_7");
  // Clears the picture so that its return after one frame can come from nowhere but the start
  // hook.
  t->tileSp->sprite = nullptr;
  Step(1);  // the tile's start hook
  ASSERT_NE(t->tileSp->sprite, nullptr);
  EXPECT_EQ(t->tileSp->sprite->name, "tile_7");
}
