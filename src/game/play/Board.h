// The board of the play controller: exactly the tiles lying on it, by tile
// key, and the rules of their places: the tile at a place, the tiles that
// cover one or that it covers, board positions and draw orders. GamePlay is
// built on it, so its names are GamePlay's.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/GameTile.h"

namespace game {

class Board {
 public:
  engine::GameObject* tileContainer = nullptr;  // board tiles live under it (board units)
  // Exactly the tiles on the board, by tile key.
  std::unordered_map<std::string, engine::Ref<GameTile>> gameTileDic;

  // The board tile at that place, or nullptr.
  GameTile* RetriveTile(int layer, int column, int row) const;
  // Tiles overlapping topTile on the layer above (isUp) or below it.
  std::vector<GameTile*> GetPileTiles(const GameTile* topTile, bool isUp) const;
  static void CheckAndAddToList(GameTile* tile, std::vector<GameTile*>& tileList);
  // Takes the tile off the board map (and destroys it when asked); nothing
  // happens when its key is not on the board.
  void RemoveGameTile(engine::GameObject* tileObj, bool isDestroy);
  // The board as tile entries "layer,column,row,pileCnt", in the map's order.
  std::vector<std::string> ConvertGameTilesToData() const;

  // Local position of a board cell in tileContainer, by the layer kind.
  static engine::Vec3 GetTilePosition(int column, int row, bool isAligned);
  // Draw order of a board tile: layer * 10 + column - row.
  static int GetTileOrder(int layer, int column, int row) { return layer * 10 + column - row; }
  // Puts a tile at its board position with its board draw order.
  static void PlaceOnBoard(GameTile& tile);
};

}  // namespace game
