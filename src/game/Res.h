// The resource registry: tile, skin, booster and chest pictures and the tile,
// level-cell and score templates. One instance, reached through Helper::RS().
#pragma once

#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace game {

class Res : public engine::ComponentOf<Res> {
 public:
  static inline Res* instance = nullptr;

  std::vector<engine::SpritePtr> tileSpArr;      // by tile kind, 0..21 at least
  std::vector<engine::SpritePtr> skinIconSpArr;  // by skin index
  std::vector<engine::SpritePtr> skinSpArr;      // backgrounds by skin index
  // The same scenes drawn for a landscape window (16:9), by skin index.
  std::vector<engine::SpritePtr> skinWideSpArr;
  std::vector<engine::SpritePtr> boosterSpArr;  // by booster type
  engine::SpritePtr boosterLockSp;
  engine::SpritePtr chestOpenSP;
  engine::SpritePtr chestCloseSP;

  // Templates live outside the scene; Scene::Instantiate copies them in.
  std::shared_ptr<engine::GameObject> gameTilePrefabs;
  std::shared_ptr<engine::GameObject> levelCellPrefabs;
  std::shared_ptr<engine::GameObject> scoreUnitPrefab;
  std::shared_ptr<engine::GameObject> clearBurstPrefab;  // the sparks of a cleared triple

  Res() = default;
  Res(const Res&) = default;
  ~Res() override;
  // The first instance registers itself; any later one destroys itself.
  void Awake() override;
};

}  // namespace game
