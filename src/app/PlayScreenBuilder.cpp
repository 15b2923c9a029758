// The play screen: the top bar (level label, score, star bar, pause and
// help), the board and collect-frame holders and the booster row, each
// block in a holder at its anchor point (top, centre, bottom of the screen).
#include "app/PlayScreenBuilder.h"

#include <string>

#include "app/LayoutKit.h"
#include "engine/Lifetime.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Res.h"
#include "game/Tutorial.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vec2;
using layout::AddImage;
using layout::AddText;
using layout::Child;
namespace palette = layout::palette;

// Level label, score and the three-star bar, hanging from the top edge.
void BuildTopPart(engine::Scene& scene, GameObject* top, game::GameUI& gui) {
  AddImage(Child(scene, top, "TopBar", {0, -135}), {1040, 250}, {1, 1, 1, 0.85f});
  gui.currentLvTx = AddText(Child(scene, top, "currentLvTx", {0, -75}), "Level 01", 60, {500, 90},
                            palette::kDarkText);
  gui.scoreTx = AddText(Child(scene, top, "scoreTx", {-250, -190}), "00000", 52, {280, 80},
                        palette::kDarkText);
  GameObject* bar = Child(scene, top, "StarBar", {150, -190});
  AddImage(bar, {game::GameUI::kStarBarWidth, 36}, {0.3f, 0.25f, 0.22f, 0.35f});
  // The fill grows from the bar's left end.
  GameObject* fill =
      Child(scene, bar, "starProgressBarRect", {-game::GameUI::kStarBarWidth / 2, 0});
  gui.starProgressBarRect = AddImage(fill, {0, 36}, {1.f, 0.8f, 0.2f, 1});
  const float marks[3] = {game::GameUI::kOneStar, game::GameUI::kTwoStars,
                          game::GameUI::kThreeStars};
  for (int i = 0; i < 3; ++i) {
    const float x = (marks[i] - 0.5f) * game::GameUI::kStarBarWidth;
    AddImage(Child(scene, bar, "starBg" + std::to_string(i), {x, 0}), {60, 60},
             {0.6f, 0.55f, 0.5f, 1});
    GameObject* star = Child(scene, bar, "star" + std::to_string(i), {x, 0});
    star->localScale = {0, 0, 1};
    AddImage(star, {64, 64}, {1.f, 0.85f, 0.1f, 1});
    gui.startArr[i] = star;
  }
  // Pause and help are bound by the level flow.
  layout::AddButton(scene, top, "PauseBtn", {-440, -95}, {120, 120}, palette::kOrange, "", nullptr);
  layout::AddButton(scene, top, "HelpBtn", {440, -95}, {120, 120}, palette::kBlue, "", nullptr);
}

// The three booster buttons with their badges; the booster stock binds them
// and fills the badges (count, "plus" when empty, "freeTx" for a free video).
void BuildBottomPart(engine::Scene& scene, GameObject* bottom, game::GamePlay& gp,
                     game::GameUI& gui) {
  const char* names[3] = {"undoBtn", "maigicBtn", "shuffleBtn"};
  GameObject** fields[3] = {&gp.undoBtn, &gp.maigicBtn, &gp.shuffleBtn};
  const game::Res* res = game::Res::instance;
  constexpr float s = PlayLayout::kBoosterSize;
  for (int i = 0; i < 3; ++i) {
    engine::Button* b =
        layout::AddButton(scene, bottom, names[i], {(i - 1) * PlayLayout::kBoosterSpacing, 95},
                          {s, s}, palette::kPurple, "", nullptr);
    GameObject* btn = &b->gameObject();
    engine::Image* icon = AddImage(Child(scene, btn, "propImage"), {s * 0.72f, s * 0.72f});
    if (res && i < static_cast<int>(res->boosterSpArr.size())) icon->sprite = res->boosterSpArr[i];
    GameObject* badge = Child(scene, btn, "Badge", {s * 0.36f, s * 0.36f});
    AddImage(badge, {64, 64}, palette::kRed);
    gui.propNumTxArr[i] = AddText(Child(scene, badge, "propNumTx"), "0", 38, {64, 64});
    GameObject* plus = Child(scene, badge, "plus");
    AddText(plus, "+", 48, {64, 64});
    plus->SetActive(false);
    GameObject* free = Child(scene, badge, "freeTx");
    AddText(free, "Free", 28, {90, 50});
    free->SetActive(false);
    *fields[i] = btn;
  }
}

void BuildTutorial(engine::Scene& scene, GameObject* parent, game::GamePlay& gp) {
  GameObject* obj = Child(scene, parent, "Tutorial");
  auto* tutorial = obj->AddComponent<game::Tutorial>();
  tutorial->tutorialMask = Child(scene, obj, "tutorialMask");
  AddImage(tutorial->tutorialMask, {UiLayout::kCanvasWidth * 3, UiLayout::kCanvasHeight * 3},
           {0, 0, 0, 0.6f});
  layout::DrawOn(tutorial->tutorialMask, "tutorial", DrawOrder::kTutorialMask);
  tutorial->tutorialMask->SetActive(false);
  tutorial->tutorialHand = Child(scene, obj, "tutorialHand");
  AddImage(tutorial->tutorialHand, {120, 120});
  layout::DrawOn(tutorial->tutorialHand, "tutorial", DrawOrder::kTutorialHand);
  tutorial->tutorialHand->SetActive(false);
  gp.tutorial = tutorial;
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

void BuildPlayScreen(engine::Scene& scene, UiLayers& ui) {
  if (game::Res* res = game::Res::instance) res->scoreUnitPrefab = BuildScoreUnitTemplate();
  game::GamePlay& gp = *ui.gamePlay;
  game::GameUI& gui = *ui.gui;
  GameObject* screen = gp.gamePlayScene;

  GameObject* topAnchor = Child(scene, screen, "TopAnchor", {0, UiLayout::kTop});
  GameObject* centreAnchor = Child(scene, screen, "CentreAnchor");
  GameObject* bottomAnchor = Child(scene, screen, "BottomAnchor", {0, UiLayout::kBottom});

  gp.playSceneTopPart = Child(scene, topAnchor, "playSceneTopPart");
  BuildTopPart(scene, gp.playSceneTopPart, gui);

  // Board and frame: the holders are scaled to the screen shape at start;
  // inside them one board unit is kBoardToUi design pixels.
  constexpr float k = PlayLayout::kBoardToUi;
  gp.tileContainerForAdjust =
      Child(scene, centreAnchor, "tileContainerForAdjust", game::GameUI::kTilesContainerPos);
  gui.tilesContainer = gp.tileContainerForAdjust;
  // Centre of the editor's grid (columns 0-8 and rows 0-9 on aligned layers,
  // the shifted ones lie within), so every authored layout fits above the frame.
  const float gridCentreX = game::GameData::TileMaxRowAndColumn.x * game::GameData::TileSize.x / 2;
  const float gridCentreY = game::GameData::TileMaxRowAndColumn.y * game::GameData::TileSize.y / 2;
  gp.tileContainer = Child(scene, gp.tileContainerForAdjust, "tileContainer",
                           {-gridCentreX * k, -gridCentreY * k});
  gp.tileContainer->localScale = {k, k, 1};

  gp.tileCollectorForAdjust =
      Child(scene, bottomAnchor, "tileCollectorForAdjust", game::GameUI::kTilesCollectFramePos);
  gui.tilesCollectFrame = gp.tileCollectorForAdjust;
  const int slots = game::GameData::collectFrameHoldNum;
  GameObject* tray = Child(scene, gp.tileCollectorForAdjust, "CollectFrame");
  AddImage(tray, {slots * game::GameData::TileSize.x * k + 40, game::GameData::TileSize.y * k + 40},
           palette::kTray);
  for (int i = 0; i < slots; ++i)
    AddImage(Child(scene, tray, "slot" + std::to_string(i),
                   {(i - (slots - 1) / 2.f) * game::GameData::TileSize.x * k, 0}),
             {game::GameData::TileSize.x * k - 8, game::GameData::TileSize.y * k - 8},
             {0.8f, 0.66f, 0.48f, 1});
  gp.tileCollect = Child(scene, gp.tileCollectorForAdjust, "tileCollect",
                         {-(slots - 1) / 2.f * game::GameData::TileSize.x * k, 0});
  gp.tileCollect->localScale = {k, k, 1};

  gp.playSceneBottomPart =
      Child(scene, bottomAnchor, "playSceneBottomPart", game::GameUI::kBottomPartPos);
  gui.bottomPart = gp.playSceneBottomPart;
  BuildBottomPart(scene, gp.playSceneBottomPart, gp, gui);
  gui.scoreUnitContainer = Child(scene, screen, "scoreUnitContainer");
  layout::DrawOn(gui.scoreUnitContainer, "UI", DrawOrder::kScoreUnits);

  BuildTutorial(scene, ui.tutorialLayer, gp);
}

}  // namespace app
