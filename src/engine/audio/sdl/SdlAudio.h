// The SDL_mixer audio device: clips are Ogg Vorbis files of one folder, each
// sound name on a channel of its own, the music a looping stream beside them.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "engine/SdlBackend.h"
#include "engine/audio/Audio.h"

struct Mix_Chunk;
struct _Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace engine {

class SdlAudio : public AudioDevice {
 public:
  using Options = SdlAudioOptions;
  // Opens the audio device; nullptr with the reason in error when there is none.
  static std::shared_ptr<SdlAudio> Open(const Options& options, std::string& error);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void PlaySound(const std::string& name) override;
  void PlayMusic(const std::string& name) override;
  void PauseMusic(bool paused) override;
  void StopMusic() override;
  std::optional<double> MixedSeconds() const override;

  // The mix's format, as the disk driver writes it: signed 16-bit samples,
  // interleaved stereo, native byte order.
  static constexpr int kFrequency = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kBufferFrames = 512;

 private:
  SdlAudio() = default;
  static void CountMixed(void* self, unsigned char* stream, int len);
  Mix_Chunk* Chunk(const std::string& name);

  std::string clipDir_;
  struct Voice {
    Mix_Chunk* chunk = nullptr;  // nullptr: the clip could not be loaded (asked once)
    int channel = -1;
  };
  std::map<std::string, Voice> voices_;
  _Mix_Music* music_ = nullptr;
  std::atomic<long long> mixedFrames_{0};
};

}  // namespace engine
