/*
 * Turns a press on the free row into a rewarded video and, once it closes, into boosters and a
 * used-up offer.
 */
#include "game/BoosterShop.h"

#include "game/ApplovinManager.h"
#include "game/GamePlay.h"
#include "game/Helper.h"

namespace game {

void BoosterShop::FreeBtnClick() {
  GameData* gd = links.root.get();
  if (!gd) return;
  // Read at the press, so the reward matches the booster offered then even if propType changes
  // during the video.
  const int type = propType;
  if (ApplovinManager* ads = gd->applovinManager) {
    // The ad manager keeps this action after the video, so it holds the panel only weakly.
    ads->ShowRewarded([alive = weak_from_this(), type] {
      auto self = alive.lock();
      if (!self) return;
      auto& shop = static_cast<BoosterShop&>(*self);
      GameData* root = shop.links.root.get();
      if (!root) return;
      // A type without an entry gets an empty list here, which grants 1.
      const auto& counts = root->boosterInfoDic[type];
      engine::GameObject* source = !shop.boosterImgArr.empty() && shop.boosterImgArr[0]
                                       ? &shop.boosterImgArr[0]->gameObject()
                                       : &shop.gameObject();
      if (GamePlay* gp = shop.links.Play())
        gp->GrantProp(type, counts.empty() ? 1 : counts.front(), source);
      shop.ShowFreeRow(false);
      if (GameSaveData* save = shop.links.Save()) save->showPropAdRecDic[type] = true;
    });
  }
  // Sent when the row is used, whether or not a video comes.
  Helper::LogSocialFirstEvent(kFreeItemEvent);
}

void BoosterShop::ShowFreeRow(bool isShown) {
  if (adCell) adCell->SetActive(isShown);
  if (usedUpTip) usedUpTip->SetActive(!isShown);
}

}  // namespace game
