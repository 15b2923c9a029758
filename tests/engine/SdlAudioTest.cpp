// The SDL_mixer device on SDL's disk driver: one voice per sound name, the
// music as a stream of its own, and a missing clip that plays nothing.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/Resources.h"
#include "engine/audio/sdl/SdlAudio.h"

namespace {

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mix = (std::filesystem::temp_directory_path() /
           ("smtest-mix-" + std::to_string(::getpid()) + ".raw"))
              .string();
    std::string error;
    device = engine::SdlAudio::Open({app::ResourceDir() + "/sounds", mix}, error);
    ASSERT_TRUE(device) << error;
  }
  void TearDown() override {
    device.reset();
    std::filesystem::remove(mix);
  }
  std::string mix;
  std::shared_ptr<engine::SdlAudio> device;
};

TEST_F(SdlAudioTest, ANameReplayedRestartsItsVoiceWhileOtherNamesSoundTogether) {
  device->PlaySound("show");
  device->PlaySound("show");
  EXPECT_EQ(Mix_Playing(-1), 1);
  device->PlaySound("tapTile");
  EXPECT_EQ(Mix_Playing(-1), 2);
  device->PlaySound("no-such-sound");
  EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(SdlAudioTest, MusicIsAStreamThatPausesWhereItStands) {
  device->PlayMusic("bg");
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  device->PauseMusic(true);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  device->PauseMusic(false);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  // Effects have channels of their own.
  device->PlaySound("button");
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(SdlAudioTest, TheMixAdvancesInRealTime) {
  const double before = device->MixedSeconds().value_or(-1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double after = device->MixedSeconds().value_or(-1);
  EXPECT_GT(after - before, 0.1);
  EXPECT_LT(after - before, 1.0);
}

}  // namespace
