/*
 * Keeps a tile's kind, cover count and selection in step with its picture, tint, draw order and
 * scale; the setters still store their values while no renderer has been found.
 */
#include "game/GameTile.h"

#include "engine/Tween.h"
#include "game/Res.h"

namespace game {

void GameTile::Awake() {
  tileSp = GetComponent<engine::SpriteRenderer>();
}

void GameTile::Start() {
  // Applies a kind that was stored before Awake found the renderer.
  Type(type);
}

void GameTile::Type(int kind) {
  type = kind;
  if (!tileSp) return;
  const Res* res = Res::instance;
  if (res && kind >= 0 && kind < static_cast<int>(res->tileSpArr.size()))
    tileSp->sprite = res->tileSpArr[kind];
}

void GameTile::PileCnt(int count) {
  pileCnt = count;
  if (tileSp) tileSp->color = count != 0 ? kCoveredTint : engine::Color::White();
}

void GameTile::IsSelected(bool selected) {
  // Selecting twice would otherwise record 1000 as the order to drop back to.
  if (selected == isSelected) return;
  isSelected = selected;
  if (selected) {
    sortOrderRec = tileSp ? tileSp->sortingOrder : 0;
    SetTileOrder(kSelectedOrder);
    engine::DOScale(&gameObject(), engine::Vec3{1.25f, 1.25f, 0}, 0.1f);
  } else {
    SetTileOrder(sortOrderRec);
    engine::DOScale(&gameObject(), engine::Vec3{1.f, 1.f, 0}, 0.1f);
  }
}

void GameTile::SetTileOrder(int orderIndex) {
  if (tileSp) tileSp->sortingOrder = orderIndex;
}

}  // namespace game
