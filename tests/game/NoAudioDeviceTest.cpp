// Without an audio device the game says so in one line and plays on silently.
#include <gtest/gtest.h>

#include <algorithm>

#include "StorageTestSupport.h"

namespace {

TEST(GameBinary, NoAudioDeviceIsOneLineAndASilentGame) {
  storage_test::TempFolder dir;
  storage_test::InstallKey();
  const auto r = storage_test::RunCommand(
      "SDL_AUDIODRIVER=nosuchdriver " +
      storage_test::Quoted(storage_test::BinaryPath("stackmatch")) +
      " --headless --audio device --data-dir " + storage_test::Quoted(dir / "data"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("stackmatch: no sound ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("playing silently"), std::string::npos) << r.err;
  // The run went on to its end: the quit hooks saved the record.
  EXPECT_NE(storage_test::ReadFile(dir / "data/sav"), "<missing>");
}

}  // namespace
