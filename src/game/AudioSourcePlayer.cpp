#include "game/AudioSourcePlayer.h"

#include "engine/Application.h"
#include "game/GameData.h"

namespace game {

AudioSourcePlayer::~AudioSourcePlayer() {
  if (GameData::instance && GameData::instance->audioSourcePlayer == this)
    GameData::instance->audioSourcePlayer = nullptr;
}

void AudioSourcePlayer::Start() {
  // The root may still be starting: register in the first frame it exists.
  engine::App().scheduler().WaitUntil(
      gameObject().weak_from_this(), [] { return GameData::instance != nullptr; },
      [this] { Register(); });
}

void AudioSourcePlayer::Register() {
  if (isRegistered || !GameData::instance) return;
  isRegistered = true;
  GameData::instance->audioSourcePlayer = this;
  PlayBG();
}

void AudioSourcePlayer::PlayBG() {
  const GameData* gd = GameData::instance;
  if (!gd || !gd->gameSaveData || !gd->gameSaveData->isMusicOn || isBgPlaying) return;
  if (isBgStarted)
    engine::App().audio().PauseMusic(false);
  else
    engine::App().audio().PlayMusic(kMusicName);
  isBgStarted = true;
  isBgPlaying = true;
}

void AudioSourcePlayer::StopBG() {
  if (isBgStarted) engine::App().audio().PauseMusic(true);
  isBgPlaying = false;
}

AudioSourcePlayer* AudioSourcePlayer::Registered() {
  return GameData::instance ? GameData::instance->audioSourcePlayer : nullptr;
}

bool AudioSourcePlayer::PlayWithName(const std::string& name) {
  const GameData* gd = GameData::instance;
  if (!gd || !gd->gameSaveData || !gd->gameSaveData->isSoundOn) return false;
  engine::App().audio().PlaySound(name);
  return true;
}

void AudioSourcePlayer::Play(const std::string& name) {
  if (GameData::instance && GameData::instance->audioSourcePlayer)
    GameData::instance->audioSourcePlayer->PlayWithName(name);
}

}  // namespace game
