// Real time for a windowed run's frame loop: how long the last frame took,
// and waiting out the rest of a frame when presenting does not wait for the
// display. The time source and the sleep can be replaced (tests).
#pragma once

#include <functional>

namespace engine {

class FrameClock {
 public:
  using Now = std::function<double()>;        // monotonic seconds
  using Sleep = std::function<void(double)>;  // sleeps that many seconds

  // The steady system clock and a thread sleep.
  FrameClock();
  FrameClock(Now now, Sleep sleep);

  // Seconds since the previous lap (the first: since construction), at most
  // maxSeconds; a new frame starts now.
  float Lap(double maxSeconds);
  // Sleeps until frameSeconds have passed since the frame started; returns at
  // once when they have.
  void WaitOutFrame(double frameSeconds);

 private:
  Now now_;
  Sleep sleep_;
  double frameStart_;
};

}  // namespace engine
