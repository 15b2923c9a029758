// The grid's bounds per layer kind and the cover rule's cell arithmetic.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/BoardGrid.h"
#include "game/GameData.h"

using game::GridCell;

// An aligned layer has 9 columns and 10 rows, a shifted one 8 and 9. So column 8 is inside when
// aligned and outside when shifted, as is row 9.
TEST(BoardGrid, BoundsDependOnTheLayerKind) {
  struct Case {
    int column, row;
    bool aligned, inside;
  } cases[] = {
      {0, 0, true, true},   {8, 9, true, true},   {9, 0, true, false},
      {0, 10, true, false}, {7, 8, false, true},  {8, 0, false, false},
      {0, 9, false, false}, {-1, 0, true, false}, {0, -1, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::InGrid(c.column, c.row, c.aligned), c.inside)
        << c.column << "," << c.row << (c.aligned ? " aligned" : " shifted");
  // The constant holds the last valid indices, 8 and 9, not the counts.
  EXPECT_EQ(game::GameData::TileMaxRowAndColumn.x, game::GridColumns(true) - 1);
  EXPECT_EQ(game::GameData::TileMaxRowAndColumn.y, game::GridRows(true) - 1);
}

TEST(BoardGrid, OverlapsRunUpAndLeftFromAlignedTilesAndDownAndRightFromShiftedOnes) {
  using Cells = std::array<GridCell, 4>;
  // Arrays are compared element by element, so the order of the four cells is fixed too: the lower
  // row first, and the lower column first within it.
  EXPECT_EQ(game::OverlapCells(4, 4, true), (Cells{{{3, 3}, {4, 3}, {3, 4}, {4, 4}}}));
  EXPECT_EQ(game::OverlapCells(4, 4, false), (Cells{{{4, 4}, {5, 4}, {4, 5}, {5, 5}}}));
  // The rule is mutual: a tile overlaps a neighbour of the next layer exactly
  // when that neighbour overlaps it, over the whole grid of both kinds.
  for (const bool aligned : {true, false})
    for (int c = 0; c < game::GridColumns(aligned); ++c)
      for (int r = 0; r < game::GridRows(aligned); ++r)
        for (const GridCell n : game::OverlapCells(c, r, aligned)) {
          // Neighbours are not clipped to the grid. Aligned cell 0,0 yields -1,-1 among others,
          // and going back from there as a shifted cell must give 0,0 again.
          const auto back = game::OverlapCells(n.column, n.row, !aligned);
          EXPECT_NE(std::find(back.begin(), back.end(), GridCell{c, r}), back.end())
              << c << "," << r << (aligned ? " aligned" : " shifted");
        }
}

TEST(BoardGrid, MirroringKeepsACellInItsGrid) {
  // The mirror is the last column minus the column: 8 - c when aligned, 7 - c when shifted. Nine
  // columns have a middle one, 4, that maps to itself; with eight, 3 and 4 change places.
  EXPECT_EQ(game::MirroredColumn(0, true), 8);
  EXPECT_EQ(game::MirroredColumn(4, true), 4);
  EXPECT_EQ(game::MirroredColumn(0, false), 7);
  EXPECT_EQ(game::MirroredColumn(3, false), 4);
  for (const bool aligned : {true, false})
    for (int c = 0; c < game::GridColumns(aligned); ++c)
      EXPECT_EQ(game::MirroredColumn(game::MirroredColumn(c, aligned), aligned), c);
}
