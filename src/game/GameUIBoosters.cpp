// The booster buttons of the play screen: their clicks (the badges are BoosterBar's).
#include <string>

#include "engine/Localization.h"
#include "engine/Tween.h"
#include "game/AudioSourcePlayer.h"
#include "game/ButtonSound.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/HelpPanelUnlockLevel.h"
#include "game/Helper.h"
#include "game/PropType.h"

namespace game {

namespace {

constexpr float kShakeTime = 0.5f;
constexpr float kShakeStrength = 12.f;
constexpr int kShakeVibrato = 20;

}  // namespace

// Works in a fixed order: refuse the press, offer the panel on an empty stock, use the booster,
// and only then pay for it. The range check comes first because propType indexes propImageArr soon
// after.
void GameUI::PropBtnClick(int propType) {
  if (propType < 0 || propType >= static_cast<int>(propNumTxArr.size())) return;
  GameData* gd = links.root.get();
  GamePlay* gp = links.Play();
  GameSaveData* save = links.Save();
  engine::GameObject* img = gp ? gp->propImageArr[propType] : nullptr;
  if (!gd || !gp || !save || gd->gameState != GameState::Playing || !img ||
      img->tag != GamePlay::kUnlockMark) {
    AudioSourcePlayer::Play("shake");
    ButtonSound::RefusePress();
    if (img) {
      // Ends an earlier shake first, so quick repeated presses do not pile shakes on one another.
      engine::DOKill(img, true);
      engine::DOShakePosition(img, kShakeTime, engine::Vec3{kShakeStrength, kShakeStrength, 0},
                              kShakeVibrato, 0.f, false, false);
      // A locked booster during play also says when it opens, so a new player is not left guessing.
      if (gd && gd->gameState == GameState::Playing && img->tag != GamePlay::kUnlockMark)
        ShowNotice(engine::Localization::Format(
            kBoosterLockedNotice, std::to_string(HelpPanelUnlockLevel::ForBooster(propType))));
    }
    return;
  }
  // A type with no entry is added with 0 by operator[] and so counts as an empty stock.
  const int stock = save->propRecDic[propType];
  if (stock <= 0) {
    gp->ShowBoosterPanel(propType);
    return;
  }
  bool isUsed = false;
  switch (propType) {
    case PropType::Undo:
      isUsed = gp->UseUndoProp();
      break;
    case PropType::Hint:
      isUsed = gp->UseHitProp();
      break;
    // Any type other than Undo and Hint is a shuffle here, matching
    // HelpPanelUnlockLevel::ForBooster.
    default:
      isUsed = gp->UseShuffleProp();
      break;
  }
  // A booster that reports it was not used costs nothing and is not logged.
  if (!isUsed) return;
  // A stock of 3 becomes 2 here. The badge shows the record, so it is refreshed only after this
  // write.
  save->propRecDic[propType] = stock - 1;
  if (GameData* gd = links.root.get())
    Helper::LogPlayRecord(
        "booster", {{"level", std::to_string(gd->currentLv)}, {"type", std::to_string(propType)}});
  SetPropTx(propType);
}

}  // namespace game
