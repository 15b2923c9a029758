#include "app/LifecyclePanelsBuilder.h"

#include <functional>
#include <memory>
#include <string>

#include "app/PlayScreenBuilder.h"
#include "engine/Lifetime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/BoosterShop.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/HowToPlayPanel.h"
#include "game/RequestReviewModule.h"
#include "game/Res.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vec3;
using game::GamePlay;

constexpr engine::Vec2 kPanelSize{900, 1100};
constexpr engine::Vec2 kButtonSize{520, 130};
constexpr engine::Color kPanelColor{0.98f, 0.95f, 0.88f, 1};
constexpr engine::Color kTextColor{0.3f, 0.2f, 0.15f, 1};
constexpr engine::Color kGoColor{0.35f, 0.75f, 0.35f, 1};
constexpr engine::Color kPlainColor{0.95f, 0.65f, 0.25f, 1};
constexpr engine::Color kBadgeColor{0.9f, 0.25f, 0.25f, 1};
constexpr int kPanelOrder = 100;
constexpr int kLoadingIconOrder = 500;   // above every panel
constexpr int kGainEffectOrder = 400;    // above the panels, below the loading indicator
constexpr float kGainEffectLife = 1.5f;  // the flight and the hold take 0.7 s

GameObject* Child(engine::Scene& scene, GameObject* parent, const std::string& name,
                  Vec3 pos = {}) {
  GameObject* o = scene.CreateObject(name, parent);
  o->localPosition = pos;
  return o;
}

engine::Text* AddText(GameObject* o, const std::string& text, int fontSize, engine::Vec2 size,
                      engine::Color color = kTextColor) {
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->size = size;
  t->color = color;
  return t;
}

engine::Image* AddImage(GameObject* o, engine::Vec2 size,
                        engine::Color color = engine::Color::White()) {
  auto* img = o->AddComponent<engine::Image>();
  img->size = size;
  img->color = color;
  return img;
}

// A rounded button with a label, bound to one handler.
GameObject* AddButton(engine::Scene& scene, GameObject* parent, const std::string& name, Vec3 pos,
                      const std::string& label, const std::string& handler,
                      std::function<void()> fn, engine::Color color = kGoColor,
                      engine::Vec2 size = kButtonSize) {
  GameObject* b = Child(scene, parent, name, pos);
  AddImage(b, size, color);
  b->AddComponent<engine::Button>()->size = size;
  b->GetComponent<engine::Button>()->AddHandler(handler, std::move(fn));
  AddText(Child(scene, b, "Label"), label, 54, size, engine::Color::White());
  return b;
}

// The panel of a field: the shell laid out with the screens when there is one,
// else a plain one made here (background, title, "Content"). Returns Content.
GameObject* PanelContent(engine::Scene& scene, GameObject* panels, GameObject*& field,
                         const std::string& name, const std::string& title) {
  if (!field) {
    field = Child(scene, panels, name);
    // Above the board's tiles, below a booster button lifted over the panel.
    auto* canvas = field->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = kPanelOrder;
    AddImage(field, kPanelSize, kPanelColor);
    AddText(Child(scene, field, "Title", {0, 440}), title, 72, {800, 110});
    Child(scene, field, "Content");
    field->SetActive(false);
  }
  GameObject* content = field->Find("Content");
  return content ? content : Child(scene, field, "Content");
}

void BuildWinContent(engine::Scene& scene, GameObject* panels, GamePlay& gp) {
  GameObject* c = PanelContent(scene, panels, gp.winPanel, "WinPanel", "Level complete!");
  AddButton(scene, c, "NextBtn", {0, -380}, "Next", "NextLevelBtnClick",
            [&gp] { gp.NextLevelBtnClick(); });
}

void BuildLevelFailedContent(engine::Scene& scene, GameObject* panels, GamePlay& gp) {
  GameObject* c =
      PanelContent(scene, panels, gp.levelFailedPanel, "LevelFailedPanel", "Level failed");
  AddButton(scene, c, "RestartBtn", {0, -220}, "Try again", "RestartBtnClick",
            [&gp] { gp.RestartBtnClick(); });
  AddButton(
      scene, c, "HomeBtn", {0, -390}, "Home", "HomeBtnClick", [&gp] { gp.HomeBtnClick(); },
      kPlainColor);
}

void BuildOutOfBoxContent(engine::Scene& scene, GameObject* panels, GamePlay& gp) {
  GameObject* c = PanelContent(scene, panels, gp.outOfBoxPanel, "OutOfBoxPanel", "Out of room");
  AddText(Child(scene, c, "Offer", {0, 120}),
          "Watch a video: three tiles go back\nand the board is shuffled.", 46, {800, 200});
  AddButton(scene, c, "WatchBtn", {0, -220}, "Watch video", "WatchAdSecondChangeBtnClick",
            [&gp] { gp.WatchAdSecondChangeBtnClick(); });
  AddButton(
      scene, c, "GiveUpBtn", {0, -390}, "Give up", "GiveUpBtnClick", [&gp] { gp.GiveUpBtnClick(); },
      kPlainColor);
}

void BuildPauseContent(engine::Scene& scene, GameObject* panels, GamePlay& gp) {
  GameObject* c = PanelContent(scene, panels, gp.pausePanel, "PausePanel", "Paused");
  AddButton(scene, c, "ResumeBtn", {0, -60}, "Resume", "ResumeGame", [&gp] { gp.ResumeGame(); });
  AddButton(
      scene, c, "RestartBtn", {0, -230}, "Restart", "RestartBtnClick",
      [&gp] { gp.RestartBtnClick(); }, kPlainColor);
  AddButton(
      scene, c, "HomeBtn", {0, -400}, "Home", "HomeBtnClick", [&gp] { gp.HomeBtnClick(); },
      kPlainColor);
}

void BuildBoosterShopContent(engine::Scene& scene, GameObject* panels, GamePlay& gp) {
  GameObject* c = PanelContent(scene, panels, gp.boosterShop, "BoosterShop", "");
  auto* shop = gp.boosterShop->AddComponent<game::BoosterShop>();
  GameObject* title = gp.boosterShop->Find("Title");
  shop->tileTx = title ? title->GetComponent<engine::Text>() : nullptr;
  if (!shop->tileTx) shop->tileTx = AddText(Child(scene, c, "Title", {0, 440}), "", 72, {800, 110});

  GameObject* row = Child(scene, c, "adCell", {0, 40});
  AddImage(row, {780, 260}, {1, 1, 1, 1});
  GameObject* img = Child(scene, row, "boosterImg", {-260, 0});
  shop->boosterImgArr.push_back(AddImage(img, {180, 180}));
  shop->boosterNumArr.push_back(
      AddText(Child(scene, row, "boosterNum", {-60, 0}), "x 1", 60, {200, 90}));
  AddButton(scene, row, "FreeBtn", {210, 0}, "Free", "FreeBtnClick",
            [shop] { shop->FreeBtnClick(); }, kGoColor, {280, 130});
  shop->adCell = row;

  AddButton(
      scene, c, "CloseBtn", {0, -390}, "Close", "BoosterPanelClose",
      [&gp] { gp.BoosterPanelClose(); }, kPlainColor);
}

void BuildHowToPlayContent(engine::Scene& scene, GameObject* panels, GamePlay& gp) {
  GameObject* c = PanelContent(scene, panels, gp.howToPlayPanel, "HowToPlayPanel", "How to play");
  auto* how = gp.howToPlayPanel->AddComponent<game::HowToPlayPanel>();
  const char* pages[] = {
      "Tap a tile that nothing covers:\nit flies into the tray below.",
      "Three alike in the tray clear away.\nClear the board and the tray to win.",
      "Seven tiles without a triple\nand the level is lost.\nUndo, hint and shuffle help you out.",
  };
  for (int i = 0; i < 3; ++i) {
    GameObject* page = Child(scene, c, "Page" + std::to_string(i), {0, 80});
    AddText(page, pages[i], 50, {800, 400});
    page->SetActive(i == 0);
    how->sceneArr.push_back(page);
  }
  how->tapToContinue = Child(scene, c, "tapToContinue", {0, -220});
  AddText(how->tapToContinue, "Tap to continue", 44, {600, 80});
  how->closeBtn = AddButton(
      scene, c, "CloseBtn", {0, -390}, "Close", "CloseBtnClick", [how] { how->CloseBtnClick(); },
      kPlainColor);
}

// Icon, badge and handler of each booster button.
void BuildBoosterButtons(engine::Scene& scene, GamePlay& gp, game::GameUI& gui) {
  const game::Res* res = game::Res::instance;
  for (int t = 0; t < 3; ++t) {
    GameObject* btn = gp.GetPropBtn(t);
    if (!btn) continue;
    if (auto* bg = btn->GetComponent<engine::Image>()) bg->color = {0.45f, 0.6f, 0.9f, 1};
    if (auto* b = btn->GetComponent<engine::Button>())
      b->AddHandler("PropBtnClick", t, [&gui, t] { gui.PropBtnClick(t); });
    GameObject* image = Child(scene, btn, "propImage");
    AddImage(image, {130, 130})->sprite = res ? res->boosterLockSp : nullptr;
    image->tag = GamePlay::kLockMark;
    gp.propImageArr[t] = image;

    GameObject* badge = Child(scene, btn, "Badge", {58, 58});
    AddImage(badge, {70, 70}, kBadgeColor);
    gui.propNumTxArr[t] =
        AddText(Child(scene, badge, "propNumTx"), "0", 40, {70, 70}, engine::Color::White());
    GameObject* plus = Child(scene, badge, "plus");
    AddText(plus, "+", 52, {70, 70}, engine::Color::White());
    plus->SetActive(false);
    GameObject* free = Child(scene, badge, "freeTx");
    AddText(free, "Free", 26, {70, 70}, engine::Color::White());
    free->SetActive(false);
  }
}

// The loading indicator: a pulsing mark and a line of text over everything.
GameObject* BuildLoadingIcon(engine::Scene& scene, GameObject* parent) {
  GameObject* icon = Child(scene, parent, "loadingIcon");
  auto* canvas = icon->AddComponent<engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingLayerName = "UI";
  canvas->sortingOrder = kLoadingIconOrder;
  AddImage(icon, {PlayLayout::kCanvasWidth * 3, PlayLayout::kCanvasHeight * 3}, {0, 0, 0, 0.45f});
  GameObject* mark = Child(scene, icon, "mark", {0, 60});
  AddImage(mark, {120, 120}, {1, 0.85f, 0.3f, 1});
  auto* pulse = mark->AddComponent<engine::TweenAnimation>();
  pulse->kind = engine::TweenAnimation::Kind::Scale;
  pulse->endValue = {1.25f, 1.25f, 1};
  pulse->duration = 0.4f;
  pulse->loops = -1;
  pulse->loopType = engine::LoopType::Yoyo;
  AddText(Child(scene, icon, "text", {0, -60}), "Loading…", 50, {400, 80}, engine::Color::White());
  icon->SetActive(false);
  return icon;
}

// The booster gain effect: a glowing booster mark that flies to the badge.
std::shared_ptr<GameObject> BuildGainEffectTemplate() {
  auto t = std::make_shared<GameObject>("PropGainEffect");
  t->localScale = {PlayLayout::kUiToWorld, PlayLayout::kUiToWorld, 1};
  auto* canvas = t->AddComponent<engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingLayerName = "UI";
  canvas->sortingOrder = kGainEffectOrder;
  AddImage(t.get(), {140, 140}, {1, 0.9f, 0.4f, 1});
  t->AddComponent<engine::DestroyAfter>(kGainEffectLife);
  t->SetActive(false);
  return t;
}

}  // namespace

void BuildLifecyclePanels(engine::Scene& scene, SceneRefs& refs) {
  if (!refs.gamePlay || !refs.uiCanvas) return;
  auto* gp = refs.gamePlay->GetComponent<GamePlay>();
  auto* gui = refs.uiCanvas->GetComponent<game::GameUI>();
  if (!gp || !gui) return;
  GameObject* safe = refs.uiCanvas->FindDeep("SafeArea");
  if (!safe) safe = refs.uiCanvas;
  GameObject* panels = safe->FindDeep("Panels");
  if (!panels) panels = Child(scene, safe, "Panels");

  BuildWinContent(scene, panels, *gp);
  BuildLevelFailedContent(scene, panels, *gp);
  BuildOutOfBoxContent(scene, panels, *gp);
  BuildPauseContent(scene, panels, *gp);
  BuildBoosterShopContent(scene, panels, *gp);
  BuildHowToPlayContent(scene, panels, *gp);
  BuildBoosterButtons(scene, *gp, *gui);

  if (gp->playSceneTopPart) {
    AddButton(scene, gp->playSceneTopPart, "PauseBtn", {-440, 60}, "II", "PauseBtnClick",
              [gp] { gp->PauseBtnClick(); }, kPlainColor, {120, 120});
    AddButton(scene, gp->playSceneTopPart, "HelpBtn", {440, 60}, "?", "HelpBtnClick",
              [gp] { gp->HelpBtnClick(); }, kPlainColor, {120, 120});
  }
  gp->loadingIcon = BuildLoadingIcon(scene, safe);
  gp->propGainEffect = BuildGainEffectTemplate();

  if (refs.root)
    if (auto* gd = refs.root->GetComponent<game::GameData>())
      gd->requestReviewModule =
          scene.CreateObject("RequestReviewModule")->AddComponent<game::RequestReviewModule>();
}

}  // namespace app
