/*
 * Plays sound effects by name and starts or pauses the music, reading the save record's switches
 * each time a play by name or the music is asked for. Start only waits; Register does the set-up
 * once the root exists and ends by trying the music. An effect asked for by the static Play goes
 * through the root's registered player to PlayWithName, which keeps each child it finds in
 * audioDic.
 */
#include "game/AudioSourcePlayer.h"

#include "engine/Application.h"
#include "engine/audio/AudioSource.h"
#include "game/GameData.h"

namespace game {

AudioSourcePlayer::~AudioSourcePlayer() {
  // Cleared only while it still points here, so destroying an older player does not unregister a
  // newer one.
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
  engine::GameObject* bg = gameObject().Find(kMusicName);
  bgClip = bg ? bg->GetComponent<engine::AudioSource>() : nullptr;
  PlayBG();
}

bool AudioSourcePlayer::IsBgPlaying() const {
  return bgClip && bgClip->isPlaying();
}

void AudioSourcePlayer::PlayBG() {
  const GameData* gd = GameData::instance;
  // Until Register has found the music bgClip is null and the call does nothing. The isPlaying
  // test lets callers repeat the call without starting the music over.
  if (!bgClip || !gd || !gd->gameSaveData || !gd->gameSaveData->isMusicOn || bgClip->isPlaying())
    return;
  bgClip->Play();
}

void AudioSourcePlayer::StopBG() {
  // Paused rather than stopped, so that PlayBG can resume it.
  if (bgClip) bgClip->Pause();
}

AudioSourcePlayer* AudioSourcePlayer::Registered() {
  return GameData::instance ? GameData::instance->audioSourcePlayer : nullptr;
}

engine::AudioSource* AudioSourcePlayer::PlayWithName(const std::string& name) {
  const GameData* gd = GameData::instance;
  if (!gd || !gd->gameSaveData || !gd->gameSaveData->isSoundOn) return nullptr;
  auto it = audioDic.find(name);
  if (it == audioDic.end()) {
    // Searched until found: a name without a child is looked for again next time.
    engine::GameObject* child = gameObject().Find(name);
    if (!child) return nullptr;
    it = audioDic.emplace(name, child->ref()).first;
  }
  engine::GameObject* child = it->second.get();
  // Only the child is kept in the map; its source is fetched on each play, so one added later is
  // still found.
  engine::AudioSource* source = child ? child->GetComponent<engine::AudioSource>() : nullptr;
  if (!source) return nullptr;
  Play(source);
  return source;
}

void AudioSourcePlayer::Play(engine::AudioSource* source) {
  if (source) source->Play();
}

void AudioSourcePlayer::Play(const std::string& name) {
  if (GameData::instance && GameData::instance->audioSourcePlayer)
    GameData::instance->audioSourcePlayer->PlayWithName(name);
}

}  // namespace game
