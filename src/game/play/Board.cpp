/*
 * Keeps the tiles in a map keyed by layer, column and row, and derives positions and draw orders
 * from the same three fields. A tile's fields must therefore stay as they are while it is in the
 * map, or lookups and removal miss it. Neighbours on other layers are found by cell, then looked
 * up by key.
 */
#include "game/play/Board.h"

#include "engine/Scene.h"
#include "game/BoardGrid.h"
#include "game/GameData.h"
#include "game/Helper.h"

namespace game {

GameTile* Board::RetriveTile(int layer, int column, int row) const {
  auto it = gameTileDic.find(Helper::GetTileKey(layer, column, row));
  return it == gameTileDic.end() ? nullptr : it->second.get();
}

void Board::CheckAndAddToList(GameTile* tile, std::vector<GameTile*>& tileList) {
  if (tile) tileList.push_back(tile);
}

// The cells come from topTile's own layer kind whichever way the search goes. Cells without a tile
// give nullptr, which CheckAndAddToList drops.
std::vector<GameTile*> Board::GetPileTiles(const GameTile* topTile, bool isUp) const {
  std::vector<GameTile*> list;
  if (!topTile) return list;
  const int l = topTile->layer + (isUp ? 1 : -1);
  for (const GridCell cell :
       OverlapCells(topTile->column, topTile->row, Helper::GetLayerType(topTile->layer)))
    CheckAndAddToList(RetriveTile(l, cell.column, cell.row), list);
  return list;
}

void Board::RemoveGameTile(engine::GameObject* tileObj, bool isDestroy) {
  if (!tileObj) return;
  auto* tile = tileObj->GetComponent<GameTile>();
  if (!tile) return;
  auto it = gameTileDic.find(Helper::GetTileKey(tile->layer, tile->column, tile->row));
  if (it == gameTileDic.end()) return;
  // The entry leaves the map before the object is destroyed, so no lookup can return a tile that
  // is being taken down.
  gameTileDic.erase(it);
  if (isDestroy && tileObj->scene()) tileObj->scene()->Destroy(tileObj);
}

engine::Vec3 Board::GetTilePosition(int column, int row, bool isAligned) {
  engine::Vec3 p{GameData::TileSize.x * column, GameData::TileSize.y * row, 0};
  if (!isAligned) {
    p.x += GameData::LayerOffset.x;
    p.y += GameData::LayerOffset.y;
  }
  return p;
}

void Board::PlaceOnBoard(GameTile& tile) {
  tile.gameObject().localPosition =
      GetTilePosition(tile.column, tile.row, Helper::GetLayerType(tile.layer));
  // Layer 2, column 3, row 1 gets 2 * 10 + 3 - 1 = 22, against 12 for the same cell one layer
  // lower.
  tile.SetTileOrder(GetTileOrder(tile.layer, tile.column, tile.row));
}

// The board as the level file's tile entries.
std::vector<std::string> Board::ConvertGameTilesToData() const {
  std::vector<std::string> entries;
  entries.reserve(gameTileDic.size());
  for (const auto& [key, ref] : gameTileDic)
    if (const GameTile* t = ref.get()) entries.push_back(key + "," + std::to_string(t->PileCnt()));
  return entries;
}

}  // namespace game
