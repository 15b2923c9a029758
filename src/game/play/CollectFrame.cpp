/*
 * Keeps the tiles picked from the board in one row, grouped by kind. CollectTile inserts a tile
 * and checks for a full frame; CollectTileSortWork then glides the tiles to the slots given by
 * their list index and marks those close enough as ready. TileClearWork flags complete triples and
 * waits for that readiness before ClearBatchWork shrinks and destroys them, so a waiting batch
 * depends on the glide running on. Flagged tiles leave the pick order at once but hold their slots
 * until their shrink ends.
 */
#include "game/play/CollectFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Physics2D.h"
#include "engine/Tween.h"
#include "game/AudioSourcePlayer.h"
#include "game/GameData.h"
#include "game/Helper.h"
#include "game/NeedClickObj.h"
#include "game/PlayRules.h"

namespace game {

namespace {

constexpr float kClearShrinkTime = 0.2f;
constexpr float kCleanSoundDelay = 0.1f;

}  // namespace

// The full-frame rule and the game data must agree on the slot count, so a change to one alone
// stops the build.
static_assert(PlayRules::kFrameSlots == GameData::collectFrameHoldNum);

void CollectFrame::CollectTile(GameTile& tile) {
  engine::GameObject& obj = tile.gameObject();
  const size_t insertAt = PlayRules::InsertPosition(
      collectTileList.size(), tile.Type(),
      [this](size_t i) {
        const GameTile* t = collectTileList[i].get();
        return t ? t->Type() : -1;
      },
      [this](size_t i) {
        const GameTile* t = collectTileList[i].get();
        return !t || t->isCleaning;
      });

  AudioSourcePlayer::Play("tapTile");
  tile.isCollected = true;
  if (auto* collider = obj.GetComponent<engine::BoxCollider2D>()) collider->enabled = false;
  if (!obj.GetComponent<NeedClickObj>() && tile.tileSp) tile.tileSp->sortingLayerName = "UI";
  obj.SetParent(tileCollect, true);  // it flies from where it lay on the board

  engine::Ref<GameTile> ref = obj.RefOf(&tile);
  // Inserting shifts the indices behind it: at position 2 of five tiles, old tiles 2 to 4 become 3
  // to 5 and glide one slot right.
  collectTileList.insert(collectTileList.begin() + static_cast<long>(insertAt), ref);
  collectTilePickOrderList.push_back(ref);

  // Tiles of complete triples never count, so a completing pick never loses.
  // The regrouping includes clearing tiles, so it may pair them differently
  // from their clear: it marks no centre, or a triple could score twice.
  const size_t inTriples = FindTriples(collectTileList, false, false).size();
  if (PlayRules::IsFrameFull(collectTileList.size(), inTriples)) OnFrameFull();
}

void CollectFrame::CollectTileSortWork() {
  const float step = kCollectMoveSpeed * engine::App().time().deltaTime();
  for (size_t i = 0; i < collectTileList.size(); ++i) {
    GameTile* tile = collectTileList[i].get();
    if (!tile || !tile->isCollected) continue;
    const int slot = static_cast<int>(i);
    tile->SetTileOrder(10 * slot + 10);
    const engine::Vec3 target{GameData::TileSize.x * slot, 0, 0};
    engine::Vec3& pos = tile->gameObject().localPosition;
    const engine::Vec3 delta = target - pos;
    // Judged before this frame's step and afresh each frame, so a tile pushed to another slot
    // stops being ready until it is within 10 units again.
    tile->isReadyForClear = std::hypot(delta.x, delta.y) <= kReadyDistance;
    const float dist = delta.Length();
    // The last stretch snaps to the slot, which prevents overshooting and a division by a zero
    // distance.
    if (dist <= step || dist == 0)
      pos = target;
    else
      pos = pos + delta * (step / dist);
  }
}

std::vector<engine::Ref<GameTile>> CollectFrame::GetNeedClearTile(
    const std::vector<engine::Ref<GameTile>>& tileList, bool isCheckClean) {
  return FindTriples(tileList, isCheckClean, true);
}

// The result holds three references per triple, so two triples give a size of 6. With isCheckClean
// set, tiles already clearing are left out of the search.
std::vector<engine::Ref<GameTile>> CollectFrame::FindTriples(
    const std::vector<engine::Ref<GameTile>>& tileList, bool isCheckClean, bool isMarkCentre) {
  const std::vector<engine::Ref<GameTile>>& list = tileList;
  std::vector<engine::Ref<GameTile>> result;
  PlayRules::FindTriples(
      list.size(),
      [&list](size_t i) {
        const GameTile* t = list[i].get();
        return t ? t->Type() : -1;
      },
      [&list, isCheckClean](size_t i) { return isCheckClean && list[i]->isCleaning; },
      [&list, &result, isMarkCentre](size_t i) {
        result.push_back(list[i]);
        result.push_back(list[i + 1]);
        result.push_back(list[i + 2]);
        if (isMarkCentre && !list[i]->isCleaningCenterTile)
          if (GameTile* centre = list[i + 1].get()) centre->isCleaningCenterTile = true;
      });
  return result;
}

bool CollectFrame::IsAllReadyForClear(const std::vector<engine::Ref<GameTile>>& needClearList) {
  // A tile that is gone counts as not ready, so its batch stays waiting; an empty list passes.
  return std::all_of(needClearList.begin(), needClearList.end(),
                     [](const engine::Ref<GameTile>& r) {
                       const GameTile* t = r.get();
                       return t && t->isReadyForClear;
                     });
}

void CollectFrame::TileClearWork() {
  if (collectTileList.empty()) return;
  std::vector<engine::Ref<GameTile>> batch = GetNeedClearTile(collectTileList, true);
  if (batch.empty()) return;
  for (auto& ref : batch) {
    GameTile* t = ref.get();
    t->isCleaning = true;
    std::erase(collectTilePickOrderList, t);
  }
  // The win is decided as the last triples start clearing, not when they vanish. Earlier batches
  // still shrinking count as clearing too.
  const bool allCleaning = std::all_of(collectTileList.begin(), collectTileList.end(),
                                       [](const engine::Ref<GameTile>& r) {
                                         const GameTile* t = r.get();
                                         return t && t->isCleaning;
                                       });
  if (IsBoardCleared() && allCleaning) OnLevelCleared();
  Helper::DE([batch] { return IsAllReadyForClear(batch); },
             [this, batch] { ClearBatchWork(batch); });
}

void CollectFrame::ClearBatchWork(const std::vector<engine::Ref<GameTile>>& batch) {
  for (const auto& ref : batch) {
    GameTile* tile = ref.get();
    if (!tile) continue;
    engine::GameObject* obj = &tile->gameObject();
    auto seq = engine::DOSequence();
    seq->SetLink(obj->weak_from_this());
    seq->Append(engine::DOScale(obj, engine::Vec3{0, 0, 0}, kClearShrinkTime)
                    ->SetEase(engine::Ease::InBack));
    // Taking the mark off before reporting makes the triple count once.
    if (tile->isCleaningCenterTile) {
      tile->isCleaningCenterTile = false;
      OnTripleCleared(obj->position().xy());
    }
    // Erasing moves the tiles to the right down one index, and the glide then closes the gap.
    seq->AppendCallback([this, ref] {
      GameTile* t = ref.get();
      if (!t) return;
      std::erase(collectTileList, t);
      engine::App().scene().Destroy(&t->gameObject());
      if (collectTileList.empty() && IsBoardCleared()) OnAllTilesGone();
    });
  }
  Helper::DW(
      kCleanSoundDelay, [] { AudioSourcePlayer::Play("tileClean"); }, "TileClearWork2");
}

}  // namespace game
