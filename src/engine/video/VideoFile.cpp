/*
 * Opens a video file through a decoder entry point that is either linked into the program or
 * looked up in the video module.
 */
#include "engine/Modules.h"
#include "engine/video/VideoPlayer.h"

// Defined by the FFmpeg decoder when a program links it in.
extern "C" engine::VideoDecoder* stackmatch_video_open(const std::string& file, std::string& error)
    __attribute__((weak));

namespace engine {

std::unique_ptr<VideoDecoder> OpenVideoFile(const std::string& file, std::string& error) {
  using Open = VideoDecoder* (*)(const std::string&, std::string&);
  static std::string loadError;
  // A weak symbol that is not linked has a null address. The choice is made once, so a failed
  // lookup is not repeated and its reason stays in loadError.
  static const Open open =
      stackmatch_video_open
          ? &stackmatch_video_open
          : reinterpret_cast<Open>(ModuleSymbol("video", "stackmatch_video_open", loadError));
  if (!open) {
    error = "no video decoder: " + loadError;
    return nullptr;
  }
  return std::unique_ptr<VideoDecoder>(open(file, error));
}

}  // namespace engine
