// What the collect frame tells the player beyond the rules: a soft red pulse
// around the tray while only one slot is left, and a short shake of the tray
// and its tiles when the attempt is lost. It sits on the frame's holder, reads
// the frame and the game state each frame and changes nothing of either.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/GameState.h"

namespace engine {
class Image;
}  // namespace engine

namespace app {

class FrameFeedback : public engine::ComponentOf<FrameFeedback> {
 public:
  engine::Image* warning = nullptr;  // the red glow around the tray

  static constexpr float kPulsePeriod = 0.9f;  // seconds from faint to bright and back
  static constexpr float kPulsePeak = 0.85f;   // the glow's brightest alpha
  static constexpr float kFadeOutTime = 0.2f;
  static constexpr float kShakeTime = 0.4f;
  static constexpr float kShakeStrength = 16.f;  // design pixels, sideways
  static constexpr float kShakeRate = 9.f;       // swings per second

  FrameFeedback() = default;
  FrameFeedback(const FrameFeedback&) = default;
  void Update() override;

  // Whether the frame has exactly one free slot: tiles of a triple being
  // cleared no longer take one.
  static bool IsOneSlotLeft();
  bool IsWarning() const { return isWarning_; }
  bool IsShaking() const { return shakeAge_ >= 0; }

 private:
  void WarningWork(float dt);
  void ShakeWork(float dt);
  bool isWarning_ = false;
  float pulseAge_ = 0;
  float shakeAge_ = -1;  // seconds into the shake, negative while still
  engine::Vec3 shakeOrigin_;
  game::GameState lastState_ = game::GameState::prepare;
};

}  // namespace app
