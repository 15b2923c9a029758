// The play screen as a level designer lays it out: the UI canvas with the
// start and play screens, the board and frame holders, the score and star
// bar, the edge points, the tutorial and the panels, plus the play
// controller, the sound player and the floating-score template.
#pragma once

#include <memory>

#include "app/SceneBuilder.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app {

// Design canvas and the scale between the layers of the scene.
struct PlayLayout {
  static constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;
  static constexpr float kUiToWorld = 0.01f;   // 1 design pixel = 0.01 world units
  static constexpr float kBoardToUi = 0.9f;    // 1 board unit = 0.9 design pixels
  static constexpr float kBoardCentreY = 135;  // design pixels above the screen centre
  static constexpr float kFrameCentreY = -560;
  static constexpr float kTopPartY = 830, kBottomPartY = -800;
  static constexpr float kEdgeY = 2100, kEdgeX = 1700;  // edge points, outside the canvas
};

void BuildPlayScreen(engine::Scene& scene, SceneRefs& refs);
std::shared_ptr<engine::GameObject> BuildScoreUnitTemplate();

}  // namespace app
