// The UI root: the canvas that carries GameUI, the skin background, the
// safe-area panel with the screens, the edge points and the panels, and the
// overlay layer above them.
#include <string>

#include "app/LayoutKit.h"
#include "app/PlayScreenBuilder.h"
#include "app/SoundContent.h"
#include "app/UiBuilders.h"
#include "engine/Scene.h"
#include "engine/render/Pictures.h"
#include "game/AudioSourcePlayer.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/KeyboardPlay.h"
#include "game/SafeArea.h"

namespace app {

using engine::GameObject;
using layout::Pinned;
using layout::Stretched;

game::PlayLinks UiLayers::Links() const {
  if (!gamePlay) return {root, nullptr};
  return {root, gamePlay->gameObject().GetComponentRef<game::GamePlay>()};
}

UiLayers BuildUiRoot(engine::Scene& scene, SceneRefs& refs) {
  UiLayers ui;
  if (refs.root) ui.root = refs.root->GetComponentRef<game::GameData>();
  auto gpObj = std::make_shared<GameObject>("GamePlay");
  ui.gamePlay = gpObj->AddComponent<game::GamePlay>();
  ui.gamePlay->root = ui.root;
  auto* keys = gpObj->AddComponent<game::KeyboardPlay>();
  keys->gamePlay = ui.gamePlay;
  keys->root = ui.root;
  refs.gamePlay = scene.Adopt(gpObj);

  GameObject* sound = scene.CreateObject("AudioSourcePlayer");
  sound->AddComponent<game::AudioSourcePlayer>();
  AddSoundChildren(scene, sound);

  // The canvas: design pixels (1 design pixel = 0.01 world units), centred
  // on the camera, 1920 high and as wide as the screen's shape makes it.
  auto canvasObj = std::make_shared<GameObject>("UICanvas");
  canvasObj->localScale = {PlayLayout::kUiToWorld, PlayLayout::kUiToWorld, 1};
  canvasObj->AddComponent<engine::RectTransform>();
  canvasObj->AddComponent<engine::CanvasScaler>()->referenceResolution = {UiLayout::kCanvasWidth,
                                                                          UiLayout::kCanvasHeight};
  ui.gui = canvasObj->AddComponent<game::GameUI>();
  ui.gui->links = ui.Links();
  ui.gamePlay->backdrop = ui.gui;
  ui.gamePlay->ui = ui.gui;
  refs.uiCanvas = scene.Adopt(canvasObj);
  ui.canvas = refs.uiCanvas;

  // The skin covers the whole screen, notch included, in its own shape
  // (GameUI::ShowBackground picks the drawing for the screen's shape).
  ui.background = Stretched(scene, ui.canvas, "Background");
  ui.gui->selectedBG =
      layout::AddImage(ui.background, {UiLayout::kCanvasWidth, UiLayout::kCanvasHeight});
  ui.gui->selectedBG->sprite = engine::Pictures::Get("skin_0");
  ui.background->GetComponent<engine::RectTransform>()->coverAspect =
      UiLayout::kCanvasWidth / UiLayout::kCanvasHeight;

  ui.safeArea = Stretched(scene, ui.canvas, "SafeArea");
  ui.safeArea->AddComponent<game::SafeArea>();
  // On a screen wider than the design the portrait screens and panels stand
  // in a centred column at full height; the skin behind fills the sides. The
  // play screen spans a wide window (PlayShapeLayout).
  auto inColumn = [](GameObject* o) {
    o->GetComponent<engine::RectTransform>()->maxAspect =
        UiLayout::kCanvasWidth / UiLayout::kCanvasHeight;
    return o;
  };

  game::GamePlay& gp = *ui.gamePlay;
  gp.startScene = inColumn(Stretched(scene, ui.safeArea, "StartScene"));
  gp.levelScene = inColumn(Stretched(scene, ui.safeArea, "LevelScene"));
  gp.levelScene->SetActive(false);
  gp.gamePlayScene = inColumn(Stretched(scene, ui.safeArea, "GamePlayScene"));
  gp.gamePlayScene->SetActive(false);  // the start screen shows first

  // Edge points one screen away from the centre, whatever the screen's shape:
  // a screen or panel placed there is just out of sight.
  ui.edges = Stretched(scene, ui.safeArea, "EdgePoints");
  // In the order of GamePlay::EdgePoint: above, right, below, left.
  const engine::Vec2 anchors[4] = {{0.5f, 1.5f}, {1.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}};
  const engine::Vec2 beyond[4] = {{0, UiLayout::kEdgeMargin},
                                  {UiLayout::kEdgeMargin, 0},
                                  {0, -UiLayout::kEdgeMargin},
                                  {-UiLayout::kEdgeMargin, 0}};
  for (int i = 0; i < 4; ++i)
    gp.edgePointsArr[i] =
        Pinned(scene, ui.edges, "EdgePoint" + std::to_string(i), anchors[i], beyond[i]);

  ui.panels = inColumn(Stretched(scene, ui.safeArea, "Panels"));
  layout::DrawOn(ui.panels, "UI", DrawOrder::kPanels);
  ui.overlay = Stretched(scene, ui.canvas, "Overlay");
  layout::DrawOn(ui.overlay, "tutorial", DrawOrder::kOverlay);
  return ui;
}

}  // namespace app
