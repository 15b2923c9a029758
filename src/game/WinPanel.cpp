/*
 * Runs the panel shown after a won level: the earned stars land one by one, and on chest levels
 * they may feed a chest that a rewarded video opens. Enabling the panel calls ShowWork, which
 * resets the look and schedules StarEnterWork for each earned star. With three stars and an
 * unopened chest, each landing goes on to StarFlyWork, and the last arrival charges the chest.
 * ChestBtnClick then grants a booster and records the level in the save, which IsChestOpened reads
 * from then on. The delayed steps hold weak references, so they do nothing once the panel is gone.
 */
#include "game/WinPanel.h"

#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/LayoutGroup.h"
#include "game/ApplovinManager.h"
#include "game/AudioSourcePlayer.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/HelpPanelUnlockLevel.h"
#include "game/Helper.h"
#include "game/Res.h"

namespace game {

// Only the presence of the level's key counts, not the value stored under it. Without a save the
// chest reads as unopened.
bool WinPanel::IsChestOpened(int lv) const {
  const GameSaveData* save = links.Save();
  return save && save->openChestRecDic.contains(lv);
}

void WinPanel::OnEnable() {
  if (const GameData* gd = links.root.get()) ShowWork(gd->run());
}

// Lowers the button of the booster type stored by ChestBtnClick, which raised it when the reward
// was given.
void WinPanel::OnDisable() {
  if (GamePlay* gp = links.Play()) gp->LiftPropBtn(getChestRewardPropType, false);
}

engine::GameObject* WinPanel::Iron() const {
  return chest ? chest->gameObject().Find(kIronName) : nullptr;
}

void WinPanel::SetIdle(bool isOn) {
  if (!chestIdleAnim) return;
  if (isOn) {
    chestIdleAnim->DORestart();
    return;
  }
  // Killing the idle can leave the chest at a scale in mid-swing, so the scale is put back to 1.
  chestIdleAnim->DOKill();
  if (chest) chest->gameObject().localScale = {1, 1, 1};
}

void WinPanel::RestartPunch() {
  if (!chest) return;
  // The chest may carry several tween animations, the idle among them, so only those with the
  // punch id restart.
  for (const auto& c : chest->gameObject().components())
    if (auto* anim = dynamic_cast<engine::TweenAnimation*>(c.get());
        anim && anim->animId == kPunchId)
      anim->DORestart();
}

void WinPanel::SetChestOpenLook(bool isOpen) {
  if (!chest) return;
  const Res* res = Helper::RS();
  if (res) chest->sprite = isOpen ? res->chestOpenSP : res->chestCloseSP;
}

// A rewardType outside the booster sprites hides the picture and leaves the text alone, as for the
// empty, opened and charged messages.
void WinPanel::ShowChestInfo(const std::string& text, int rewardType) {
  if (chestTx) chestTx->text = text;
  if (!chestRewardImg) return;
  const Res* res = Helper::RS();
  const bool hasPicture =
      res && rewardType >= 0 && rewardType < static_cast<int>(res->boosterSpArr.size());
  chestRewardImg->gameObject().SetActive(hasPicture);
  if (hasPicture) chestRewardImg->sprite = res->boosterSpArr[rewardType];
}

void WinPanel::ShowWork(const LevelRun& run) {
  const int lv = run.currentLv;
  // Recorded on the first show only, before any star has been animated; later shows reuse these
  // places.
  if (starOriginPos.empty())
    for (engine::GameObject* s : starArr)
      if (s) starOriginPos[s] = s->localPosition.xy();

  // The chest from the undo's unlock level on.
  const bool hasChest = lv >= HelpPanelUnlockLevel::TimeRune;
  if (scoreElement) scoreElement->spacing = hasChest ? kChestSpacing : 0.f;
  if (chest) {
    chest->gameObject().SetActive(hasChest);
    const bool isOpen = IsChestOpened(lv);
    chest->color = isOpen ? engine::Color::White() : kClosedTint;
    SetChestOpenLook(isOpen);
    SetIdle(false);
    // SetIdle leaves the scale alone when there is no idle animation, so it is reset here as well.
    chest->gameObject().localScale = {1, 1, 1};
    if (engine::GameObject* iron = Iron()) iron->SetActive(false);
    ShowChestInfo(engine::Localization::Term(isOpen ? kChestOpenedTerm : kChestEmptyTerm));
  }
  if (engine::GameObject* info = chestTx ? chestTx->gameObject().parent() : nullptr)
    info->SetActive(hasChest);

  // An earned star loses its empty frame at once and appears later. With two stars won, star 0
  // enters after kFirstStarDelay, star 1 one kStarInterval later, and the third place keeps its
  // frame.
  for (int k = 0; k < 3; ++k) {
    if (starArr[k]) starArr[k]->SetActive(false);
    if (starFrameArr[k]) starFrameArr[k]->SetActive(true);
    if (k < run.currentLvStarNum) {
      if (starFrameArr[k]) starFrameArr[k]->SetActive(false);
      Helper::DW(
          kFirstStarDelay + kStarInterval * static_cast<float>(k),
          [alive = weak_from_this(), k] {
            if (auto self = alive.lock()) static_cast<WinPanel&>(*self).StarEnterWork(k);
          },
          "win4");
    }
  }

  if (GamePlay* gp = links.gamePlay.get(); gp && gp->ui)
    gp->ui->ShowScoreWork(lvTx, scoreTx, highScoreTx, newRecordBadge);

  if (linkPromotion) linkPromotion->SetActive(false);
  if (tilePromotion) tilePromotion->SetActive(false);
  // At most one promotion shows, the link one first. Level 30 can show only the link one; level 60
  // shows the tile one once the link one has been clicked; levels 50, 100 and so on show neither.
  if (const GameSaveData* save = links.Save(); save && lv % 50 != 0) {
    if (lv >= 25 && !save->isClickLinkPromo) {
      if (linkPromotion) linkPromotion->SetActive(true);
    } else if (lv >= 50 && !save->isClickTilePromo) {
      if (tilePromotion) tilePromotion->SetActive(true);
    }
  }

  if (celebration) {
    // Switched off first so that switching it on is a real activation even if it was still active
    // from an earlier show.
    celebration->SetActive(false);
    celebration->SetActive(true);
  }
}

void WinPanel::StarEnterWork(int k) {
  engine::GameObject* star = starArr[k];
  if (!star) return;
  AudioSourcePlayer::Play(starSoundNameArr[k]);
  const auto origin = starOriginPos.find(star);
  if (origin != starOriginPos.end())
    star->localPosition = {origin->second.x, origin->second.y, star->localPosition.z};
  star->SetActive(true);
  // Tweens left from an earlier entrance must end before the start scale and angle are set, or
  // they would keep overwriting them.
  engine::DOKill(star);
  star->localScale = {kStarStartScale, kStarStartScale, 1};
  const float rest = 0;
  star->localRotation = kStarStartAngle;
  engine::DORotate(star, rest, kStarLandTime)->SetEase(engine::Ease::OutBack);
  engine::DOScale(star, engine::Vec3{1, 1, 1}, kStarLandTime)->SetEase(engine::Ease::OutBack);
  const GameData* gd = links.root.get();
  // Stars fly only when the chest can be earned: all three won, a chest level, and not opened
  // before.
  if (gd && gd->currentLvStarNum == 3 && gd->currentLv >= HelpPanelUnlockLevel::TimeRune &&
      !IsChestOpened(gd->currentLv))
    Helper::DW(
        kFlyDelay,
        [alive = weak_from_this(), k] {
          if (auto self = alive.lock()) static_cast<WinPanel&>(*self).StarFlyWork(k);
        },
        "win3");
}

void WinPanel::StarFlyWork(int k) {
  engine::GameObject* earned = starArr[k];
  if (!earned || !earned->scene()) return;
  // A copy of the star flies into the chest; the earned star stays in its
  // place, so the panel still shows how many were won.
  engine::GameObject* star = earned->scene()->Instantiate(*earned, earned->parent());
  star->name = std::string(kFlyingStarName);
  star->localPosition = earned->localPosition;
  star->localScale = earned->localScale;
  star->SetActive(true);
  engine::DOLocalMove(star, engine::Vec3{kChestMouth.x, kChestMouth.y, 0}, kFlyTime);
  engine::DORotate(star, kFlyAngle, kFlyTime)->SetEase(engine::Ease::InSine);
  engine::DOScale(star, engine::Vec3{0, 0, 1}, kFlyTime)->SetEase(engine::Ease::InSine);
  // The copy goes when its flight ends. The weak reference covers a copy that was destroyed
  // earlier.
  Helper::DW(
      kFlyTime,
      [copy = star->weak_from_this()] {
        if (auto o = copy.lock(); o && o->scene()) o->scene()->Destroy(o.get());
      },
      "win3");
  // Stars start kStarInterval apart and fly equally long, so the highest index arrives last; with
  // three entries that is k == 2.
  const bool isLast = k == static_cast<int>(starArr.size()) - 1;
  Helper::DW(
      kFlyTime,
      [alive = weak_from_this(), isLast] {
        auto self = alive.lock();
        if (!self) return;
        auto& panel = static_cast<WinPanel&>(*self);
        AudioSourcePlayer::Play("collect");
        panel.RestartPunch();
        if (!isLast || !panel.chest) return;
        engine::Image* img = panel.chest;
        engine::DOColor(
            img->weak_from_this(), [img] { return img->color; },
            [img](engine::Color c) { img->color = c; }, engine::Color::White(), kFlyTime);
        // The visible iron is also the charged state itself: IsChestCharged reads nothing else.
        if (engine::GameObject* iron = panel.Iron()) iron->SetActive(true);
        panel.ShowChestInfo(engine::Localization::Term(kChestChargedTerm));
        // The idle waits another kFlyTime, until the chest's tint has faded to white.
        Helper::DW(
            kFlyTime,
            [alive = panel.weak_from_this()] {
              if (auto p = alive.lock()) static_cast<WinPanel&>(*p).SetIdle(true);
            },
            "win");
      },
      "win2");
}

// The number of booster types a chest may hold at this level, used as the upper bound of the draw.
// Below MagicRune it is 1, which leaves only type 0.
int WinPanel::ChestRewardTypeCnt(int lv) {
  if (lv < HelpPanelUnlockLevel::MagicRune) return 1;
  if (lv < HelpPanelUnlockLevel::ShuffleRune) return 2;
  return 3;
}

void WinPanel::ChestBtnClick() {
  GameData* gd = links.root.get();
  if (!gd || gd->currentLvStarNum != 3 || IsChestOpened(gd->currentLv)) return;
  GamePlay* gp = links.Play();
  engine::GameObject* loading = gp ? gp->loadingIcon : nullptr;
  if (loading) loading->SetActive(true);
  ApplovinManager* ads = gd->applovinManager;
  if (ads && ads->IsRewardedReady()) {
    // The reward is given in the callback, which may come much later, so the panel, the game data
    // and the play controller are all looked up again there.
    ads->ShowRewarded([alive = weak_from_this()] {
      auto self = alive.lock();
      if (!self) return;
      auto& panel = static_cast<WinPanel&>(*self);
      GameData* root = panel.links.root.get();
      if (!root) return;
      const int lv = root->currentLv;
      const int type = engine::Random::Range(0, ChestRewardTypeCnt(lv));
      panel.getChestRewardPropType = type;
      GamePlay* play = panel.links.Play();
      if (play && play->loadingIcon) play->loadingIcon->SetActive(false);
      const auto& counts = root->boosterInfoDic[type];
      // The amount is the first entry of the type's list, or 1 when the list is empty.
      const int given = counts.empty() ? 1 : counts.front();
      if (play)
        play->GrantProp(type, given,
                        panel.chest ? &panel.chest->gameObject() : &panel.gameObject());
      panel.ShowChestInfo(
          engine::Localization::Format(kChestRewardTerms[type], std::to_string(given)), type);
      panel.SetChestOpenLook(true);
      if (engine::GameObject* iron = panel.Iron()) iron->SetActive(false);
      panel.SetIdle(false);
      if (GameSaveData* save = root->gameSaveData.get()) {
        save->showPropAdRecDic[type] = true;
        // From here on the guard at the top turns further taps away, and a later show of this
        // level starts with the open chest.
        save->openChestRecDic[lv] = true;
      }
      if (play) play->LiftPropBtn(type, true);
    });
  } else {
    if (loading) loading->SetActive(false);
    ApplovinManager::TellNoVideo();
  }
  // Logged whether or not a video was ready, but not for taps the guard turned away.
  Helper::LogSocialFirstEvent(kChestEvent);
}

// Index 1 is the link promotion and 2 the tile one; other values do nothing. The saved flag keeps
// ShowWork from offering a clicked promotion again.
void WinPanel::PromotionBtnClick(int index) {
  GameSaveData* save = links.Save();
  if (index == 1) {
    Helper::OpenAddress(linkStoreURL);
    if (save) save->isClickLinkPromo = true;
    Helper::LogCustomEvent(kLinkEvent);
  } else if (index == 2) {
    Helper::OpenAddress(tileStoreURL);
    Helper::LogCustomEvent(kTileEvent);
    if (save) save->isClickTilePromo = true;
  }
}

bool WinPanel::IsChestShown() const {
  return chest && chest->gameObject().activeSelf();
}

// Judged by the sprite now on the chest, not by the save, so it tells what the player sees.
bool WinPanel::IsChestOpen() const {
  const Res* res = Helper::RS();
  return chest && res && chest->sprite == res->chestOpenSP;
}

bool WinPanel::IsChestCharged() const {
  const engine::GameObject* iron = Iron();
  return iron && iron->activeSelf();
}

}  // namespace game
