// The geometry of one level layout as the level rules see it: tiles with
// their layer, cell and pile count, the layer kinds, grid bounds and cover
// neighbours, and the text form of tile entries. Shared by the level editor,
// the level checks and the designer tools (generator, printouts, player).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/BoardGrid.h"

namespace game::levels {

struct LayoutTile {
  int layer = 0;
  int column = 0;
  int row = 0;
  int pileCnt = 0;
};

// The grid and the cover rule are the board's own.
using game::GridColumns;
using game::GridRows;
using game::InGrid;
using game::kAlignedColumns;
using game::kAlignedRows;
using game::MirroredColumn;
using game::OverlapCells;

// Layer n of a layout is aligned when n + layoutLevel is odd.
bool IsAlignedLayer(int layer, int layoutLevel);
// Board position of a cell in cell units (the shifted layers add half a cell).
std::pair<double, double> CellCentre(int column, int row, bool aligned);

// "layer,column,row,pileCnt"
std::string FormatEntry(const LayoutTile& t);
// Why an entry is not a tile: a format (engine::Localization::Fill) and its arguments.
struct EntryFault {
  std::string format;
  std::vector<std::string> args;
  int counted = -1;  // the argument holding a count the format agrees with
};
// Parses one entry; nullopt (with a reason) unless it is exactly four integers.
std::optional<LayoutTile> ParseEntry(const std::string& entry, std::string* why = nullptr,
                                     EntryFault* fault = nullptr);

// A parsed layout of one authored level (its number fixes the layer kinds).
class Layout {
 public:
  int level = 0;
  std::vector<LayoutTile> tiles;  // call Reindex() after changing it

  Layout() = default;
  Layout(int lv, std::vector<LayoutTile> t) : level(lv), tiles(std::move(t)) { Reindex(); }

  // Parses every entry; nullopt with the first bad entry's reason.
  static std::optional<Layout> Parse(int level, const std::vector<std::string>& entries,
                                     std::string* why = nullptr);
  std::vector<std::string> Entries() const;

  bool Aligned(int layer) const { return IsAlignedLayer(layer, level); }
  int LayerCount() const;  // top layer + 1 (0 when empty)
  int TilesOnLayer(int layer) const;
  // Index of the tile at that key, or -1.
  int Find(int layer, int column, int row) const;
  // The pile count each tile should carry: tiles of the next layer up among
  // its four overlap cells.
  int CoverCount(const LayoutTile& t) const;
  // Tiles of the layer below among the four overlap cells (what it rests on).
  int SupportCount(const LayoutTile& t) const;
  // Sets every tile's pile count from the cover rule.
  void RecomputePileCounts();

  // The silhouette: the bottom layer's cells in half-cell units, moved so the
  // lowest x and y are 0, as a sorted text. Two layouts with the same outline
  // give the same text whatever their layer kinds.
  std::string SilhouetteKey() const;
  // Whether every layer (or only the bottom one) mirrors onto itself about the
  // board's vertical centre line.
  bool IsMirrorSymmetric(bool bottomOnly) const;
  // The lowest layer that does not mirror onto itself, or -1 when every one does.
  int AsymmetricLayer(bool bottomOnly) const;

  // Rebuilds the key index that Find uses.
  void Reindex();

 private:
  struct Key {
    int layer, column, row;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const noexcept {
      return (static_cast<size_t>(static_cast<unsigned>(k.layer)) * 1000003u) ^
             (static_cast<size_t>(static_cast<unsigned>(k.column)) * 9176u) ^
             static_cast<unsigned>(k.row);
    }
  };
  std::unordered_map<Key, int, KeyHash> index_;
};

}  // namespace game::levels
