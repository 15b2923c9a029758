// Sound effects and music as the game asks for them, by name. Today the only
// backend is the recording one below: it keeps the names for tests and the
// headless snapshot, and nothing is heard yet.
#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Plays a one-shot sound effect by its name.
  virtual void PlaySound(const std::string& name) = 0;
  // Starts looping music (replacing any), pauses or resumes it.
  virtual void PlayMusic(const std::string& name) = 0;
  virtual void PauseMusic(bool paused) = 0;
  virtual void StopMusic() = 0;
};

// Keeps every name it was asked to play, in order.
class RecordingAudio : public AudioDevice {
 public:
  void PlaySound(const std::string& name) override { sounds.push_back(name); }
  void PlayMusic(const std::string& name) override {
    music = name;
    musicPaused = false;
  }
  void PauseMusic(bool paused) override { musicPaused = paused; }
  void StopMusic() override { music.clear(); }

  std::vector<std::string> sounds;
  std::string music;
  bool musicPaused = false;
};

}  // namespace engine
