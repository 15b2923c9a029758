/*
 * Fills in the deal's code and the state of the sound and music switches each time the panel is
 * enabled, and hands presses on the two switches to Helper.
 */
#include "game/PausePanel.h"

#include "engine/Localization.h"
#include "game/GamePlay.h"
#include "game/GameSaveData.h"
#include "game/Helper.h"

namespace game {

namespace {
// The helpers are given the object above the button's image; an unwired image yields nullptr.
engine::GameObject* SwitchOf(engine::Image* img) {
  return img ? img->gameObject().parent() : nullptr;
}
}  // namespace

void PausePanel::OnEnable() {
  if (dealTx) {
    const GamePlay* gp = links.Play();
    dealTx->text = gp && gp->currentDealCode
                       ? engine::Localization::Format("Deal Code", gp->currentDealCode->ToText())
                       : std::string();
  }
  const GameSaveData* save = links.Save();
  if (!save) return;
  Helper::RefreshBtnImg(save->isSoundOn, SwitchOf(soundBtnImg));
  Helper::RefreshBtnImg(save->isMusicOn, SwitchOf(musicBtnImg));
}

void PausePanel::SoundBtnClick() {
  Helper::FlipSoundSetting(SwitchOf(soundBtnImg));
}

void PausePanel::MusicBtnClick() {
  Helper::FlipMusicSetting(SwitchOf(musicBtnImg));
}

}  // namespace game
