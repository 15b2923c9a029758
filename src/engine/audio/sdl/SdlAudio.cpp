#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/audio/MixLevels.h"
#include "engine/storage/Files.h"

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
  // SDL_mixer only decodes; the whole mix is ours, given as its music.
  Mix_AllocateChannels(0);
  Mix_HookMusic(&SdlAudio::MixCallback, audio.get());
  return audio;
}

SdlAudio::~SdlAudio() {
  JoinLoader();
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  for (auto& [name, chunk] : musicChunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::MixCallback(void* self, unsigned char* stream, int len) {
  auto* audio = static_cast<SdlAudio*>(self);
  const int frames = len / static_cast<int>(sizeof(Sint16) * kChannels);
  audio->Mix(reinterpret_cast<Sint16*>(stream), frames);
  audio->mixedFrames_ += frames;
}

namespace {

float FromDb(double db) {
  return static_cast<float>(std::pow(10.0, db / 20.0));
}

// Gain change per frame of a fade over that many seconds.
float RampStep(double seconds) {
  return static_cast<float>(1.0 / (seconds * SdlAudio::kFrequency));
}

}  // namespace

void SdlAudio::Mix(Sint16* out, int frames) {
  const size_t samples = static_cast<size_t>(frames) * kChannels;
  mixBuffer_.assign(samples, 0.f);
  const std::lock_guard lock(mutex_);
  // Adds one play into the buffer; false once it has ended.
  auto add = [&](Play& p, float groupGain, bool loop) {
    const auto* data = reinterpret_cast<const Sint16*>(p.chunk->abuf);
    const size_t length = p.chunk->alen / (sizeof(Sint16) * kChannels);
    if (length == 0) return false;
    for (size_t f = 0; f < static_cast<size_t>(frames); ++f) {
      if (p.gain != p.target) {
        p.gain = p.gain < p.target ? std::min(p.target, p.gain + p.step)
                                   : std::max(p.target, p.gain - p.step);
      } else if (p.gain == 0) {
        // Faded away: a paused music play holds its place, any other has ended.
        return !p.isEnding;
      }
      if (p.frame >= length) {
        if (!loop) return false;
        p.frame = 0;
      }
      const float g = p.gain * groupGain / 32768.f;
      for (int c = 0; c < kChannels; ++c)
        mixBuffer_[f * kChannels + c] += g * data[p.frame * kChannels + c];
      ++p.frame;
    }
    return true;
  };
  auto addAll = [&](std::vector<Play>& plays, float groupGain, bool loop) {
    std::erase_if(plays, [&](Play& p) { return !add(p, groupGain, loop); });
  };
  static const float effectsGain = FromDb(kEffectsGainDb), musicGain = FromDb(kMusicGainDb);
  for (auto& [name, plays] : plays_) addAll(plays, effectsGain, false);
  addAll(music_, musicGain, true);
  for (size_t i = 0; i < samples; ++i)
    out[i] = static_cast<Sint16>(
        std::lround(std::clamp(mixBuffer_[i], -1.f, 32767.f / 32768.f) * 32768.f));
}

std::optional<double> SdlAudio::MixedSeconds() const {
  return static_cast<double>(mixedFrames_.load()) / kFrequency;
}

namespace {

// A clip is read as every resource is, a regular file of bounded size (a
// FIFO in its place would hold up the frame that plays it), then decoded.
constexpr size_t kMaxClipBytes = size_t{32} << 20;

Mix_Chunk* LoadClip(const std::string& file, std::string& reason) {
  const auto bytes = Files::ReadAll(file, &reason, kMaxClipBytes);
  if (!bytes) return nullptr;
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
  if (!chunk) reason = Mix_GetError();
  return chunk;
}

}  // namespace

Mix_Chunk* SdlAudio::Chunk(const std::string& name) {
  auto it = chunks_.find(name);
  if (it == chunks_.end()) {
    std::string reason;
    Mix_Chunk* chunk = LoadClip(clipDir_ + "/" + name + ".ogg", reason);
    if (!chunk) Log::Error("sound " + name + ": " + reason);
    it = chunks_.emplace(name, chunk).first;
  }
  return it->second;
}

void SdlAudio::PlaySound(const std::string& name) {
  const Mix_Chunk* chunk = Chunk(name);
  if (!chunk) return;
  const std::lock_guard lock(mutex_);
  auto& plays = plays_[name];
  // One voice per name: the last play gives way, quickly but without a click.
  for (Play& p : plays) {
    p.target = 0;
    p.step = RampStep(kEffectRampOutSeconds);
    p.isEnding = true;
  }
  Play p;
  p.chunk = chunk;
  p.gain = p.target = 1;
  plays.push_back(p);
}

void SdlAudio::JoinLoader() {
  if (loader_) SDL_WaitThread(loader_, nullptr);
  loader_ = nullptr;
}

int SdlAudio::LoadMusic(void* self) {
  auto* audio = static_cast<SdlAudio*>(self);
  const std::string& name = audio->loadingName_;
  std::string reason;
  Mix_Chunk* chunk = LoadClip(audio->clipDir_ + "/" + name + ".ogg", reason);
  const std::lock_guard lock(audio->mutex_);
  audio->musicChunks_[name] = chunk;
  if (!chunk) {
    Log::Error("music " + name + ": " + reason);
    return 0;
  }
  if (audio->musicName_ == name) audio->StartMusic(chunk);
  return 0;
}

void SdlAudio::PlayMusic(const std::string& name) {
  JoinLoader();
  {
    const std::lock_guard lock(mutex_);
    FadeOutMusic(true);
    musicName_ = name;
    musicPaused_ = false;
    if (auto it = musicChunks_.find(name); it != musicChunks_.end()) {
      StartMusic(it->second);
      return;
    }
  }
  // A long clip takes a while to decode: the mix goes on meanwhile. An SDL
  // thread, so that SDL's own record of the thread's last error goes with it.
  loadingName_ = name;
  loader_ = SDL_CreateThread(&SdlAudio::LoadMusic, "music", this);
  if (!loader_) LoadMusic(this);
}

void SdlAudio::StartMusic(const Mix_Chunk* chunk) {
  if (!chunk) return;
  Play p;
  p.chunk = chunk;
  p.gain = 0;
  p.target = musicPaused_ ? 0 : 1;
  p.step = RampStep(kMusicRampSeconds);
  music_.push_back(p);
}

void SdlAudio::FadeOutMusic(bool ending) {
  for (Play& p : music_) {
    if (p.isEnding) continue;
    p.target = 0;
    p.step = RampStep(kMusicRampSeconds);
    p.isEnding = ending;
  }
}

void SdlAudio::PauseMusic(bool paused) {
  const std::lock_guard lock(mutex_);
  musicPaused_ = paused;
  for (Play& p : music_)
    if (!p.isEnding) p.target = paused ? 0 : 1;
}

void SdlAudio::StopMusic() {
  const std::lock_guard lock(mutex_);
  FadeOutMusic(true);
  musicName_.clear();
}

int SdlAudio::SoundingEffects() const {
  const std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& [name, plays] : plays_) n += plays.size();
  return static_cast<int>(n);
}

bool SdlAudio::IsMusicLoaded() const {
  const std::lock_guard lock(mutex_);
  return std::any_of(music_.begin(), music_.end(), [](const Play& p) { return !p.isEnding; });
}

bool SdlAudio::IsMusicHeard() const {
  const std::lock_guard lock(mutex_);
  return std::any_of(music_.begin(), music_.end(),
                     [](const Play& p) { return !p.isEnding && p.target > 0; });
}

}  // namespace engine
