#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <thread>

#include "engine/Modules.h"
#include "engine/video/VideoPlayer.h"

// Defined by the FFmpeg decoder when a program links it in.
extern "C" engine::VideoDecoder* stackmatch_video_open(const std::string& file, std::string& error)
    __attribute__((weak));

namespace engine {

std::unique_ptr<VideoDecoder> OpenVideoFile(const std::string& file, std::string& error) {
  using Open = VideoDecoder* (*)(const std::string&, std::string&);
  static std::string loadError;
  static const Open open =
      stackmatch_video_open
          ? &stackmatch_video_open
          : reinterpret_cast<Open>(ModuleSymbol("video", "stackmatch_video_open", loadError));
  if (!open) {
    error = "no video decoder: " + loadError;
    return nullptr;
  }
  // Looked at without waiting: opening a FIFO for reading blocks until a
  // writer comes, and the decoder opens the file as a blocking one would.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = file + ": cannot be opened";
    return nullptr;
  }
  struct stat st {};
  const bool looked = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!looked || !S_ISREG(st.st_mode)) {
    error = file + ": not a regular file";
    return nullptr;
  }
  if (static_cast<unsigned long long>(st.st_size) > kMaxVideoFileBytes) {
    error = file + ": larger than " + std::to_string(kMaxVideoFileBytes) + " bytes";
    return nullptr;
  }
  return std::unique_ptr<VideoDecoder>(open(file, error));
}

VideoPlayer::DecoderFactory VideoPlayer::OffTheMainThread(DecoderFactory open) {
  // One job per clip asked for; its thread leaves the result there, and the
  // first ask after that takes it. A job outlives the factory when the game
  // ends while a clip is opening: its thread then drops what it opened.
  struct Job {
    bool done = false;
    std::unique_ptr<VideoDecoder> decoder;
  };
  struct Jobs {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Job>> byClip;
  };
  auto jobs = std::make_shared<Jobs>();
  auto opener = std::make_shared<DecoderFactory>(std::move(open));
  return [jobs, opener](const std::string& clip) -> std::unique_ptr<VideoDecoder> {
    const std::lock_guard lock(jobs->mutex);
    auto it = jobs->byClip.find(clip);
    if (it == jobs->byClip.end()) {
      auto job = std::make_shared<Job>();
      jobs->byClip.emplace(clip, job);
      std::thread([jobs, opener, job, clip] {
        auto decoder = (*opener)(clip);
        const std::lock_guard done(jobs->mutex);
        job->decoder = std::move(decoder);
        job->done = true;
      }).detach();
      return nullptr;
    }
    if (!it->second->done) return nullptr;
    auto decoder = std::move(it->second->decoder);
    // A clip that could not be opened is tried again at the next ask.
    jobs->byClip.erase(it);
    return decoder;
  };
}

}  // namespace engine
