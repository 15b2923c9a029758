#include "engine/FrameClock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

FrameClock::FrameClock()
    : FrameClock(
          [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
          },
          [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {}

FrameClock::FrameClock(Now now, Sleep sleep)
    : now_(std::move(now)), sleep_(std::move(sleep)), frameStart_(now_()) {}

float FrameClock::Lap(double maxSeconds) {
  const double t = now_();
  double dt = std::min(maxSeconds, t - frameStart_);
  if (onTimeLength_ > 0) dt = std::min(maxSeconds, onTimeLength_);
  onTimeLength_ = 0;
  frameStart_ = t;
  return static_cast<float>(dt);
}

void FrameClock::WaitOutFrame(double frameSeconds) {
  const double base = due_ >= 0 ? due_ : frameStart_;
  const double due = base + frameSeconds;
  const double t = now_();
  if (t < due) {
    sleep_(due - t);
  } else if (t > due + frameSeconds / 2) {
    // Late: this frame lasts what it took, and the grid starts from now.
    due_ = t;
    onTimeLength_ = 0;
    return;
  }
  due_ = due;
  // A frame on the grid lasts one frame length (the first one since when it started).
  onTimeLength_ = due_ - base;
}

void FrameClock::Restart() {
  due_ = -1;
  onTimeLength_ = 0;
}

void PresentProbe::Add(double seconds, double refreshSeconds) {
  if (decided_) return;
  samples_.push_back(seconds);
  if (static_cast<int>(samples_.size()) < kSamples) return;
  // The first presents set the window up; the median of the rest decides. A
  // present that waits for the display takes a good part of a frame on average.
  std::vector<double> rest(samples_.begin() + 2, samples_.end());
  std::nth_element(rest.begin(), rest.begin() + static_cast<long>(rest.size() / 2), rest.end());
  waits_ = rest[rest.size() / 2] >= refreshSeconds * 0.4;
  decided_ = true;
  samples_.clear();
}

}  // namespace engine
