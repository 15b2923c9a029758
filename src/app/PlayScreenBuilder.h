// The play screen's measures: the board and frame holders, the top bar and
// the booster row, and the floating-score template.
#pragma once

#include <memory>

#include "app/UiBuilders.h"
#include "game/GameConstants.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace app {

struct PlayLayout {
  static constexpr float kCanvasWidth = UiLayout::kCanvasWidth,
                         kCanvasHeight = UiLayout::kCanvasHeight;
  static constexpr float kUiToWorld = 0.01f;  // 1 design pixel = 0.01 world units
  static constexpr float kBoardToUi = 0.9f;   // 1 board unit = 0.9 design pixels
  static constexpr float kTopBarHeight = 270;
  static constexpr float kBoosterSize = 150;
  static constexpr float kBoosterSpacing = 300;
  static constexpr float kBarRise = 200;  // the top bars reach this far above the safe area
  static constexpr float kTrayWidth = game::kCollectFrameWidth,
                         kTrayHeight = game::kCollectFrameHeight;  // the tray picture, board units
};

std::shared_ptr<engine::GameObject> BuildScoreUnitTemplate();
// The sparks shown where a triple clears; they remove themselves.
std::shared_ptr<engine::GameObject> BuildClearBurstTemplate();

}  // namespace app
