/*
 * Measures the time between frames and sleeps off what is left of one, using clock and sleep
 * functions the caller can replace.
 */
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
  // Time beyond the cap is dropped, not carried over: with a cap of 0.1, a 0.5 s stall returns
  // 0.1.
  const double dt = std::min(maxSeconds, t - frameStart_);
  frameStart_ = t;
  return static_cast<float>(dt);
}

void FrameClock::WaitOutFrame(double frameSeconds) {
  const double spent = now_() - frameStart_;
  if (spent < frameSeconds) sleep_(frameSeconds - spent);
}

}  // namespace engine
