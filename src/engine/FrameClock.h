// Real time for a windowed run's frame loop: how long the last frame took,
// and waiting out the rest of a frame when presenting does not wait for the
// display. Paced frames keep to a grid of due times, so a frame that came on
// time lasts exactly one frame length and game time advances in even steps.
// The time source and the sleep can be replaced (tests).
#pragma once

#include <functional>
#include <vector>

namespace engine {

class FrameClock {
 public:
  using Now = std::function<double()>;        // monotonic seconds
  using Sleep = std::function<void(double)>;  // sleeps that many seconds

  // The steady system clock and a thread sleep.
  FrameClock();
  FrameClock(Now now, Sleep sleep);

  // Seconds since the previous lap (the first: since construction), at most
  // maxSeconds; a new frame starts now. A frame that WaitOutFrame ended on
  // its due time lasted exactly its frame length.
  float Lap(double maxSeconds);
  // Sleeps until the frame's due time: one frame length after the previous
  // one. A frame that ran past it by more than half a frame starts a new grid.
  void WaitOutFrame(double frameSeconds);
  // The loop slept for other reasons (waiting for input): pacing starts anew.
  void Restart();
  double Seconds() const { return now_(); }

 private:
  Now now_;
  Sleep sleep_;
  double frameStart_;
  double due_ = -1;          // the due time the current frame started at; < 0: none
  double onTimeLength_ = 0;  // > 0: the frame started on time and lasts this long
};

// Finds out whether presenting a frame waits for the display, from how long
// the first presents take: a driver's claim of waiting is not trusted.
class PresentProbe {
 public:
  // Presents looked at before deciding.
  static constexpr int kSamples = 12;
  // One present that took `seconds`, on a display of `refreshSeconds` a frame.
  void Add(double seconds, double refreshSeconds);
  // Decided, and presents were seen to wait for the display.
  bool waits() const { return decided_ && waits_; }
  bool decided() const { return decided_; }

 private:
  std::vector<double> samples_;
  bool decided_ = false, waits_ = false;
};

}  // namespace engine
