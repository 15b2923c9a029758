/*
 * Passes a rating tap to the play controller and the record, skipping whichever is missing, then
 * opens the store page by a delayed call.
 */
#include "game/RatePanel.h"

#include "game/GamePlay.h"
#include "game/Helper.h"

namespace game {

void RatePanel::RateBtnClick() {
  if (GamePlay* gp = links.Play()) gp->RatePanelLaterBtnClick();
  if (GameSaveData* save = links.Save()) save->isClickRatePanel = true;
  // The address is captured by value, so the delayed call needs nothing from the panel.
  Helper::DW(
      kOpenDelay, [address = storeURL] { Helper::OpenAddress(address); }, "RateBtnClick");
}

}  // namespace game
