// Decodes a video file's frames with FFmpeg's libraries (libavformat,
// libavcodec, libswscale) into pictures for the video player.
#pragma once

#include <memory>
#include <string>

#include "engine/video/VideoPlayer.h"

namespace engine {

class FfmpegDecoder : public VideoDecoder {
 public:
  // Opens the file; nullptr with the reason in error when it cannot be read
  // or holds no video stream that can be decoded.
  static std::unique_ptr<FfmpegDecoder> Open(const std::string& file, std::string& error);
  ~FfmpegDecoder() override;
  FfmpegDecoder(const FfmpegDecoder&) = delete;
  FfmpegDecoder& operator=(const FfmpegDecoder&) = delete;

  SpritePtr NextFrame() override;
  double frameSeconds() const override { return frameSeconds_; }
  // The next frame's pixels, or an empty bitmap at the end.
  Bitmap NextBitmap();
  int width() const;
  int height() const;

 private:
  FfmpegDecoder() = default;
  struct State;
  std::unique_ptr<State> s_;
  double frameSeconds_ = 1.0 / 15;
  int frameNumber_ = 0;
};

}  // namespace engine

// The decoder's entry for the video module (see engine/Modules.h): opens a
// clip, or returns nullptr with the reason in error.
extern "C" engine::VideoDecoder* stackmatch_video_open(const std::string& file, std::string& error);
