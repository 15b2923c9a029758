/*
 * Builds a scrolling map with one cell per level and keeps its star total, pointer and scroll
 * position in step with the player's progress. The first enable goes through Init, which defers
 * BuildCells until the container exists; later enables refresh the cells already there through
 * UpdateLvCell when the root's flag is set. Both paths end in MarkCurrent, which finds cells
 * through lvCellDic, so that map must be filled first. Update and ScrollToLevel move the scroll
 * content, by glides or by eased tweens.
 */
#include "game/LevelScene.h"

#include <string>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/Helper.h"
#include "game/LevelCell.h"
#include "game/Res.h"

namespace game {

void LevelScene::OnEnable() {
  GameData* gd = links.root.get();
  if (!gd || !links.Save()) return;
  if (!isBuilt_) {
    Init();
    return;
  }
  if (gd->needUpdateLvCells) UpdateLvCell();
}

void LevelScene::Update() {
  engine::ScrollRect* scroll = Scroll();
  if (!scroll) return;
  const engine::Input& in = engine::App().input();
  // A page is 0.85 of the view height: a view 1000 high moves by 850, so 150 of what was shown
  // stays in sight.
  const float page = scroll->ViewSize().y * kPageShare;
  // The content moves up (positive y) to show what lies further down the map.
  if (in.GetKeyDown("pagedown")) scroll->GlideBy({0, page});
  if (in.GetKeyDown("pageup")) scroll->GlideBy({0, -page});
  if (in.GetKeyDown("down")) scroll->GlideBy({0, kRowStep});
  if (in.GetKeyDown("up")) scroll->GlideBy({0, -kRowStep});
  if (in.GetKeyDown("home") || in.GetKeyDown("end")) {
    engine::GameObject* content = scroll->content.get();
    if (!content) return;
    // Where the end lies, then a quick eased run there: a glide would crawl
    // over the last of thousands of rows.
    const engine::Vec3 from = content->localPosition;
    // Normalized 1 is the top and 0 the bottom; Home wins if both keys go down in one frame.
    scroll->SetVerticalNormalizedPosition(in.GetKeyDown("home") ? 1.f : 0.f);
    const engine::Vec3 to = content->localPosition;
    content->localPosition = from;
    // A tween still running on the content would pull it toward its earlier target, so it is
    // dropped first.
    engine::DOKill(content);
    engine::DOLocalMove(content, to, kJumpTime)->SetEase(engine::Ease::OutCubic);
  }
}

engine::ScrollRect* LevelScene::Scroll() const {
  return ViewportRectTransform ? ViewportRectTransform->GetComponent<engine::ScrollRect>()
                               : nullptr;
}

void LevelScene::Init() {
  // Set before the wait and not after the build, so another enable in the meantime does not queue
  // a second build.
  isBuilt_ = true;
  Helper::DE([this, alive = weak_from_this()] { return !alive.expired() && lvCellContainer; },
             [this, alive = weak_from_this()] {
               if (alive.expired()) return;
               BuildCells();
               if (isFocusOnFirstShow) ScrollToLevel(Helper::GetLastLv(), true);
             });
}

void LevelScene::InitLevelCells() {
  isBuilt_ = true;
  BuildCells();
}

void LevelScene::BuildCells() {
  GameData* gd = links.root.get();
  const Res* res = Helper::RS();
  if (!gd || !lvCellContainer) return;
  engine::Scene* scene = lvCellContainer->scene();
  if (!scene) return;
  // Must come before the destroy loop, as the pointer may be a child of one of those cells.
  ParkPointer(nullptr);
  for (const auto& child : lvCellContainer->children()) scene->Destroy(child.get());
  // The old cells stay in the container until the frame ends; the map must not see them.
  lvCellDic.clear();
  lvNum = gd->levelData ? gd->levelData->LevelCount() : 0;
  int sum = 0;
  GamePlay* gp = links.Play();
  if (res && res->levelCellPrefabs) {
    for (int n = 1; n <= lvNum; ++n) {
      engine::GameObject* obj = scene->Instantiate(*res->levelCellPrefabs, lvCellContainer);
      engine::GameObject* bg = obj->Find("bg");
      LevelCell* cell = bg ? bg->GetComponent<LevelCell>() : nullptr;
      // An instance without a LevelCell on its "bg" child gets no map entry and adds no stars, so
      // GetCell returns nullptr for its level.
      if (!cell) continue;
      sum += cell->SetLevelNum(n);
      obj->SetActive(true);
      // The handler holds a Ref, not the bare pointer, and checks it on each press, since a
      // rebuild destroys the cells.
      engine::Ref<LevelCell> ref = bg->RefOf(cell);
      if (auto* btn = bg->GetComponent<engine::Button>()) {
        btn->handlers.clear();
        btn->AddHandler("LevelBtnClick", n, [ref, gp] {
          if (LevelCell* c = ref.get(); c && gp) gp->LevelBtnClick(c);
        });
      }
      lvCellDic[n] = ref;
    }
  }
  SetStarTx(sum, lvNum);
  // Levels start at 1, so 0 matches no entry and MarkCurrent finds no old cell to unmark among the
  // new ones.
  currentMarkLv_ = 0;
  MarkCurrent(Helper::GetLastLv());
}

void LevelScene::UpdateLvCell() {
  GameData* gd = links.root.get();
  if (!gd) return;
  gd->needUpdateLvCells = false;
  const int last = Helper::GetLastLv();
  int sum = 0;
  // Cells past the last level keep their state and add nothing to the sum. With last = 3 and cells
  // returning 3, 2 and 0 in a map of 100 levels, the text reads "5/300".
  for (int n = 1; n <= last; ++n)
    if (LevelCell* cell = GetCell(n)) sum += cell->SetLevelNum(n);
  SetStarTx(sum, gd->levelData ? gd->levelData->LevelCount() : 0);
  MarkCurrent(last);
}

LevelCell* LevelScene::GetCell(int lv) const {
  const auto it = lvCellDic.find(lv);
  return it == lvCellDic.end() ? nullptr : it->second.get();
}

void LevelScene::MarkCurrent(int lv) {
  if (LevelCell* old = GetCell(currentMarkLv_)) old->SetCurrent(false);
  currentMarkLv_ = lv;
  LevelCell* cell = GetCell(lv);
  // Only an unlocked cell gets the mark and the pointer; for a missing or locked one the pointer
  // is parked and hidden.
  const bool isShown = cell && !cell->isLock;
  if (isShown) cell->SetCurrent(true);
  ParkPointer(isShown ? &cell->gameObject() : nullptr);
}

void LevelScene::ParkPointer(engine::GameObject* cellBody) {
  if (!currentPointer) return;
  // Kept under the screen itself while no cell holds it, so a rebuild of the
  // cells does not take it along.
  currentPointer->SetParent(cellBody ? cellBody : &gameObject(), false);
  currentPointer->SetActive(cellBody != nullptr);
}

void LevelScene::SetStarTx(int sum, int levelCount) {
  if (starTx) starTx->text = std::to_string(sum) + "/" + std::to_string(3 * levelCount);
}

void LevelScene::CurrentLevelBtnClick() {
  ScrollToLevel(Helper::GetLastLv(), false);
}

void LevelScene::ScrollToLevel(int lv, bool isInstant) {
  engine::ScrollRect* scroll = Scroll();
  LevelCell* cell = GetCell(lv);
  engine::GameObject* content = scroll ? scroll->content.get() : nullptr;
  if (!scroll || !cell || !content || !cell->owner()) return;
  // The cells get their places in the layout pass; a new map has not had one yet.
  engine::Application& app = engine::App();
  engine::UpdateLayout(app.scene(), app.screen(), app.camera());
  // The LevelCell sits on the "bg" child; the parent is the instance placed in the container,
  // whose position is the one to center on.
  engine::GameObject* cellObj = cell->owner()->parent();
  if (!cellObj) return;
  const engine::Vec2 at = cellObj->localPosition.xy();
  if (isInstant) {
    scroll->CenterOn(at);
    return;
  }
  const engine::Vec3 from = content->localPosition;
  // CenterOn serves here to find the target: it moves the content, the result is read, and the
  // content is put back so the tween can start from where it was.
  scroll->CenterOn(at);
  const engine::Vec3 to = content->localPosition;
  content->localPosition = from;
  engine::DOKill(content);
  engine::DOLocalMove(content, to, kJumpTime)->SetEase(engine::Ease::OutCubic);
}

}  // namespace game
