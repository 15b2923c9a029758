// One sound on a scene object: its clip name and whether it is the looping
// music stream. The sound player's children carry one each; starting and
// pausing go to the application's audio device.
#pragma once

#include <string>

#include "engine/Object.h"

namespace engine {

class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  explicit AudioSource(std::string clipName, bool isLoop = false)
      : clip(std::move(clipName)), loop(isLoop) {}

  std::string clip;   // the clip's name: resources/sounds/CLIP.ogg
  bool loop = false;  // the music stream: loops, and Pause keeps its place

  // Starts the sound: an effect from its beginning; the music from where it
  // was paused (from the beginning the first time).
  void Play();
  // Pauses the music stream; an effect runs on to its end.
  void Pause();
  // The music stream is playing (effects are not followed: always false).
  bool isPlaying() const { return isPlaying_; }

 private:
  bool isPlaying_ = false;
  bool isStarted_ = false;
};

}  // namespace engine
