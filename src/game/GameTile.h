// One board tile: its grid place, kind, cover count and the flags it carries
// through the collect frame. Made from the tile template by the dealer.
#pragma once

#include "engine/Object.h"
#include "engine/SpriteRenderer.h"

namespace game {

class GameTile : public engine::ComponentOf<GameTile> {
 public:
  int column = 0;
  int row = 0;
  int layer = 0;
  bool isCollected = false;
  bool isCleaning = false;
  bool isReadyForClear = false;
  bool isCleaningCenterTile = false;
  engine::SpriteRenderer* tileSp = nullptr;  // the picture on this same object

  void Awake() override;
  void Start() override;

  int Type() const { return type; }
  // Stores the kind and shows its picture.
  void Type(int kind);
  int PileCnt() const { return pileCnt; }
  // Stores the cover count; covered tiles are tinted grey.
  void PileCnt(int count);
  bool IsSelected() const { return isSelected; }
  // Lifts the tile (draw order 1000, scale 1.25) or drops it back.
  void IsSelected(bool selected);
  void SetTileOrder(int orderIndex);
  int SortOrderRec() const { return sortOrderRec; }

  static constexpr engine::Color kCoveredTint{0.5f, 0.5f, 0.5f, 1.f};
  static constexpr int kSelectedOrder = 1000;

 private:
  int sortOrderRec = 0;
  int type = 0;
  int pileCnt = 0;
  bool isSelected = false;
};

}  // namespace game
