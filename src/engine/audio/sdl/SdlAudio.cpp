/*
 * Plays sounds and music through SDL_mixer. Open starts the audio subsystem and the mixer, reports
 * through error when either cannot start, and installs a callback that counts mixed frames. Clips
 * load on first play and stay cached with a mixer channel each, while PlayMusic replaces the one
 * music stream. The destructor stops playback before it frees the data and closes the mixer.
 */
#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"

namespace engine {

namespace {

// Sound libraries write their own complaints to standard error while a device
// is looked for (ALSA without a card prints a screenful); the caller reports
// the outcome in one line instead.
class QuietStandardError {
 public:
  QuietStandardError() {
    // Flushed before the switch, so text already buffered still reaches the real standard error;
    // the destructor flushes again before switching back.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

std::shared_ptr<SdlAudio> SdlAudio::Open(const Options& options, std::string& error) {
  const QuietStandardError quiet;
  if (!options.diskFile.empty()) {
    // The disk driver is only used when named; it writes raw samples at the
    // pace of a real device.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
    setenv("SDL_DISKAUDIOFILE", options.diskFile.c_str(), 1);
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::shared_ptr<SdlAudio> audio(new SdlAudio());
  audio->clipDir_ = options.clipDir;
  // Starts with no channels; Chunk adds one for each clip it loads.
  Mix_AllocateChannels(0);
  Mix_SetPostMix(&SdlAudio::CountMixed, audio.get());
  return audio;
}

SdlAudio::~SdlAudio() {
  // The callback holds a raw pointer to this object, so it is removed before anything is torn
  // down.
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [name, voice] : voices_)
    if (voice.chunk) Mix_FreeChunk(voice.chunk);
  if (music_) Mix_FreeMusic(music_);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::CountMixed(void* self, unsigned char* /*stream*/, int len) {
  // len is in bytes and a frame holds one 16-bit sample per channel: with two channels, 4096 bytes
  // are 1024 frames.
  static_cast<SdlAudio*>(self)->mixedFrames_ += len / static_cast<int>(sizeof(Sint16) * kChannels);
}

std::optional<double> SdlAudio::MixedSeconds() const {
  return static_cast<double>(mixedFrames_.load()) / kFrequency;
}

Mix_Chunk* SdlAudio::Chunk(const std::string& name) {
  auto it = voices_.find(name);
  if (it == voices_.end()) {
    Voice voice;
    const std::string file = clipDir_ + "/" + name + ".ogg";
    voice.chunk = Mix_LoadWAV(file.c_str());
    if (!voice.chunk) Log::Error("sound " + name + ": " + Mix_GetError());
    if (voice.chunk) {
      // Its own channel: replaying the name cuts its last play short.
      voice.channel = Mix_AllocateChannels(-1);
      // Asking with -1 returns the current count, which is the next free index: with 3 channels
      // the clip gets channel 3 and the count becomes 4.
      Mix_AllocateChannels(voice.channel + 1);
    }
    // A failed load is cached too, with a null chunk, so the file is tried and the error logged
    // once per name.
    it = voices_.emplace(name, voice).first;
  }
  return it->second.chunk;
}

void SdlAudio::PlaySound(const std::string& name) {
  if (!Chunk(name)) return;
  const Voice& voice = voices_[name];
  Mix_PlayChannel(voice.channel, voice.chunk, 0);
}

void SdlAudio::PlayMusic(const std::string& name) {
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  const std::string file = clipDir_ + "/" + name + ".ogg";
  // A failed load leaves music_ null, which makes PauseMusic do nothing.
  music_ = Mix_LoadMUS(file.c_str());
  if (!music_) {
    Log::Error("music " + name + ": " + Mix_GetError());
    return;
  }
  Mix_PlayMusic(music_, -1);
}

void SdlAudio::PauseMusic(bool paused) {
  if (!music_) return;
  if (paused)
    Mix_PauseMusic();
  else
    Mix_ResumeMusic();
}

void SdlAudio::StopMusic() {
  Mix_HaltMusic();
}

}  // namespace engine
