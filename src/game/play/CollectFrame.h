// The collect frame of the play controller: the tiles taken from the board,
// left to right and in pick order; inserting a tile beside its kind, the
// glide to the slots, finding and clearing complete triples. It decides the
// full frame and the cleared level and reports them, with every cleared
// triple, through the hooks below; what follows (score, win, loss) is the
// owner's. GamePlay is built on it, so its names are GamePlay's.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/GameTile.h"

namespace game {

class CollectFrame {
 public:
  CollectFrame() = default;
  CollectFrame(const CollectFrame&) = default;
  CollectFrame& operator=(const CollectFrame&) = default;
  virtual ~CollectFrame() = default;

  engine::GameObject* tileCollect = nullptr;                    // frame tiles live under it
  std::vector<engine::Ref<GameTile>> collectTileList;           // the frame, left to right
  std::vector<engine::Ref<GameTile>> collectTilePickOrderList;  // frame tiles in pick order

  // Inserts a tile that has left the board after the last tile of its kind
  // and reports a full frame.
  void CollectTile(GameTile& tile);
  // Glides every frame tile towards its slot; once per frame.
  void CollectTileSortWork();
  // Starts clearing complete triples and decides the win; once per frame.
  void TileClearWork();
  // The tiles of complete triples (right-most first); marks their centres.
  std::vector<engine::Ref<GameTile>> GetNeedClearTile(
      const std::vector<engine::Ref<GameTile>>& tileList, bool isCheckClean);
  static bool IsAllReadyForClear(const std::vector<engine::Ref<GameTile>>& needClearList);

  static constexpr float kCollectMoveSpeed = 2200.f;  // board units per second
  static constexpr float kReadyDistance = 10.f;

 protected:
  // Whether the board holds no tile any more.
  virtual bool IsBoardCleared() const = 0;
  // A pick left the frame full without a triple: the level is lost.
  virtual void OnFrameFull() = 0;
  // The last triples of an empty board started clearing: the level is won.
  virtual void OnLevelCleared() = 0;
  // A triple shrinks away; its centre tile stood at worldPos.
  virtual void OnTripleCleared(engine::Vec2 worldPos) = 0;
  // The last tile of the board and the frame is gone.
  virtual void OnAllTilesGone() = 0;

  // GetNeedClearTile, marking the centres only when asked.
  static std::vector<engine::Ref<GameTile>> FindTriples(
      const std::vector<engine::Ref<GameTile>>& tileList, bool isCheckClean, bool isMarkCentre);

 private:
  void ClearBatchWork(const std::vector<engine::Ref<GameTile>>& batch);
};

}  // namespace game
