#include "game/PausePanel.h"

#include "game/GameSaveData.h"
#include "game/Helper.h"

namespace game {

namespace {
engine::GameObject* SwitchOf(engine::Image* img) {
  return img ? img->gameObject().parent() : nullptr;
}
}  // namespace

void PausePanel::OnEnable() {
  const GameSaveData* save = Helper::SV();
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
