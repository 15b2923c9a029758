// The clock: game time (stands still while the application is paused) and
// real time, advanced once per frame by the application host.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  double time() const { return time_; }  // game time, seconds
  double realtimeSinceStartup() const { return realtime_; }
  float deltaTime() const { return deltaTime_; }  // game time of this frame
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  int64_t frameCount() const { return frameCount_; }
  bool paused() const { return paused_; }

  // Starts a new frame that lasted realDelta seconds.
  void Advance(float realDelta) {
    unscaledDeltaTime_ = realDelta;
    deltaTime_ = paused_ ? 0.f : realDelta;
    time_ += deltaTime_;
    realtime_ += realDelta;
    ++frameCount_;
  }
  void SetPaused(bool p) { paused_ = p; }

 private:
  double time_ = 0, realtime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  int64_t frameCount_ = 0;
  bool paused_ = false;
};

}  // namespace engine
