/*
 * Turns the saved booster stock into what each badge shows. A full refresh walks the label array
 * and hands each index to the single-badge refresh, which reads the save and picks one of three
 * looks: count, free mark or plus. Nothing is cached here, so a badge changes only when a refresh
 * is called after the save has changed.
 */
#include "game/ui/BoosterBar.h"

#include <string>

#include "game/GameSaveData.h"
#include "game/Helper.h"

namespace game {

namespace {

void SetShown(engine::GameObject* obj, bool isShown) {
  if (obj) obj->SetActive(isShown);
}

}  // namespace

void BoosterBar::RefreshPropBtnLabel() {
  for (int t = 0; t < static_cast<int>(propNumTxArr.size()); ++t) SetPropTx(t);
}

void BoosterBar::SetPropTx(int propType) {
  if (propType < 0 || propType >= static_cast<int>(propNumTxArr.size())) return;
  engine::Text* label = propNumTxArr[propType];
  const GameSaveData* save = Helper::SV();
  if (!label || !save) return;
  engine::GameObject* badge = label->gameObject().parent();
  engine::GameObject* plus = badge ? badge->Find("plus") : nullptr;
  engine::GameObject* freeTx = badge ? badge->Find("freeTx") : nullptr;
  // A type without an entry counts as an empty stock.
  const auto it = save->propRecDic.find(propType);
  const int stock = it != save->propRecDic.end() ? it->second : 0;
  if (stock > 0) {
    label->text = std::to_string(stock);
    SetShown(&label->gameObject(), true);
    SetShown(plus, false);
    SetShown(freeTx, false);
    return;
  }
  SetShown(&label->gameObject(), false);
  // An entry for the type in showPropAdRecDic, whatever its value, ends the free offer; so does
  // having no network at the moment of the refresh.
  const bool isOffered = !save->showPropAdRecDic.count(propType) && Helper::IsNetworkReachable();
  SetShown(freeTx, isOffered);
  SetShown(plus, !isOffered);
}

}  // namespace game
