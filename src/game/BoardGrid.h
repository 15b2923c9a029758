// The board's grid and its cover rule, as pure cell arithmetic: which cells a
// layer may use, and which cells of the next layer up or down overlap a tile.
// The board, the level checks and the level generator all ask it.
#pragma once

#include <array>

namespace game {

// Aligned layers have 9 columns and 10 rows. Shifted layers sit half a cell
// right and up, so they have one column and one row fewer.
constexpr int kAlignedColumns = 9;
constexpr int kAlignedRows = 10;

struct GridCell {
  int column = 0;
  int row = 0;
  bool operator==(const GridCell&) const = default;
};

constexpr int GridColumns(bool aligned) {
  return aligned ? kAlignedColumns : kAlignedColumns - 1;
}
constexpr int GridRows(bool aligned) {
  return aligned ? kAlignedRows : kAlignedRows - 1;
}

// Whether a cell lies inside the grid of a layer of that kind.
constexpr bool InGrid(int column, int row, bool aligned) {
  return column >= 0 && row >= 0 && column < GridColumns(aligned) && row < GridRows(aligned);
}

// The four cells of the adjacent layer (above or below: both are of the other
// kind) that overlap a tile at (column, row) on a layer of the given kind.
constexpr std::array<GridCell, 4> OverlapCells(int column, int row, bool aligned) {
  if (aligned)
    return {{{column - 1, row - 1}, {column, row - 1}, {column - 1, row}, {column, row}}};
  return {{{column, row}, {column + 1, row}, {column, row + 1}, {column + 1, row + 1}}};
}

// The column a cell mirrors to about the board's vertical centre line.
constexpr int MirroredColumn(int column, bool aligned) {
  return GridColumns(aligned) - 1 - column;
}

}  // namespace game
