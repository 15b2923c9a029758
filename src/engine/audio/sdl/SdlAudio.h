// The SDL_mixer audio device: clips are Ogg Vorbis files of one folder, each
// sound name a voice of its own, the music a looping clip beside them. SDL_mixer
// decodes the clips; the device mixes them itself, so that every gain, fade
// and pause is smooth to the sample.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/SdlBackend.h"
#include "engine/audio/Audio.h"

struct Mix_Chunk;
struct SDL_Thread;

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

  // What sounds at this moment: effect plays (a replayed name counts twice
  // while its last play fades out), whether music is loaded (and not
  // stopped), and whether it plays (not paused, or fading in from a pause).
  int SoundingEffects() const;
  bool IsMusicLoaded() const;
  bool IsMusicHeard() const;

  // The mix's format, as the disk driver writes it: signed 16-bit samples,
  // interleaved stereo, native byte order.
  static constexpr int kFrequency = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kBufferFrames = 512;

 private:
  SdlAudio() = default;
  static void MixCallback(void* self, unsigned char* stream, int len);
  void Mix(short* out, int frames);
  Mix_Chunk* Chunk(const std::string& name);
  void JoinLoader();
  static int LoadMusic(void* self);
  // With the mutex held: a new music play fading in, and every music play
  // fading out (ending: dropped once silent; otherwise held there, paused).
  void StartMusic(const Mix_Chunk* chunk);
  void FadeOutMusic(bool ending);

  // One play of a clip: where it stands, its gain and the gain it moves to
  // by `step` a frame.
  struct Play {
    const Mix_Chunk* chunk = nullptr;
    size_t frame = 0;
    float gain = 1, target = 1, step = 0;
    bool isEnding = false;  // dropped once its gain reaches zero
  };

  std::string clipDir_;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: could not be loaded (asked once)

  mutable std::mutex mutex_;  // guards everything below, shared with the mixing thread
  std::map<std::string, std::vector<Play>> plays_;
  std::map<std::string, Mix_Chunk*> musicChunks_;
  std::vector<Play> music_;  // the music, and a replaced one fading out
  std::string musicName_;
  bool musicPaused_ = false;
  std::vector<float> mixBuffer_;

  SDL_Thread* loader_ = nullptr;  // decodes the music away from the main thread
  std::string loadingName_;       // the music it decodes, kept until it is joined
  std::atomic<long long> mixedFrames_{0};
};

}  // namespace engine
