/*
 * Fills the skin cells on each enable, keeps the selection frame on the chosen cell and slides the
 * panel out on close. The selected skin is held by the UI root, and MoveFrame reads it from there.
 * Delayed steps hold weak pointers, so they do nothing once the panel is destroyed.
 */
#include "game/SkinsPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Tween.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/SkinCell.h"
#include "game/editor/LevelEditor.h"

namespace game {

void SkinsPanel::OnEnable() {
  // The cells are filled only once GameData exists, which may be later than this call.
  engine::App().scheduler().WaitUntil(
      gameObject().weak_from_this(), [] { return GameData::instance != nullptr; },
      [this] {
        const int lastLv = Helper::GetLastLv();
        for (int i = 0; i < static_cast<int>(skinCellArr.size()); ++i)
          if (skinCellArr[i]) skinCellArr[i]->Setup(lastLv, i);
        Helper::DW(
            kFrameDelay,
            [alive = weak_from_this()] {
              if (auto self = std::static_pointer_cast<SkinsPanel>(alive.lock()))
                self->MoveFrame(false);
            },
            "SkinsPanelFrame");
      });
}

void SkinsPanel::CellBtnClick(SkinCell* cell) {
  if (!cell) return;
  // A locked skin can be picked only in an editor build.
  if (cell->isLock && !LevelEditor::IsEditorBuild()) return;
  // The selection must change before MoveFrame, which asks the UI root for the index to move to.
  if (GameUI* gui = links.Ui()) gui->CurrentSelectedBG(cell->index);
  MoveFrame(true);
}

void SkinsPanel::CloseBtnClick() {
  // Ignores further presses until the delayed step below resets the flag, so one close runs at a
  // time.
  if (isTransiting) return;
  isTransiting = true;
  engine::GameObject* panel = &gameObject();
  engine::DOKill(panel);
  engine::DOLocalMove(panel, engine::Vec3{OffScreenX() + kCloseOvershoot, 0, 0}, kSlideTime);
  Helper::DW(
      kTransitTime,
      [alive = weak_from_this()] {
        auto self = std::static_pointer_cast<SkinsPanel>(alive.lock());
        if (!self) return;
        self->isTransiting = false;
        self->gameObject().SetActive(false);
        // Moved out and cleared before the call, so it runs once per close and may itself set a
        // new closeAct.
        if (auto act = std::move(self->closeAct)) {
          self->closeAct = nullptr;
          act();
        }
      },
      "SkinsPanelClose");
}

void SkinsPanel::MoveFrame(bool isAnimated) {
  const GameUI* gui = links.Ui();
  const int at = gui ? gui->CurrentSelectedBG() : 0;
  // An index without a cell leaves the frame where it is.
  if (!selectedFrame || at < 0 || at >= static_cast<int>(skinCellArr.size()) || !skinCellArr[at])
    return;
  const engine::Vec3 p = skinCellArr[at]->gameObject().position();
  engine::DOKill(selectedFrame);
  if (isAnimated)
    engine::DOMove(selectedFrame, engine::Vec3{p.x, p.y, 0}, kFrameMoveTime)
        ->SetEase(engine::Ease::OutBack);
  else
    selectedFrame->SetPosition(engine::Vec3{p.x, p.y, 0});
}

// Finds the cell by position, within 0.001 in x and y, so a frame still gliding between cells
// gives -1.
int SkinsPanel::FramedCell() const {
  if (!selectedFrame) return -1;
  const engine::Vec3 f = selectedFrame->position();
  for (int i = 0; i < static_cast<int>(skinCellArr.size()); ++i) {
    if (!skinCellArr[i]) continue;
    const engine::Vec3 c = skinCellArr[i]->gameObject().position();
    if (std::fabs(c.x - f.x) < 1e-3f && std::fabs(c.y - f.y) < 1e-3f) return i;
  }
  return -1;
}

float SkinsPanel::OffScreenX() const {
  const float px = static_cast<float>(engine::App().screen().width);
  const GamePlay* gp = links.Play();
  const engine::GameObject* side = gp ? gp->edgePointsArr[1] : nullptr;
  // The farther of the two wins: a width of 1080 with the edge point at x = -1500 gives 1500.
  return std::max(px, side ? std::fabs(side->localPosition.x) : 0.f);
}

}  // namespace game
