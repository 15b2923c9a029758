// The sound player: every sound effect of the game is played through it by
// name. Its children carry the sounds, one child per name with one audio
// source; the child "bg" carries the music. It registers with the root
// (GameData::audioSourcePlayer) as soon as the root exists and obeys the save
// record's sound and music switches.
#pragma once

#include <map>
#include <string>

#include "engine/Object.h"

namespace engine {
class AudioSource;
}

namespace game {

class AudioSourcePlayer : public engine::ComponentOf<AudioSourcePlayer> {
 public:
  AudioSourcePlayer() = default;
  AudioSourcePlayer(const AudioSourcePlayer&) = default;
  ~AudioSourcePlayer() override;

  void Start() override;
  // Plays one sound effect; the source started, or nullptr (sound off, no such
  // child, or a child without a source).
  engine::AudioSource* PlayWithName(const std::string& name);
  // Plays a sound through the registered player, if there is one.
  static void Play(const std::string& name);
  // Starts a source at once, whatever the sound switch says.
  void Play(engine::AudioSource* source);
  // Starts (or resumes) the music when the music switch is on and it is not playing.
  void PlayBG();
  // Pauses the music, whatever the switch says.
  void StopBG();
  bool IsBgPlaying() const;
  // The registered player, or nullptr.
  static AudioSourcePlayer* Registered();

  static constexpr const char* kMusicName = "bg";

  // Sound name -> the child carrying it; filled on first use, never pruned.
  std::map<std::string, engine::Ref<engine::GameObject>> audioDic;
  engine::AudioSource* bgClip = nullptr;  // the music: the source of the child "bg"

 private:
  void Register();
  bool isRegistered = false;
};

}  // namespace game
