/*
 * Turns Play and Pause on a scene object into audio device calls: effects restart each time, while
 * music starts once and is then resumed.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Application.h"

namespace engine {

void AudioSource::Play() {
  AudioDevice& device = App().audio();
  if (!loop) {
    device.PlaySound(clip);
    return;
  }
  if (isStarted_)
    device.PauseMusic(false);
  else
    device.PlayMusic(clip);
  isStarted_ = true;
  isPlaying_ = true;
}

void AudioSource::Pause() {
  if (loop && isStarted_) App().audio().PauseMusic(true);
  isPlaying_ = false;
}

}  // namespace engine
