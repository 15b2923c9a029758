// Writes pictures as a small WebM (VP8) clip with FFmpeg's libraries: what
// stackmatch-tool record makes the how-to-play clips with.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Bitmap.h"

namespace tools {

class ClipEncoder {
 public:
  // A clip of width x height pixels at `fps` frames per second; nullptr with
  // the reason in error when it cannot be started.
  static std::unique_ptr<ClipEncoder> Create(const std::string& file, int width, int height,
                                             int fps, std::string& error);
  ~ClipEncoder();
  ClipEncoder(const ClipEncoder&) = delete;
  ClipEncoder& operator=(const ClipEncoder&) = delete;

  // Adds one frame, scaled to the clip's size.
  bool Add(const engine::Bitmap& picture);
  // Writes what is left and closes the file; a clip without a frame is an error.
  bool Finish(std::string& error);
  int frames() const { return frames_; }

 private:
  ClipEncoder() = default;
  bool Drain(bool flushing);
  struct State;
  std::unique_ptr<State> s_;
  int frames_ = 0;
  bool started_ = false;  // Create went through: there is a stream to finish
  bool finished_ = false;
};

}  // namespace tools
