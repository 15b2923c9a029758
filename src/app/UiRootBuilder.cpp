// The UI root: the canvas that carries GameUI, the skin background, the
// safe-area panel with the screens, the edge points and the panels, and the
// overlay layer above them.
#include <string>

#include "app/LayoutKit.h"
#include "app/PlayScreenBuilder.h"
#include "app/UiBuilders.h"
#include "engine/Scene.h"
#include "game/AudioSourcePlayer.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/SafeArea.h"

namespace app {

using engine::GameObject;
using layout::AddImage;
using layout::Child;

UiLayers BuildUiRoot(engine::Scene& scene, SceneRefs& refs) {
  UiLayers ui;
  auto gpObj = std::make_shared<GameObject>("GamePlay");
  ui.gamePlay = gpObj->AddComponent<game::GamePlay>();
  refs.gamePlay = scene.Adopt(gpObj);

  GameObject* sound = scene.CreateObject("AudioSourcePlayer");
  sound->AddComponent<game::AudioSourcePlayer>();

  // The canvas: design pixels, centred on the camera (1 design pixel = 0.01 world units).
  auto canvasObj = std::make_shared<GameObject>("UICanvas");
  canvasObj->localScale = {PlayLayout::kUiToWorld, PlayLayout::kUiToWorld, 1};
  ui.gui = canvasObj->AddComponent<game::GameUI>();
  refs.uiCanvas = scene.Adopt(canvasObj);
  ui.canvas = refs.uiCanvas;

  // The skin covers the whole screen, notch included; wide screens see more of it.
  ui.background = Child(scene, ui.canvas, "Background");
  ui.gui->selectedBG =
      AddImage(ui.background, {UiLayout::kCanvasHeight * 1.2f, UiLayout::kCanvasHeight * 1.2f},
               {0.55f, 0.78f, 0.93f, 1});

  ui.safeArea = Child(scene, ui.canvas, "SafeArea");
  ui.safeArea->AddComponent<game::SafeArea>();

  game::GamePlay& gp = *ui.gamePlay;
  gp.startScene = Child(scene, ui.safeArea, "StartScene");
  gp.levelScene = Child(scene, ui.safeArea, "LevelScene");
  gp.levelScene->SetActive(false);
  gp.gamePlayScene = Child(scene, ui.safeArea, "GamePlayScene");
  gp.gamePlayScene->SetActive(false);  // the start screen shows first

  ui.edges = Child(scene, ui.safeArea, "EdgePoints");
  const engine::Vec2 edgePos[4] = {
      {0, UiLayout::kEdgeY}, {UiLayout::kEdgeX, 0}, {0, -UiLayout::kEdgeY}, {-UiLayout::kEdgeX, 0}};
  for (int i = 0; i < 4; ++i)
    gp.edgePointsArr[i] = Child(scene, ui.edges, "EdgePoint" + std::to_string(i), edgePos[i]);

  ui.tutorialLayer = Child(scene, ui.safeArea, "TutorialLayer");
  ui.panels = Child(scene, ui.safeArea, "Panels");
  layout::DrawOn(ui.panels, "UI", DrawOrder::kPanels);
  ui.overlay = Child(scene, ui.canvas, "Overlay");
  layout::DrawOn(ui.overlay, "tutorial", DrawOrder::kOverlay);
  return ui;
}

}  // namespace app
