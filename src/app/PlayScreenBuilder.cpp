// The play screen: the top bar (level label, score, star bar, pause and
// help), the board and collect-frame holders and the booster row, each
// block under a holder pinned to its anchor point (top, centre or bottom of
// the safe area), so a notch or a taller screen moves the blocks with it.
#include "app/PlayScreenBuilder.h"

#include <string>

#include "app/ComboClock.h"
#include "app/ConfettiBurst.h"
#include "app/FrameFeedback.h"
#include "app/LayoutKit.h"
#include "app/PlayShapeLayout.h"
#include "engine/Lifetime.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Res.h"
#include "game/Tutorial.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vec2;
using layout::AddPicture;
using layout::AddText;
using layout::Child;
namespace palette = layout::palette;

constexpr float kComboBarWidth = 200;  // design pixels, the combo clock when full

// Level label, score and the three-star bar, hanging from the top edge.
// Returns the bar behind them.
GameObject* BuildTopPart(engine::Scene& scene, GameObject* top, const UiLayers& ui,
                         PlayShapeLayout& shape) {
  game::GameUI& gui = *ui.gui;
  // Wider than any portrait canvas, so its rounded lower corners stay out of
  // sight, and reaching far above the top, so it also covers a notch's band.
  GameObject* bar = Child(scene, top, "TopBar", {0, -125 + PlayLayout::kBarRise});
  shape.topBarPicture = AddPicture(bar, "topbar", {1600, 250 + 2 * PlayLayout::kBarRise});
  engine::Text* lv = AddText(Child(scene, top, "currentLvTx", {0, -68}),
                             game::GameUI::LevelLabelText(1), 58, {540, 84}, palette::kDarkText);
  lv->bold = true;
  gui.currentLvTx = lv;
  gui.scoreTx = AddText(Child(scene, top, "scoreTx", {-250, -178}), "00000", 50, {280, 76},
                        palette::kDarkText);
  gui.scoreTx->bold = true;
  // The combo's clock, a thin bar under the score (it moves with the score).
  GameObject* clockBar = Child(scene, &gui.scoreTx->gameObject(), "ComboClock", {0, -42});
  AddPicture(clockBar, "starbar_bg", {kComboBarWidth + 12, 22});
  auto* clock = top->AddComponent<ComboClock>();
  clock->bar = clockBar;
  clock->fullWidth = kComboBarWidth;
  clock->root = ui.root;
  clock->gamePlay = ui.gamePlay->gameObject().GetComponentRef<game::GamePlay>();
  clock->fill = AddPicture(Child(scene, clockBar, "fill"), "white", {kComboBarWidth, 12});
  clockBar->SetActive(false);

  constexpr float w = game::GameUI::kStarBarWidth;
  GameObject* starBar = Child(scene, top, "StarBar", {150, -178});
  AddPicture(starBar, "starbar_bg", {w + 20, 56});
  // The fill grows rightwards from the bar's left end. The shown value passes
  // 1 on a score above three stars; the mask keeps the fill inside the bar.
  GameObject* fillMask = Child(scene, starBar, "FillMask");
  fillMask->AddComponent<engine::RectMask>()->size = {w, 56};
  GameObject* fill = Child(scene, fillMask, "starProgressBarRect", {-w / 2, 0});
  auto* fillRect = fill->AddComponent<engine::RectTransform>();
  fillRect->pivot = {0, 0.5f};
  fillRect->sizeDelta = {0, 40};
  gui.starProgressBarRect = AddPicture(fill, "starbar_fill", {0, 40});
  const float marks[3] = {game::GameUI::kOneStar, game::GameUI::kTwoStars,
                          game::GameUI::kThreeStars};
  for (int i = 0; i < 3; ++i) {
    const float x = (marks[i] - 0.5f) * w;
    AddPicture(Child(scene, starBar, "starBg" + std::to_string(i), {x, 0}), "star_empty", {66, 66});
    GameObject* star = Child(scene, starBar, "star" + std::to_string(i), {x, 0});
    star->localScale = {0, 0, 1};
    AddPicture(star, "star", {76, 76});
    gui.startArr[i] = star;
  }
  // Pause and help are bound by the level flow.
  engine::Button* pause = layout::AddButton(scene, top, "PauseBtn", {-440, -100}, {124, 124},
                                            "button_round_orange", "", nullptr);
  layout::AddIcon(scene, &pause->gameObject(), "pause", 70);
  engine::Button* help = layout::AddButton(scene, top, "HelpBtn", {440, -100}, {124, 124},
                                           "button_round_blue", "", nullptr);
  layout::AddIcon(scene, &help->gameObject(), "help", 70);
  shape.topControls = {&lv->gameObject(), &gui.scoreTx->gameObject(), starBar, &pause->gameObject(),
                       &help->gameObject()};
  return bar;
}

// The three booster buttons with their badges; the booster stock binds them
// and fills the badges (count, "plus" when empty, "freeTx" for a free video).
void BuildBottomPart(engine::Scene& scene, GameObject* bottom, game::GamePlay& gp,
                     game::GameUI& gui) {
  using game::PropType;
  const char* names[PropType::Count] = {"undoBtn", "maigicBtn", "shuffleBtn"};
  GameObject** fields[PropType::Count] = {&gp.undoBtn, &gp.maigicBtn, &gp.shuffleBtn};
  const game::Res* res = game::Res::instance;
  constexpr float s = PlayLayout::kBoosterSize;
  for (int i = 0; i < PropType::Count; ++i) {
    engine::Button* b =
        layout::AddButton(scene, bottom, names[i], {(i - 1) * PlayLayout::kBoosterSpacing, 100},
                          {s, s}, "button_round_purple", "", nullptr);
    GameObject* btn = &b->gameObject();
    engine::Image* icon =
        AddPicture(Child(scene, btn, "propImage", {0, 4}), "white", {s * 0.6f, s * 0.6f});
    icon->preserveAspect = true;
    if (res && i < static_cast<int>(res->boosterSpArr.size())) icon->sprite = res->boosterSpArr[i];
    GameObject* badge = Child(scene, btn, "Badge", {s * 0.36f, s * 0.36f});
    AddPicture(badge, "badge", {64, 64});
    engine::Text* num = AddText(Child(scene, badge, "propNumTx"), "0", 36, {64, 64});
    num->bold = true;
    gui.propNumTxArr[i] = num;
    GameObject* plus = Child(scene, badge, "plus");
    AddText(plus, "+", 46, {64, 64})->bold = true;
    plus->SetActive(false);
    // "Free" is longer than a count: it sits on a pill that covers the round badge.
    GameObject* free = Child(scene, badge, "freeTx");
    AddPicture(free, "badge_pill", {120, 64});
    engine::Text* freeTx =
        AddText(Child(scene, free, "label"), layout::Tr("Free badge"), 24, {100, 40});
    freeTx->bold = true;
    freeTx->shrinkToFit = true;
    free->SetActive(false);
    *fields[i] = btn;
  }
}

void BuildTutorial(engine::Scene& scene, GameObject* parent, GameObject* bottomAnchor,
                   GameObject* topBar, GameObject* trayPicture, game::GamePlay& gp,
                   PlayShapeLayout& shape) {
  GameObject* obj = Child(scene, parent, "Tutorial");
  auto* tutorial = obj->AddComponent<game::Tutorial>();
  tutorial->tutorialMask = Child(scene, obj, "tutorialMask");
  // The mask keeps presses from the interface under it (pause, help), while the
  // board still sees them: the tutorial's tile is tapped through it.
  engine::Image* mask = layout::AddImage(
      tutorial->tutorialMask, {UiLayout::kCoverSize, UiLayout::kCoverSize}, {0, 0, 0, 0.6f});
  mask->raycastTarget = true;
  mask->passesToBoard = true;
  layout::DrawOn(tutorial->tutorialMask, "tutorial", DrawOrder::kTutorialMask);
  tutorial->tutorialMask->SetActive(false);
  // The hand's object stands on the target; its picture, a child, rests its
  // fingertip there.
  tutorial->tutorialHand = Child(scene, obj, "tutorialHand");
  tutorial->handPicture = Child(scene, tutorial->tutorialHand, "handPicture");
  AddPicture(tutorial->handPicture, "hand", {130, 130});
  layout::DrawOn(tutorial->tutorialHand, "tutorial", DrawOrder::kTutorialHand);
  tutorial->tutorialHand->SetActive(false);
  // The caption starts just above the tray; each tutorial moves it to where
  // it covers neither board nor tray.
  constexpr float trayTop =
      game::GameUI::kTilesCollectFramePos.y + PlayLayout::kTrayHeight * PlayLayout::kBoardToUi;
  tutorial->tutorialCaption = Child(scene, bottomAnchor, "tutorialCaption", {0, trayTop + 78});
  AddPicture(tutorial->tutorialCaption, "card", {1000, 104});
  engine::Text* caption = AddText(Child(scene, tutorial->tutorialCaption, "captionTx"), "", 42,
                                  {940, 90}, palette::kDarkText);
  caption->bold = true;
  caption->shrinkToFit = true;
  tutorial->captionTx = caption;
  layout::DrawOn(tutorial->tutorialCaption, "tutorial", DrawOrder::kTutorialHand);
  tutorial->tutorialCaption->SetActive(false);
  shape.caption = tutorial->tutorialCaption;
  shape.captionCard = tutorial->tutorialCaption->GetComponent<engine::Image>();
  shape.captionText = caption;
  tutorial->boardView = gp.tileContainer;
  tutorial->trayView = trayPicture;
  tutorial->boosterRow = gp.playSceneBottomPart;
  tutorial->topBarView = topBar;
  gp.tutorial = tutorial;
}

}  // namespace

std::shared_ptr<GameObject> BuildScoreUnitTemplate() {
  auto t = std::make_shared<GameObject>("ScoreUnit");
  t->localScale = {0.6f, 0.6f, 1};
  engine::Text* tx = AddText(t.get(), "", 60, {360, 160}, {1, 0.95f, 0.55f, 1});
  tx->bold = true;
  tx->outline = true;
  tx->outlineColor = {0.45f, 0.2f, 0.05f, 1};
  auto* pop = t->AddComponent<engine::TweenAnimation>();
  pop->kind = engine::TweenAnimation::Kind::Scale;
  pop->endValue = {1, 1, 1};
  pop->duration = 0.3f;
  pop->ease = engine::Ease::OutBack;
  t->AddComponent<engine::DestroyAfter>(1.0f);
  t->SetActive(false);
  return t;
}

std::shared_ptr<GameObject> BuildClearBurstTemplate() {
  auto t = std::make_shared<GameObject>("ClearBurst");
  auto* burst = t->AddComponent<ConfettiBurst>(ConfettiBurst::ForTripleClear());
  t->AddComponent<engine::DestroyAfter>(burst->life);
  t->SetActive(false);
  return t;
}

void BuildPlayScreen(engine::Scene& scene, UiLayers& ui) {
  if (game::Res* res = game::Res::instance) {
    res->scoreUnitPrefab = BuildScoreUnitTemplate();
    res->clearBurstPrefab = BuildClearBurstTemplate();
  }
  game::GamePlay& gp = *ui.gamePlay;
  game::GameUI& gui = *ui.gui;
  GameObject* screen = gp.gamePlayScene;

  // The play controls (top bar, frame and boosters) form one group, which
  // the level editor hides; the board stays.
  gui.playingUI = layout::Stretched(scene, screen, "playingUI");
  GameObject* topAnchor = layout::Pinned(scene, gui.playingUI, "TopAnchor", {0.5f, 1});
  GameObject* centreAnchor = layout::Pinned(scene, screen, "CentreAnchor", {0.5f, 0.5f});
  GameObject* bottomAnchor = layout::Pinned(scene, gui.playingUI, "BottomAnchor", {0.5f, 0});
  // Always active (the play screen is not), so the screen is laid out for
  // the window's shape before it first shows.
  auto* shape = ui.canvas->AddComponent<PlayShapeLayout>();
  shape->playRect = screen->GetComponent<engine::RectTransform>();
  shape->gamePlay = &gp;
  shape->topAnchor = topAnchor->GetComponent<engine::RectTransform>();
  shape->centreAnchor = centreAnchor->GetComponent<engine::RectTransform>();
  shape->bottomAnchor = bottomAnchor->GetComponent<engine::RectTransform>();

  gp.playSceneTopPart = Child(scene, topAnchor, "playSceneTopPart");
  GameObject* topBar = BuildTopPart(scene, gp.playSceneTopPart, ui, *shape);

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
  // The block's place is the tray's lower edge. The tray's picture has its
  // seven slots 125 of its units apart, as the frame's tiles are.
  const float trayY = PlayLayout::kTrayHeight * k / 2;
  GameObject* trayPicture = Child(scene, gp.tileCollectorForAdjust, "CollectFrame", {0, trayY});
  AddPicture(trayPicture, "collect_frame",
             {PlayLayout::kTrayWidth * k, PlayLayout::kTrayHeight * k});
  engine::Image* warning =
      AddPicture(Child(scene, gp.tileCollectorForAdjust, "FrameWarning", {0, trayY}),
                 "frame_warning", {PlayLayout::kTrayWidth * k, PlayLayout::kTrayHeight * k});
  warning->color.a = 0;
  warning->enabled = false;
  auto* feedback = gp.tileCollectorForAdjust->AddComponent<FrameFeedback>();
  feedback->warning = warning;
  feedback->root = ui.root;
  feedback->gamePlay = gp.gameObject().GetComponentRef<game::GamePlay>();
  const int slots = game::GameData::collectFrameHoldNum;
  gp.tileCollect = Child(scene, gp.tileCollectorForAdjust, "tileCollect",
                         {-(slots - 1) / 2.f * game::GameData::TileSize.x * k, trayY});
  gp.tileCollect->localScale = {k, k, 1};
  // A row in the frame's own units beside its tiles' container; drawn under
  // the tiles (they draw above the interface's order 0).
  GameObject* glowRow =
      Child(scene, gp.tileCollectorForAdjust, "SlotGlowRow", gp.tileCollect->localPosition.xy());
  glowRow->localScale = {k, k, 1};
  feedback->slotGlow = AddPicture(Child(scene, glowRow, "SlotGlow"), "slot_glow", {114, 126});
  feedback->slotGlow->enabled = false;

  gp.playSceneBottomPart =
      Child(scene, bottomAnchor, "playSceneBottomPart", game::GameUI::kBottomPartPos);
  gui.bottomPart = gp.playSceneBottomPart;
  BuildBottomPart(scene, gp.playSceneBottomPart, gp, gui);
  shape->boosterButtons = {gp.undoBtn, gp.maigicBtn, gp.shuffleBtn};
  gui.clearBurstContainer = Child(scene, screen, "clearBurstContainer");
  layout::DrawOn(gui.clearBurstContainer, "UI", DrawOrder::kScoreUnits);
  gui.scoreUnitContainer = Child(scene, screen, "scoreUnitContainer");
  layout::DrawOn(gui.scoreUnitContainer, "UI", DrawOrder::kScoreUnits);

  // The tutorial belongs to the play screen: leaving the screen takes its mask along.
  BuildTutorial(scene, screen, bottomAnchor, topBar, trayPicture, gp, *shape);
}

}  // namespace app
