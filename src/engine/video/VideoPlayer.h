// The video facility's player on a scene object: prepares a clip, then plays
// it into an output texture frame by frame and stops at its end. The frames
// come from a decoder backend; without one a clip never becomes prepared.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace engine {

// Reads one clip's frames in order.
class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  // The next frame as a picture, or nullptr at the end of the clip.
  virtual SpritePtr NextFrame() = 0;
  virtual double frameSeconds() const = 0;  // how long each frame shows
};

// The FFmpeg decoder for a video file: linked in, or from the video module
// (engine/Modules.h) on the first clip. nullptr with the reason in error.
// Only a regular file of at most kMaxVideoFileBytes reaches the decoder: a
// FIFO or a device in a clip's place would block it.
constexpr size_t kMaxVideoFileBytes = size_t{64} << 20;
std::unique_ptr<VideoDecoder> OpenVideoFile(const std::string& file, std::string& error);

class VideoPlayer : public ComponentOf<VideoPlayer> {
 public:
  VideoPlayer() = default;
  // A copy has the settings, not the playback.
  VideoPlayer(const VideoPlayer& o)
      : ComponentOf(o), source(o.source), audioOutputMode(o.audioOutputMode), clip(o.clip) {}
  enum class Source { Clip, Url };
  enum class AudioOutput { Direct, None };
  Source source = Source::Clip;
  AudioOutput audioOutputMode = AudioOutput::Direct;
  std::string clip;  // the clip's file

  // Opens the clip for decoding; a decoder backend answers (possibly later).
  void Prepare();
  bool isPrepared() const { return decoder_ != nullptr; }
  // Starts playback from the first frame; the texture changes as it plays.
  void Play();
  void Stop();
  bool isPlaying() const { return isPlaying_; }
  // The frame on show (nullptr before the first).
  SpritePtr texture() const { return texture_; }

  void Update() override;

  // Where decoders come from: opens a clip, or nullptr while it cannot be (yet).
  using DecoderFactory = std::function<std::unique_ptr<VideoDecoder>(const std::string& clip)>;
  static void SetDecoderFactory(DecoderFactory factory);
  // A factory that runs `open` on a thread of its own for each clip asked
  // for and answers nullptr until that clip's decoder is there, so that a
  // slow file never holds up a frame.
  static DecoderFactory OffTheMainThread(DecoderFactory open);

 private:
  void ShowNextFrame();
  std::unique_ptr<VideoDecoder> decoder_;
  SpritePtr texture_;
  bool isPreparing_ = false, isPlaying_ = false;
  double frameLeft_ = 0;
};

}  // namespace engine
