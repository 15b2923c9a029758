#include "app/FrameFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/ui/Widgets.h"
#include "game/GameData.h"
#include "game/GamePlay.h"

namespace app {

bool FrameFeedback::IsOneSlotLeft(const game::CollectFrame* frame) {
  if (!frame) return false;
  const auto taken = std::count_if(frame->collectTileList.begin(), frame->collectTileList.end(),
                                   [](const engine::Ref<game::GameTile>& r) {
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
  const game::GameData* gd = root.get();
  const game::GamePlay* gp = gamePlay.get();
  isWarning_ = IsOneSlotLeft(gp);
  // A full frame in a lost attempt; a second chance takes tiles back out of it.
  const bool isLost =
      gd && gd->gameState == game::GameState::Lose && gp &&
      static_cast<int>(gp->collectTileList.size()) >= game::GameData::collectFrameHoldNum;
  if (slotGlow) {
    // In the slot the next tile would take: the frame's tiles stand packed from the left.
    const int slot = gp ? static_cast<int>(gp->collectTileList.size()) : 0;
    slotGlow->enabled = isWarning_ && !isLost && slot < game::GameData::collectFrameHoldNum;
    if (slotGlow->enabled) {
      slotGlow->gameObject().localPosition.x =
          static_cast<float>(slot) * game::GameData::TileSize.x;
      // Bright all along, a little brighter with the rim's pulse.
      slotGlow->color.a = 0.75f + 0.25f * (warning ? warning->color.a : 1.f);
    }
  }
  if (!warning) return;
  if (isLost) {
    // The loss: the rim burns at full strength until the panel has come.
    warning->color.a = kPulsePeak;
    warning->enabled = true;
    pulseAge_ = 0;
    return;
  }
  if (isWarning_) {
    // It fades in from nothing once, then swings between faint and bright.
    const bool isFirstRise = pulseAge_ < kPulsePeriod / 2;
    pulseAge_ += dt;
    const float phase = std::fmod(pulseAge_, kPulsePeriod) / kPulsePeriod;
    const float swing = 0.5f - 0.5f * std::cos(2 * engine::kPi * phase);
    const float low = isFirstRise ? 0.f : kPulseLow;
    warning->color.a = low + (kPulsePeak - low) * swing;
    warning->enabled = true;
    return;
  }
  pulseAge_ = 0;
  if (!warning->enabled) return;
  warning->color.a = std::max(0.f, warning->color.a - dt * kPulsePeak / kFadeOutTime);
  if (warning->color.a <= 0) warning->enabled = false;
}

void FrameFeedback::ShakeWork(float dt) {
  const game::GameData* gd = root.get();
  const game::GameState state = gd ? gd->gameState : game::GameState::prepare;
  engine::GameObject& frame = gameObject();
  if (state == game::GameState::Lose && lastState_ != game::GameState::Lose && !IsShaking()) {
    shakeOrigin_ = frame.localPosition;
    shakeAge_ = 0;
  }
  lastState_ = state;
  if (!IsShaking()) return;
  shakeAge_ += dt;
  if (shakeAge_ >= kShakeTime) {
    frame.localPosition = shakeOrigin_;
    shakeAge_ = -1;
    return;
  }
  // Side to side, dying away.
  const float fade = 1 - shakeAge_ / kShakeTime;
  frame.localPosition.x =
      shakeOrigin_.x + kShakeStrength * fade * std::sin(2 * engine::kPi * kShakeRate * shakeAge_);
}

}  // namespace app
