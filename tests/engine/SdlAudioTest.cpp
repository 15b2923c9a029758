// The SDL_mixer device on SDL's disk driver: one voice per sound name, the
// music as a loop of its own that fades on every start, pause and resume, a
// missing clip that plays nothing, and a mix that moves no faster than its
// clips do.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "SoundClip.h"
#include "app/Resources.h"
#include "engine/audio/MixLevels.h"
#include "engine/audio/sdl/SdlAudio.h"

namespace {

using namespace std::chrono_literals;

// Slow tones: a cut in them jumps by far more than they ever step on their
// own. "hum" a steady low tone (the music), "bell" a ring that dies away.
// SDL_mixer tells the format by the content, so WAV data serves under .ogg.
void WriteTones(const std::string& dir) {
  tools::Clip hum;
  hum.channels = 2;
  for (int f = 0; f < 44100; ++f)
    for (int c = 0; c < 2; ++c)
      hum.samples.push_back(static_cast<float>(0.5 * std::sin(2 * M_PI * 220 * f / 44100.0)));
  tools::Clip bell;
  for (int f = 0; f < 44100; ++f)
    bell.samples.push_back(static_cast<float>(0.5 * std::exp(-3.0 * f / 44100) *
                                              std::sin(2 * M_PI * 330 * f / 44100.0)));
  tools::Fade(bell, 0.005, 0.01);
  tools::WriteWav(hum, dir + "/hum.ogg");
  tools::WriteWav(bell, dir + "/bell.ogg");
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto tmp = std::filesystem::temp_directory_path();
    const std::string id = std::to_string(::getpid());
    mix = (tmp / ("smtest-mix-" + id + ".raw")).string();
    tones = (tmp / ("smtest-tones-" + id)).string();
    std::filesystem::create_directories(tones);
    WriteTones(tones);
  }
  void TearDown() override {
    device.reset();
    std::filesystem::remove(mix);
    std::filesystem::remove_all(tones);
  }
  void Open(const std::string& clipDir) {
    std::string error;
    device = engine::SdlAudio::Open({clipDir, mix}, error);
    ASSERT_TRUE(device) << error;
  }
  // Waits until the music is decoded and playing.
  void WaitForMusic() {
    for (int i = 0; i < 300 && !device->IsMusicLoaded(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(device->IsMusicLoaded());
  }
  // The whole mix written so far (closes the device).
  std::vector<int16_t> CloseAndReadMix() {
    device.reset();
    std::ifstream in(mix, std::ios::binary);
    std::vector<int16_t> s;
    int16_t v = 0;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) s.push_back(v);
    // Between the device's last mix and its close the disk driver may write a
    // buffer of silence (a loaded machine makes that likelier): the close's own
    // cut, not a step of the mix.
    while (!s.empty() && s.back() == 0) s.pop_back();
    return s;
  }
  std::string mix, tones;
  std::shared_ptr<engine::SdlAudio> device;
};

// The largest jump between neighbouring frames of interleaved stereo samples.
int LargestStep(const int16_t* s, size_t samples) {
  int step = 0;
  for (size_t i = 2; i < samples; ++i) step = std::max(step, std::abs(s[i] - s[i - 2]));
  return step;
}

// The largest step of a clip as the device decodes it, at the group's gain.
double ClipStep(const std::string& file, double gainDb) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) return 0;
  const int step =
      LargestStep(reinterpret_cast<const int16_t*>(chunk->abuf), chunk->alen / sizeof(int16_t));
  Mix_FreeChunk(chunk);
  return step * std::pow(10.0, gainDb / 20.0);
}

TEST_F(SdlAudioTest, ANameReplayedFadesItsLastPlayOutWhileOtherNamesSoundTogether) {
  Open(app::ResourceDir() + "/sounds");
  device->PlaySound("show");
  device->PlaySound("show");
  // The first play still fades out for a few milliseconds.
  EXPECT_EQ(device->SoundingEffects(), 2);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(device->SoundingEffects(), 1);
  device->PlaySound("tapTile");
  EXPECT_EQ(device->SoundingEffects(), 2);
  device->PlaySound("no-such-sound");
  EXPECT_EQ(device->SoundingEffects(), 2);
}

TEST_F(SdlAudioTest, MusicPausesWhereItStandsAndEffectsSoundBesideIt) {
  Open(app::ResourceDir() + "/sounds");
  device->PlayMusic("bg");
  WaitForMusic();
  EXPECT_TRUE(device->IsMusicHeard());
  device->PauseMusic(true);
  EXPECT_FALSE(device->IsMusicHeard());
  EXPECT_TRUE(device->IsMusicLoaded());
  device->PauseMusic(false);
  EXPECT_TRUE(device->IsMusicHeard());
  device->PlaySound("button");
  EXPECT_EQ(device->SoundingEffects(), 1);
  EXPECT_TRUE(device->IsMusicHeard());
  device->StopMusic();
  EXPECT_FALSE(device->IsMusicLoaded());
  device->PlayMusic("no-such-music");
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(device->IsMusicLoaded());
}

TEST_F(SdlAudioTest, StartPauseAndResumeOfTheMusicStepNoMoreThanTheMusicItself) {
  Open(tones);
  const double own = ClipStep(tones + "/hum.ogg", engine::kMusicGainDb);
  ASSERT_GT(own, 0);
  device->PlayMusic("hum");
  WaitForMusic();
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(150ms);
    device->PauseMusic(true);
    std::this_thread::sleep_for(100ms);
    device->PauseMusic(false);
  }
  std::this_thread::sleep_for(150ms);
  const auto s = CloseAndReadMix();
  ASSERT_GT(s.size(), 44100u);
  EXPECT_LE(LargestStep(s.data(), s.size()), own + 2);
  // Paused is silent: somewhere in the mix there are 50 ms of zeros.
  size_t run = 0, longest = 0;
  for (int16_t v : s) longest = std::max(longest, run = v == 0 ? run + 1 : 0);
  EXPECT_GT(longest, 4410u);
}

TEST_F(SdlAudioTest, AReplayedEffectFadesOutInsteadOfCutting) {
  // A bell rings on long after its strike; replayed mid-ring, a cut would
  // jump by the ring's whole amplitude.
  Open(tones);
  const double own = ClipStep(tones + "/bell.ogg", engine::kEffectsGainDb);
  ASSERT_GT(own, 0);
  for (int i = 0; i < 4; ++i) {
    device->PlaySound("bell");
    std::this_thread::sleep_for(120ms);
  }
  const auto s = CloseAndReadMix();
  EXPECT_LE(LargestStep(s.data(), s.size()), 2 * own + 2);
}

TEST_F(SdlAudioTest, TheMixAdvancesInRealTime) {
  Open(tones);
  const double before = device->MixedSeconds().value_or(-1);
  std::this_thread::sleep_for(300ms);
  const double after = device->MixedSeconds().value_or(-1);
  EXPECT_GT(after - before, 0.1);
  EXPECT_LT(after - before, 1.0);
}

}  // namespace
