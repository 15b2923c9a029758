// Video clips through FFmpeg: what the clip encoder writes the decoder reads
// back, and the how-to-play pages' clips are real, short, small and not blank.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <thread>

#include "ClipEncoder.h"
#include "app/Resources.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/ffmpeg/FfmpegDecoder.h"
#include "support/TestFiles.h"

namespace {

// Encodes a tiny clip and decodes it again, checks that unusable files are refused, then measures
// the game's own clips. The decoder hands out one bitmap at a time and an empty one marks the end,
// so reading a clip uses its decoder up. Opening gives either a decoder or a null pointer with a
// message in error. The encoder must be finished before its file is opened for reading.
TEST(VideoClip, WhatTheEncoderWritesTheDecoderReadsBack) {
  // The process id keeps test programs running side by side from sharing a file.
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("smtest-clip-" + std::to_string(::getpid()) + ".webm"))
                               .string();
  std::string error;
  {
    auto encoder = tools::ClipEncoder::Create(file, 64, 48, 15, error);
    ASSERT_TRUE(encoder) << error;
    // Ten frames: red, then blue; the source is larger than the clip.
    for (int i = 0; i < 10; ++i)
      ASSERT_TRUE(encoder->Add(engine::Bitmap(128, 96, i < 5 ? 0xFFE03020u : 0xFF2040E0u)));
    ASSERT_TRUE(encoder->Finish(error)) << error;
  }
  auto decoder = engine::FfmpegDecoder::Open(file, error);
  ASSERT_TRUE(decoder) << error;
  EXPECT_NEAR(decoder->frameSeconds(), 1.0 / 15, 1e-6);
  std::vector<engine::Bitmap> frames;
  // Moving b out is fine, since NextBitmap assigns it anew before the loop tests it again.
  for (engine::Bitmap b = decoder->NextBitmap(); !b.empty(); b = decoder->NextBitmap())
    frames.push_back(std::move(b));
  // Comes before the ASSERT below, which would leave the test on failure with the file still
  // there.
  std::filesystem::remove(file);
  ASSERT_EQ(frames.size(), 10u);
  EXPECT_EQ(frames[0].width, 64);
  EXPECT_EQ(frames[0].height, 48);
  // Frames 2 and 8 lie inside the red run (0 to 4) and the blue run (5 to 9), away from the
  // change. The loose limits allow for lossy compression: the source red is 0xE0, about 0.88.
  const engine::Color first = engine::UnpackColor(frames[2].at(32, 24));
  const engine::Color last = engine::UnpackColor(frames[8].at(32, 24));
  EXPECT_GT(first.r, 0.7f);
  EXPECT_LT(first.b, 0.3f);
  EXPECT_GT(last.b, 0.7f);
  EXPECT_LT(last.r, 0.3f);
}

TEST(VideoClip, AFileThatIsNoVideoIsRefused) {
  std::string error;
  EXPECT_FALSE(engine::FfmpegDecoder::Open(app::ResourceDir() + "/settings.json", error));
  EXPECT_FALSE(error.empty());
  // Cleared so that the second refusal must supply a message of its own.
  error.clear();
  EXPECT_FALSE(engine::FfmpegDecoder::Open(app::ResourceDir() + "/videos/none.webm", error));
  EXPECT_FALSE(error.empty());
}

TEST(VideoClip, OnlyARegularFileOfBoundedSizeReachesTheDecoder) {
  testing_support::TempFolder dir;
  ASSERT_EQ(::mkfifo((dir / "fifo.webm").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder.webm");
  const struct {
    std::string file, says;
  } cases[] = {
      {dir / "fifo.webm", "not a regular file"},  // opening it would wait for a writer
      {dir / "folder.webm", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {dir / "missing.webm", "cannot be opened"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::OpenVideoFile(c.file, error)) << c.file;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.file << ": " << error;
  }
  std::string error;
  EXPECT_TRUE(engine::OpenVideoFile(app::ResourceDir() + "/videos/tap.webm", error)) << error;
}

// A decoder that shows nothing, for the factory test.
struct NoFrames : engine::VideoDecoder {
  engine::SpritePtr NextFrame() override { return nullptr; }
  double frameSeconds() const override { return 0.1; }
};

TEST(VideoClip, OpenedOffTheMainThreadASlowClipNeverHoldsUpTheAsk) {
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  std::atomic<int> opened{0};
  auto factory = engine::VideoPlayer::OffTheMainThread(
      [released, &opened](const std::string& clip) -> std::unique_ptr<engine::VideoDecoder> {
        released.wait();  // a file that takes its time
        ++opened;
        return clip == "good" ? std::make_unique<NoFrames>() : nullptr;
      });
  // Asked again and again while the file is slow: nothing yet, and no wait.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(factory("good"));
    EXPECT_FALSE(factory("bad"));
  }
  release->set_value();
  std::unique_ptr<engine::VideoDecoder> decoder;
  for (int i = 0; i < 5000 && !decoder; ++i) {
    decoder = factory("good");
    if (!decoder) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(decoder);
  // A clip that could not be opened is tried again when asked for again
  // (one job per clip at a time, however often it is asked for).
  for (int i = 0; i < 5000 && opened.load() < 3; ++i) {
    EXPECT_FALSE(factory("bad"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(opened.load(), 3);
}

TEST(VideoClip, TheHowToPlayClipsAreShortSmallLoopsOfRealPlay) {
  for (const char* name : {"tap", "triple", "fullframe", "boosters"}) {
    std::string error;
    auto decoder =
        engine::FfmpegDecoder::Open(app::ResourceDir() + "/videos/" + name + ".webm", error);
    ASSERT_TRUE(decoder) << error;
    int frames = 0;
    double spread = 0;  // how much the picture varies: not a blank frame
    for (engine::Bitmap b = decoder->NextBitmap(); !b.empty(); b = decoder->NextBitmap()) {
      // The board and the tray, 360 pixels wide.
      EXPECT_EQ(b.width, 360) << name;
      EXPECT_GE(b.height, 400) << name;
      EXPECT_LE(b.height, 600) << name;
      if (frames++ == 0) {
        double sum = 0, sq = 0;
        for (uint32_t p : b.pixels) {
          const double g = ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
          sum += g;
          sq += g * g;
        }
        const double n = static_cast<double>(b.pixels.size());
        spread = std::sqrt(sq / n - (sum / n) * (sum / n));
      }
    }
    const double seconds = frames * decoder->frameSeconds();
    EXPECT_GE(seconds, 1.0) << name;
    EXPECT_LE(seconds, 7.0) << name;
    EXPECT_GT(spread, 20) << name;
  }
}

}  // namespace
