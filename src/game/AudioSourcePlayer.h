// The sound player: every sound effect of the game is played through it by
// name. It registers with the root (GameData::audioSourcePlayer) as soon as
// the root exists and obeys the save record's sound switch.
#pragma once

#include <string>

#include "engine/Object.h"

namespace game {

class AudioSourcePlayer : public engine::ComponentOf<AudioSourcePlayer> {
 public:
  AudioSourcePlayer() = default;
  AudioSourcePlayer(const AudioSourcePlayer&) = default;
  ~AudioSourcePlayer() override;

  void Start() override;
  // Plays one sound effect; false when the sound switch is off.
  bool PlayWithName(const std::string& name);
  // Plays a sound through the registered player, if there is one.
  static void Play(const std::string& name);
  // Starts (or resumes) the music when the music switch is on and it is not playing.
  void PlayBG();
  // Pauses the music, whatever the switch says.
  void StopBG();
  bool IsBgPlaying() const { return isBgPlaying; }
  // The registered player, or nullptr.
  static AudioSourcePlayer* Registered();

  static constexpr const char* kMusicName = "bg";

 private:
  void Register();
  bool isRegistered = false;
  bool isBgPlaying = false;
  bool isBgStarted = false;  // the music was started once; later starts resume it
};

}  // namespace game
