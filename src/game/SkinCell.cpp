/*
 * Sets a cell's look from its skin's unlock level and the last level reached, then gives it the
 * skin's icon whether it is locked or not.
 */
#include "game/SkinCell.h"

#include <string>

#include "engine/Localization.h"
#include "game/GameData.h"
#include "game/Helper.h"
#include "game/Res.h"

namespace game {

void SkinCell::Setup(int lastLv, int cellIndex) {
  index = cellIndex;
  const auto& levels = GameData::SkinUnlockLevelArr;
  // An index outside the table gives 0, which leaves the cell open for any last level from 0 up.
  unlockLv = cellIndex >= 0 && cellIndex < static_cast<int>(levels.size()) ? levels[cellIndex] : 0;
  // Reaching the level itself is enough: with an unlock level of 20, a last level of 19 locks the
  // cell and 20 opens it.
  if (lastLv < unlockLv) {
    isLock = true;
    if (skinIcon) skinIcon->color = kLockedTint;
    if (lockIcon) lockIcon->SetActive(true);
    if (unlockTx) unlockTx->text = engine::Localization::Format("Level", std::to_string(unlockLv));
  } else {
    isLock = false;
    if (skinIcon) skinIcon->color = engine::Color::White();
    if (lockIcon) lockIcon->SetActive(false);
  }
  // The icon list is checked against its own size, as it need not be as long as the level table.
  const Res* res = Helper::RS();
  if (skinIcon && res && index >= 0 && index < static_cast<int>(res->skinIconSpArr.size()))
    skinIcon->sprite = res->skinIconSpArr[index];
}

}  // namespace game
