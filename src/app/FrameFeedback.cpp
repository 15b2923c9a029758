/*
 * Each frame this derives two effects from the game's state: a glow that pulses while one slot of
 * the collect frame is left, and a sideways shake when the game turns to Lose. Both only poll the
 * state, so no game code has to call them.
 */
#include "app/FrameFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/ui/Widgets.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/Helper.h"

namespace app {

bool FrameFeedback::IsOneSlotLeft() {
  const game::GamePlay* gp = game::Helper::GP;
  if (!gp) return false;
  const auto taken = std::count_if(gp->collectTileList.begin(), gp->collectTileList.end(),
                                   [](const engine::Ref<game::GameTile>& r) {
                                     // Tiles already being cleaned are about to free their slots,
                                     // so they don't count as taken.
                                     const game::GameTile* t = r.get();
                                     return t && !t->isCleaning;
                                   });
  return taken == game::GameData::collectFrameHoldNum - 1;
}

void FrameFeedback::Update() {
  const float dt = engine::App().time().deltaTime();
  WarningWork(dt);
  ShakeWork(dt);
}

void FrameFeedback::WarningWork(float dt) {
  isWarning_ = IsOneSlotLeft();
  if (!warning) return;
  if (isWarning_) {
    // From nothing up to the peak and back, so the glow never pops on.
    pulseAge_ += dt;
    const float phase = std::fmod(pulseAge_, kPulsePeriod) / kPulsePeriod;
    // The cosine gives alpha 0 at phase 0, the peak at 0.5 and 0 again at 1.
    warning->color.a = kPulsePeak * (0.5f - 0.5f * std::cos(2 * engine::kPi * phase));
    warning->enabled = true;
    return;
  }
  pulseAge_ = 0;
  if (!warning->enabled) return;
  // A linear fade: from the full peak it takes kFadeOutTime, from a dimmer glow less.
  warning->color.a = std::max(0.f, warning->color.a - dt * kPulsePeak / kFadeOutTime);
  if (warning->color.a <= 0) warning->enabled = false;
}

void FrameFeedback::ShakeWork(float dt) {
  const game::GameData* gd = game::Helper::GD();
  const game::GameState state = gd ? gd->gameState : game::GameState::prepare;
  engine::GameObject& frame = gameObject();
  // Only the change to Lose starts a shake, and never during one, so a displaced position isn't
  // stored as the origin.
  if (state == game::GameState::Lose && lastState_ != game::GameState::Lose && !IsShaking()) {
    shakeOrigin_ = frame.localPosition;
    shakeAge_ = 0;
  }
  lastState_ = state;
  if (!IsShaking()) return;
  shakeAge_ += dt;
  if (shakeAge_ >= kShakeTime) {
    frame.localPosition = shakeOrigin_;
    // A negative age marks that no shake is running.
    shakeAge_ = -1;
    return;
  }
  // Side to side, dying away.
  const float fade = 1 - shakeAge_ / kShakeTime;
  frame.localPosition.x =
      shakeOrigin_.x + kShakeStrength * fade * std::sin(2 * engine::kPi * kShakeRate * shakeAge_);
}

}  // namespace app
