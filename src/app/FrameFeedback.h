// What the collect frame tells the player beyond the rules: while only one
// slot is left, a red rim around the tray that pulses but never goes out and
// a glow in the empty slot; when the attempt is lost, the rim burns red and
// the tray with its tiles shakes hard, well before the panel comes. It sits
// on the frame's holder, reads the frame and the game state each frame and
// changes nothing of either.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/GameState.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {
class CollectFrame;
class GameData;
class GamePlay;
}  // namespace game

namespace app {

class FrameFeedback : public engine::ComponentOf<FrameFeedback> {
 public:
  engine::Image* warning = nullptr;   // the red rim around the tray
  engine::Image* slotGlow = nullptr;  // the glow in the last empty slot, in slot units
  // What it watches, wired by the play screen's builder: the frame's tiles and
  // the attempt's phase (the root's).
  engine::Ref<game::GamePlay> gamePlay;
  engine::Ref<game::GameData> root;

  static constexpr float kPulsePeriod = 0.8f;  // seconds from faint to bright and back
  static constexpr float kPulsePeak = 1.f;     // the rim's brightest alpha
  static constexpr float kPulseLow = 0.55f;    // and its faintest: readable at a glance
  static constexpr float kFadeOutTime = 0.2f;
  static constexpr float kShakeTime = 0.6f;
  static constexpr float kShakeStrength = 30.f;  // design pixels, sideways
  static constexpr float kShakeRate = 8.f;       // swings per second

  FrameFeedback() = default;
  FrameFeedback(const FrameFeedback&) = default;
  void Update() override;

  // Whether the frame has exactly one free slot: tiles of a triple being
  // cleared no longer take one.
  static bool IsOneSlotLeft(const game::CollectFrame* frame);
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
