/*
 * Finds the skin whose unlock level equals the current level, shows its icon on enable, and on
 * close or apply runs the action handed in.
 */
#include "game/NewSkinPanel.h"

#include "game/GameData.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/Res.h"

namespace game {

int NewSkinPanel::AnnouncedSkin() {
  const GameData* gd = Helper::GD();
  if (!gd) return -1;
  const auto& levels = GameData::SkinUnlockLevelArr;
  for (int k = 0; k < static_cast<int>(levels.size()); ++k)
    if (levels[k] == gd->currentLv) return k;
  return -1;
}

void NewSkinPanel::OnEnable() {
  const int k = AnnouncedSkin();
  const Res* res = Helper::RS();
  if (skinCard && res && k >= 0 && k < static_cast<int>(res->skinIconSpArr.size()))
    skinCard->sprite = res->skinIconSpArr[k];
}

void NewSkinPanel::RunCloseAct() {
  if (!closeAct) return;
  // The action is moved out and the member emptied before the call, so a closeAct set by the
  // action itself is kept and a nested call cannot run it twice.
  auto act = std::move(closeAct);
  closeAct = nullptr;
  act();
}

void NewSkinPanel::CloseBtnClick() {
  RunCloseAct();
  if (GameSaveData* save = links.Save()) save->isClickSkinBtn = true;
}

void NewSkinPanel::ApplyBtnClick() {
  const int k = AnnouncedSkin();
  if (GameUI* gui = links.Ui(); k >= 0 && gui) gui->CurrentSelectedBG(k);
  RunCloseAct();
}

}  // namespace game
