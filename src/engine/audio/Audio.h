// Sound effects and music as the game asks for them. The SDL_mixer backend
// (audio/sdl) plays them; the recording device keeps the names (tests, the
// headless snapshot) and passes them on to a real device when it has one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/RecentEntries.h"

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Plays a sound effect by its clip name. Each name has one voice: playing a
  // name that still sounds starts it again; different names sound together.
  virtual void PlaySound(const std::string& name) = 0;
  // Starts the looping music stream from its beginning (replacing any).
  virtual void PlayMusic(const std::string& name) = 0;
  // Pauses or resumes the music stream where it stands.
  virtual void PauseMusic(bool paused) = 0;
  virtual void StopMusic() = 0;
  // Seconds of sound the device has mixed so far, when it mixes at all.
  virtual std::optional<double> MixedSeconds() const { return std::nullopt; }
};

// Keeps every name it was asked to play, in order, and hands each request on
// to `output` when there is one.
class RecordingAudio : public AudioDevice {
 public:
  RecordingAudio() = default;
  explicit RecordingAudio(std::shared_ptr<AudioDevice> out) : output(std::move(out)) {}

  void PlaySound(const std::string& name) override {
    RecordRecent(sounds, soundsDropped, name);
    if (output) output->PlaySound(name);
  }
  void PlayMusic(const std::string& name) override {
    music = name;
    musicPaused = false;
    if (output) output->PlayMusic(name);
  }
  void PauseMusic(bool paused) override {
    musicPaused = paused;
    if (output) output->PauseMusic(paused);
  }
  void StopMusic() override {
    music.clear();
    if (output) output->StopMusic();
  }
  std::optional<double> MixedSeconds() const override {
    return output ? output->MixedSeconds() : std::nullopt;
  }

  std::vector<std::string> sounds;  // the recent sound names, oldest first
  uint64_t soundsDropped = 0;       // older names no longer kept
  std::string music;
  bool musicPaused = false;
  std::shared_ptr<AudioDevice> output;
};

}  // namespace engine
