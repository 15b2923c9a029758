#include "app/PlayScreenBuilder.h"

#include <string>

#include "engine/Application.h"
#include "engine/Lifetime.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/AudioSourcePlayer.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/NewSkinPanel.h"
#include "game/Res.h"
#include "game/SafeArea.h"
#include "game/Tutorial.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vec3;

GameObject* Child(engine::Scene& scene, GameObject* parent, const std::string& name,
                  Vec3 pos = {}) {
  GameObject* o = scene.CreateObject(name, parent);
  o->localPosition = pos;
  return o;
}

engine::Text* AddText(GameObject* o, const std::string& text, int fontSize, engine::Vec2 size) {
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->size = size;
  return t;
}

engine::Image* AddImage(GameObject* o, engine::Vec2 size,
                        engine::Color color = engine::Color::White()) {
  auto* img = o->AddComponent<engine::Image>();
  img->size = size;
  img->color = color;
  return img;
}

// The top of the play screen: level label, score and the three-star bar.
void BuildTopPart(engine::Scene& scene, GameObject* top, game::GameUI& gui) {
  gui.currentLvTx = AddText(Child(scene, top, "currentLvTx", {0, 60}), "Level 01", 64, {500, 90});
  gui.scoreTx = AddText(Child(scene, top, "scoreTx", {-300, -50}), "00000", 56, {300, 80});
  GameObject* bar = Child(scene, top, "StarBar", {150, -50});
  AddImage(bar, {game::GameUI::kStarBarWidth, 36}, {0.25f, 0.25f, 0.3f, 1});
  // The fill grows from the bar's left end.
  GameObject* fill =
      Child(scene, bar, "starProgressBarRect", {-game::GameUI::kStarBarWidth / 2, 0});
  gui.starProgressBarRect = AddImage(fill, {0, 36}, {1.f, 0.8f, 0.2f, 1});
  const float marks[3] = {game::GameUI::kOneStar, game::GameUI::kTwoStars,
                          game::GameUI::kThreeStars};
  for (int i = 0; i < 3; ++i) {
    GameObject* star = Child(scene, bar, "star" + std::to_string(i),
                             {(marks[i] - 0.5f) * game::GameUI::kStarBarWidth, 0});
    star->localScale = {0, 0, 1};
    AddImage(star, {64, 64}, {1.f, 0.85f, 0.1f, 1});
    gui.startArr[i] = star;
  }
}

// The booster buttons; their handlers come with the booster stock.
void BuildBottomPart(engine::Scene& scene, GameObject* bottom, game::GamePlay& gp) {
  const char* names[3] = {"undoBtn", "maigicBtn", "shuffleBtn"};
  GameObject** fields[3] = {&gp.undoBtn, &gp.maigicBtn, &gp.shuffleBtn};
  for (int i = 0; i < 3; ++i) {
    GameObject* b = Child(scene, bottom, names[i], {-300.f + 300.f * i, 0});
    AddImage(b, {160, 160});
    b->AddComponent<engine::Button>()->size = {160, 160};
    *fields[i] = b;
  }
}

void BuildTutorial(engine::Scene& scene, GameObject* parent, game::GamePlay& gp) {
  GameObject* obj = Child(scene, parent, "Tutorial");
  auto* tutorial = obj->AddComponent<game::Tutorial>();
  tutorial->tutorialMask = Child(scene, obj, "tutorialMask");
  AddImage(tutorial->tutorialMask, {PlayLayout::kCanvasWidth * 3, PlayLayout::kCanvasHeight * 3},
           {0, 0, 0, 0.6f});
  tutorial->tutorialMask->SetActive(false);
  tutorial->tutorialHand = Child(scene, obj, "tutorialHand");
  AddImage(tutorial->tutorialHand, {120, 120});
  tutorial->tutorialHand->SetActive(false);
  gp.tutorial = tutorial;
}

void BuildPanels(engine::Scene& scene, GameObject* parent, game::GamePlay& gp) {
  GameObject* panels = Child(scene, parent, "Panels");
  GameObject* skin = Child(scene, panels, "NewSkinPanel");
  AddImage(skin, {900, 1100});
  auto* newSkin = skin->AddComponent<game::NewSkinPanel>();
  GameObject* close = Child(scene, skin, "CloseBtn", {0, -450});
  AddImage(close, {300, 110});
  close->AddComponent<engine::Button>()->AddHandler("CloseBtnClick",
                                                    [newSkin] { newSkin->CloseBtnClick(); });
  skin->SetActive(false);
  gp.newSkinPanel = skin;
}

}  // namespace

std::shared_ptr<GameObject> BuildScoreUnitTemplate() {
  auto t = std::make_shared<GameObject>("ScoreUnit");
  t->localScale = {0.6f, 0.6f, 1};
  AddText(t.get(), "", 60, {360, 160})->outline = true;
  auto* pop = t->AddComponent<engine::TweenAnimation>();
  pop->kind = engine::TweenAnimation::Kind::Scale;
  pop->endValue = {1, 1, 1};
  pop->duration = 0.3f;
  pop->ease = engine::Ease::OutBack;
  t->AddComponent<engine::DestroyAfter>(1.0f);
  t->SetActive(false);
  return t;
}

void BuildPlayScreen(engine::Scene& scene, SceneRefs& refs) {
  if (refs.res)
    if (auto* res = refs.res->GetComponent<game::Res>())
      res->scoreUnitPrefab = BuildScoreUnitTemplate();

  auto gpObj = std::make_shared<GameObject>("GamePlay");
  auto* gp = gpObj->AddComponent<game::GamePlay>();
  refs.gamePlay = scene.Adopt(gpObj);

  GameObject* sound = scene.CreateObject("AudioSourcePlayer");
  sound->AddComponent<game::AudioSourcePlayer>();

  // The UI canvas: design pixels, centred on the camera.
  auto canvasObj = std::make_shared<GameObject>("UICanvas");
  canvasObj->localScale = {PlayLayout::kUiToWorld, PlayLayout::kUiToWorld, 1};
  auto* gui = canvasObj->AddComponent<game::GameUI>();
  refs.uiCanvas = scene.Adopt(canvasObj);
  GameObject* safe = Child(scene, refs.uiCanvas, "SafeArea");
  safe->AddComponent<game::SafeArea>();

  gp->startScene = Child(scene, safe, "StartScene");
  gp->startSceneTopPart = Child(scene, gp->startScene, "startSceneTopPart", {0, 600});
  gp->startSceneBottomPart = Child(scene, gp->startScene, "startSceneBottomPart", {0, -600});

  gp->gamePlayScene = Child(scene, safe, "GamePlayScene");
  gp->playSceneTopPart =
      Child(scene, gp->gamePlayScene, "playSceneTopPart", {0, PlayLayout::kTopPartY});
  BuildTopPart(scene, gp->playSceneTopPart, *gui);

  // Board and frame: the holders are scaled to the screen shape at start;
  // inside them one board unit is kBoardToUi design pixels.
  constexpr float k = PlayLayout::kBoardToUi;
  gp->tileContainerForAdjust =
      Child(scene, gp->gamePlayScene, "tileContainerForAdjust", {0, PlayLayout::kBoardCentreY});
  // Centre of the editor's grid (columns 0-8 and rows 0-9 on aligned layers,
  // the shifted ones lie within), so every authored layout fits above the frame.
  const float gridCentreX = game::GameData::TileMaxRowAndColumn.x * game::GameData::TileSize.x / 2;
  const float gridCentreY = game::GameData::TileMaxRowAndColumn.y * game::GameData::TileSize.y / 2;
  gp->tileContainer = Child(scene, gp->tileContainerForAdjust, "tileContainer",
                            {-gridCentreX * k, -gridCentreY * k});
  gp->tileContainer->localScale = {k, k, 1};

  gp->tileCollectorForAdjust =
      Child(scene, gp->gamePlayScene, "tileCollectorForAdjust", {0, PlayLayout::kFrameCentreY});
  const int slots = game::GameData::collectFrameHoldNum;
  GameObject* tray = Child(scene, gp->tileCollectorForAdjust, "CollectFrame");
  AddImage(tray, {slots * game::GameData::TileSize.x * k + 40, game::GameData::TileSize.y * k + 40},
           {0.9f, 0.8f, 0.65f, 1});
  gp->tileCollect = Child(scene, gp->tileCollectorForAdjust, "tileCollect",
                          {-(slots - 1) / 2.f * game::GameData::TileSize.x * k, 0});
  gp->tileCollect->localScale = {k, k, 1};

  gp->playSceneBottomPart =
      Child(scene, gp->gamePlayScene, "playSceneBottomPart", {0, PlayLayout::kBottomPartY});
  BuildBottomPart(scene, gp->playSceneBottomPart, *gp);
  gui->scoreUnitContainer = Child(scene, gp->gamePlayScene, "scoreUnitContainer");
  gp->gamePlayScene->SetActive(false);  // the start screen shows first

  GameObject* edges = Child(scene, safe, "EdgePoints");
  const Vec3 edgePos[4] = {{0, PlayLayout::kEdgeY},
                           {PlayLayout::kEdgeX, 0},
                           {0, -PlayLayout::kEdgeY},
                           {-PlayLayout::kEdgeX, 0}};
  for (int i = 0; i < 4; ++i)
    gp->edgePointsArr[i] = Child(scene, edges, "EdgePoint" + std::to_string(i), edgePos[i]);

  BuildTutorial(scene, safe, *gp);
  BuildPanels(scene, safe, *gp);
}

}  // namespace app
