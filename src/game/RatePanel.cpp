/*
 * Takes the same way out as the panel's later button, then marks the save and schedules the store
 * page.
 */
#include "game/RatePanel.h"

#include "game/GamePlay.h"
#include "game/Helper.h"

namespace game {

void RatePanel::RateBtnClick() {
  if (Helper::GP) Helper::GP->RatePanelLaterBtnClick();
  if (GameSaveData* save = Helper::SV()) save->isClickRatePanel = true;
  // The address is copied into the delayed call, which therefore does not need this panel to exist
  // any more.
  Helper::DW(
      kOpenDelay, [address = storeURL] { Helper::OpenAddress(address); }, "RateBtnClick");
}

}  // namespace game
