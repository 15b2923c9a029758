#include "app/LifecyclePanelsBuilder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ConfettiBurst.h"
#include "app/LayoutKit.h"
#include "app/PicturesWhileOpen.h"
#include "app/PlayScreenBuilder.h"
#include "app/Settings.h"
#include "app/art/Art.h"
#include "engine/Lifetime.h"
#include "engine/Localization.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Widgets.h"
#include "game/BoosterShop.h"
#include "game/ButtonSound.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/GuideVideoPlayer.h"
#include "game/HowToPlayPanel.h"
#include "game/LanguageOutLineAdjuster.h"
#include "game/LevelFailedPanel.h"
#include "game/OutOfBoxPanel.h"
#include "game/PausePanel.h"
#include "game/RequestReviewModule.h"
#include "game/VIsibleDetector.h"
#include "game/WinPanel.h"

namespace app {

namespace {

using engine::GameObject;
using game::GamePlay;
using layout::AddLabel;
using layout::AddPicture;
using layout::AddText;
using layout::Child;
using layout::Tr;
namespace palette = layout::palette;

constexpr engine::Vec2 kButtonSize{460, 136};
// Above the score display of the level-failed and out-of-room panels.
constexpr MessagePlace kScorePanelMessage{370, 110, 228, {780, 150}, 40};
constexpr int kGainEffectOrder = DrawOrder::kPanels + 300;  // above the panels and a lifted button
constexpr float kGainEffectLife = 1.5f;                     // the flight and the hold take 0.7 s

// A wide button with a label, bound to one handler.
GameObject* Button(engine::Scene& scene, GameObject* parent, const std::string& name,
                   engine::Vec2 pos, const std::string& picture, const std::string& label,
                   const std::string& handler, std::function<void()> fn,
                   engine::Vec2 size = kButtonSize) {
  // The handler travels with its name, so the button carries both the text identifier and the
  // function to run.
  engine::Button* b =
      layout::AddButton(scene, parent, name, pos, size, picture, handler, std::move(fn));
  AddLabel(scene, &b->gameObject(), Tr(label), 56);
  return &b->gameObject();
}

// Marks a panel's main button, the keyboard's first stop.
GameObject* Main(GameObject* button) {
  // The component is used without a check: pass an object that carries a Button, such as the
  // result of Button() above.
  button->GetComponent<engine::Button>()->isKeyDefault = true;
  return button;
}

// A rectangle child, as a layout group's children need.
GameObject* RectChild(engine::Scene& scene, GameObject* parent, const std::string& name,
                      engine::Vec2 pos, engine::Vec2 size) {
  // Child gives the position, the RectTransform added here the size; a plain Child has no size set
  // for a group to stack by.
  GameObject* o = Child(scene, parent, name, pos);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->sizeDelta = size;
  return o;
}

// The texts of a result panel's score display, stacked by a layout group,
// and the new-record badge beside the best score.
struct ScoreTexts {
  // Kept because the win panel takes the group over as its scoreElement; the other two result
  // panels leave it alone.
  engine::VerticalLayoutGroup* group = nullptr;
  engine::Text* lvTx = nullptr;
  engine::Text* scoreTx = nullptr;
  engine::Text* highScoreTx = nullptr;
  // A child of the highScoreTx object, not of the group, so it is no line of the stack and follows
  // the best score wherever the group puts it.
  GameObject* badge = nullptr;
};

// Builds the three lines in stacking order: level, score, best score. The line height also sets
// their spacing, so callers choose the spread with it: 280 in the win panel, 100 in the other two.
// The texts start empty and the pointers go back to the caller, which stores them in its panel
// component.
ScoreTexts BuildScoreTexts(engine::Scene& scene, GameObject* content, engine::Vec2 pos,
                           float height, float lineHeight) {
  ScoreTexts t;
  GameObject* group = RectChild(scene, content, "scoreElement", pos, {760, height});
  t.group = group->AddComponent<engine::VerticalLayoutGroup>();
  t.group->childAlignment = engine::TextAnchor::MiddleCenter;
  auto line = [&](const char* name, int fontSize, engine::Color color) {
    // The position stays at zero because the group places its children; a long text shrinks within
    // the 700 units instead of wrapping.
    GameObject* o = RectChild(scene, group, name, {}, {700, lineHeight});
    engine::Text* tx = AddText(o, "", fontSize, {700, lineHeight}, color);
    tx->bold = true;
    tx->shrinkToFit = true;
    return tx;
  };
  t.lvTx = line("lvTx", 50, palette::kDarkText);
  t.scoreTx = line("scoreTx", 76, palette::kScore);
  t.scoreTx->outline = true;
  t.scoreTx->outlineColor = palette::kScoreEdge;
  t.scoreTx->outlineWidth = 5;
  t.highScoreTx = line("highScoreTx", 44, palette::kDarkText);
  // Beside the best score, clear of the longest score line, tilted over the panel's edge.
  t.badge = Child(scene, &t.highScoreTx->gameObject(), "newRecordBadge", {390, -4});
  // The tilt is set on the badge object, so the picture and its label turn together.
  t.badge->localRotation = 12;
  AddPicture(t.badge, "badge_new", {210, 100});
  engine::Text* label = AddText(Child(scene, t.badge, "label", {0, 2}), Tr("NEW!"), 40, {184, 70});
  label->bold = true;
  label->shrinkToFit = true;
  label->outline = true;
  label->outlineColor = palette::kShadow;
  // Hidden until the panel that receives the pointer has a record to show.
  t.badge->SetActive(false);
  return t;
}

// A tween animation of the chest's scale: its idle breathing or its punch.
engine::TweenAnimation* ChestMotion(GameObject* chest, const std::string& id, float scale,
                                    float duration, int loops) {
  // Both motions sit on the same object and scale it, so neither plays by itself: autoPlay is off
  // and the win panel has to start them. Yoyo brings the scale back; the punch's two loops of 0.1
  // s go out to 1.22 and return in 0.2 s, while -1 loops keep the idle breathing going.
  auto* a = chest->AddComponent<engine::TweenAnimation>();
  a->animId = id;
  a->kind = engine::TweenAnimation::Kind::Scale;
  a->endValue = {scale, scale, 1};
  a->duration = duration;
  a->loops = loops;
  a->loopType = engine::LoopType::Yoyo;
  a->ease = engine::Ease::InSine;
  a->autoPlay = false;
  return a;
}

// One cross-promotion button: a round button with a pictogram and a line.
GameObject* Promotion(engine::Scene& scene, GameObject* c, const std::string& name,
                      const std::string& icon, int index, game::WinPanel* win) {
  // Both promotions share this spot to the left of Next. The button covers x from -420 to -260 and
  // Next starts at -230, which leaves a gap of 30. They are built hidden, and showing both at once
  // would lay one over the other.
  engine::Button* b = layout::AddButton(scene, c, name, {-340, -470}, {160, 160},
                                        "button_round_purple", "PromotionBtnClick", nullptr);
  // Clears what AddButton registered for the empty function, so that the handler with the index is
  // the one left. The index is captured by value and also passed to AddHandler, which tells the
  // two buttons apart under their shared name.
  b->handlers.clear();
  b->AddHandler("PromotionBtnClick", index, [win, index] { win->PromotionBtnClick(index); });
  layout::AddIcon(scene, &b->gameObject(), icon, 86, {0, 12});
  AddLabel(scene, &b->gameObject(), Tr("Play"), 30, {0, -52});
  b->gameObject().SetActive(false);
  return &b->gameObject();
}

void BuildWinContent(engine::Scene& scene, GamePlay& gp, const UiLayers& ui) {
  GameObject* c = ContentOf(gp.winPanel);
  if (!c) return;
  auto* win = gp.winPanel->AddComponent<game::WinPanel>();
  win->links = ui.Links();
  AddPicture(Child(scene, c, "rays", {0, 340}), "rays", {620, 620}, {1, 0.95f, 0.7f, 0.55f});
  // The stars and the chest share one space: a star flies to the chest's mouth at (0, 130).
  const engine::Vec2 starPos[3] = {{-210, 330}, {0, 372}, {210, 330}};
  const float starSize[3] = {170, 200, 170};
  for (int k = 0; k < 3; ++k) {
    GameObject* frame = Child(scene, c, "starFrame" + std::to_string(k), starPos[k]);
    AddPicture(frame, "star_empty", {starSize[k], starSize[k]});
    GameObject* star = Child(scene, c, "star" + std::to_string(k), starPos[k]);
    AddPicture(star, "star", {starSize[k], starSize[k]});
    star->SetActive(false);
    win->starFrameArr[k] = frame;
    win->starArr[k] = star;
  }
  GameObject* chest = Child(scene, c, "chest", game::WinPanel::kChestMouth);
  win->chest = AddPicture(chest, "chest_close", {230, 230});
  GameObject* iron = Child(scene, chest, game::WinPanel::kIronName);
  AddPicture(iron, "chest_charge", {330, 330});
  iron->SetActive(false);
  auto* chestBtn = chest->AddComponent<engine::Button>();
  chestBtn->size = {230, 230};
  chestBtn->AddHandler("ChestBtnClick", [win] { win->ChestBtnClick(); });
  chest->AddComponent<game::ButtonSound>();
  // What the chest does, or what it gave, beside it (it moves with the chest's
  // holder, not with the chest's breathing).
  GameObject* info = Child(scene, c, "chestInfo",
                           {game::WinPanel::kChestMouth.x + 270, game::WinPanel::kChestMouth.y});
  win->chestRewardImg = AddPicture(Child(scene, info, "reward", {0, 50}), "white", {84, 84});
  win->chestRewardImg->preserveAspect = true;
  win->chestRewardImg->gameObject().SetActive(false);
  win->chestTx =
      AddText(Child(scene, info, "chestTx", {0, -40}), "", 34, {300, 130}, palette::kDarkText);
  win->chestTx->bold = true;
  win->chestTx->wrap = true;
  win->chestTx->shrinkToFit = true;
  win->chestIdleAnim = ChestMotion(chest, "chestIdle", 1.07f, 0.55f, -1);
  ChestMotion(chest, game::WinPanel::kPunchId, 1.22f, 0.1f, 2);

  // The lines stand 280 apart without the chest (levels before it) and 80 apart
  // under it: placed so that the spread-out best score stays above Next and the
  // packed level line below the chest.
  const ScoreTexts t = BuildScoreTexts(scene, c, {0, -90}, 560, 280);
  win->scoreElement = t.group;
  win->lvTx = t.lvTx;
  win->scoreTx = t.scoreTx;
  win->highScoreTx = t.highScoreTx;
  win->newRecordBadge = t.badge;

  Main(Button(scene, c, "NextBtn", {0, -470}, "button_green", "Next", "NextLevelBtnClick",
              [&gp] { gp.NextLevelBtnClick(); }));
  win->linkPromotion = Promotion(scene, c, "linkPromotion", "gem", 1, win);
  win->tilePromotion = Promotion(scene, c, "tilePromotion", "pictogram_3", 2, win);
  Settings::LoadShared();
  const Settings& settings = Settings::Shared();
  win->linkStoreURL = settings.GetString("linkStoreURL").value_or("");
  win->tileStoreURL = settings.GetString("tileStoreURL").value_or("");

  win->celebration = Child(scene, gp.winPanel, "celebration", {0, 340});
  win->celebration->AddComponent<ConfettiBurst>();
  win->celebration->SetActive(false);
}

// The level-failed and out-of-room panels: a pictogram and a line above the
// score display.
template <class Panel>
Panel* BuildScorePanel(engine::Scene& scene, const UiLayers& ui, GameObject* panel, GameObject* c,
                       const std::string& picture, const std::string& text) {
  auto* p = panel->AddComponent<Panel>();
  p->links = ui.Links();
  // A longer message (another language) grows smaller instead of running into its neighbours.
  Message(scene, c, picture, text, kScorePanelMessage)->shrinkToFit = true;
  const ScoreTexts t = BuildScoreTexts(scene, c, {0, 10}, 300, 100);
  p->lvTx = t.lvTx;
  p->scoreTx = t.scoreTx;
  p->highScoreTx = t.highScoreTx;
  p->newRecordBadge = t.badge;
  return p;
}

void BuildLevelFailedContent(engine::Scene& scene, GamePlay& gp, const UiLayers& ui) {
  GameObject* c = ContentOf(gp.levelFailedPanel);
  if (!c) return;
  BuildScorePanel<game::LevelFailedPanel>(scene, ui, gp.levelFailedPanel, c, "sad",
                                          "The tray is full.");
  Main(Button(scene, c, "RestartBtn", {0, -270}, "button_green", "Try Again", "RestartBtnClick",
              [&gp] { gp.RestartBtnClick(); }));
  Button(scene, c, "HomeBtn", {0, -430}, "button_blue", "Home", "HomeBtnClick",
         [&gp] { gp.HomeBtnClick(); });
}

void BuildOutOfBoxContent(engine::Scene& scene, GamePlay& gp, const UiLayers& ui) {
  GameObject* c = ContentOf(gp.outOfBoxPanel);
  if (!c) return;
  auto* p = BuildScorePanel<game::OutOfBoxPanel>(
      scene, ui, gp.outOfBoxPanel, c, "video",
      "Watch a video: three tiles go back to the board and it is shuffled.");
  p->watchBtn =
      Main(Button(scene, c, "WatchBtn", {0, -270}, "button_green", "Watch",
                  "WatchAdSecondChangeBtnClick", [&gp] { gp.WatchAdSecondChangeBtnClick(); }));
  Button(scene, c, "GiveUpBtn", {0, -430}, "button_red", "Give Up", "GiveUpBtnClick",
         [&gp] { gp.GiveUpBtnClick(); });
}

// The sound and music switches side by side, each over its name, above
// the resume, restart and home buttons.
void BuildPauseContent(engine::Scene& scene, GamePlay& gp, const UiLayers& ui) {
  GameObject* c = ContentOf(gp.pausePanel);
  if (!c) return;
  auto* pause = gp.pausePanel->AddComponent<game::PausePanel>();
  pause->links = ui.Links();
  GameObject* switches = Child(scene, c, "switches", {0, 200});
  AddPicture(switches, "panel_inner", {560, 280});
  const auto name = [&](const char* term, float x) {
    AddText(Child(scene, switches, std::string(term) + "Tx", {x, -95}),
            engine::Localization::Term(term), 40, {220, 56}, palette::kDarkText)
        ->bold = true;
  };
  pause->soundBtnImg = layout::AddSwitch(scene, switches, "SoundBtn", {-130, 25}, "sound",
                                         "SoundBtnClick", [pause] { pause->SoundBtnClick(); });
  name("Sound", -130);
  pause->musicBtnImg = layout::AddSwitch(scene, switches, "MusicBtn", {130, 25}, "music",
                                         "MusicBtnClick", [pause] { pause->MusicBtnClick(); });
  name("Music", 130);
  Main(Button(scene, c, "ResumeBtn", {0, -70}, "button_green", "Resume", "ResumeGame",
              [&gp] { gp.ResumeGame(); }));
  Button(scene, c, "RestartBtn", {0, -220}, "button_blue", "Restart", "RestartBtnClick",
         [&gp] { gp.RestartBtnClick(); });
  Button(scene, c, "HomeBtn", {0, -370}, "button_blue", "Home", "HomeBtnClick",
         [&gp] { gp.HomeBtnClick(); });
  // Small, under the buttons: the code that deals this board again.
  pause->dealTx = AddText(Child(scene, c, "dealTx", {0, -468}), "", 30, {700, 42},
                          engine::Color{0.36f, 0.22f, 0.12f, 0.7f});
}

void BuildBoosterShopContent(engine::Scene& scene, GamePlay& gp, const UiLayers& ui) {
  GameObject* c = ContentOf(gp.boosterShop);
  if (!c) return;
  auto* shop = gp.boosterShop->AddComponent<game::BoosterShop>();
  shop->links = ui.Links();
  GameObject* title = gp.boosterShop->Find("Title");
  shop->tileTx = title ? title->GetComponent<engine::Text>() : nullptr;

  GameObject* row = Child(scene, c, "adCell", {0, 60});
  AddPicture(row, "panel_inner", {660, 270});
  engine::Image* img = AddPicture(Child(scene, row, "boosterImg", {-210, 0}), "white", {170, 170});
  img->preserveAspect = true;
  shop->boosterImgArr.push_back(img);
  engine::Text* num =
      AddText(Child(scene, row, "boosterNum", {-50, 0}), engine::Localization::Format("x {0}", "1"),
              60, {160, 90}, palette::kDarkText);
  num->bold = true;
  shop->boosterNumArr.push_back(num);
  GameObject* free = Button(scene, row, "FreeBtn", {170, 0}, "button_green", "Free", "FreeBtnClick",
                            [shop] { shop->FreeBtnClick(); }, {320, 130});
  layout::AddIcon(scene, free, "video", 48, {0, 78});
  shop->adCell = row;
  GameObject* tip = Child(scene, c, "usedUpTip", {0, 60});
  Message(scene, tip, "hourglass",
          "This level's free booster is used. A new one waits when the next level starts.",
          kUpperMessage);
  tip->SetActive(false);
  shop->usedUpTip = tip;

  Button(scene, c, "CloseBtn", {0, -320}, "button_red", "Close", "BoosterPanelClose",
         [&gp] { gp.BoosterPanelClose(); });
}

// A looping clip: its frame (shown while the clip is on screen), the surface
// the frames show on and the loading text while it is prepared. The clips
// show the board and the tray, 360 x 536 pixels; on the page a clip takes
// more than half of the panel's width.
void BuildClip(engine::Scene& scene, GameObject* page, const std::string& clip) {
  constexpr engine::Vec2 kClipSize{466, 694}, kAt{204, 128};
  GameObject* frame = Child(scene, page, "clipFrame", kAt);
  AddPicture(frame, "panel_inner", {kClipSize.x + 36, kClipSize.y + 36});
  frame->SetActive(false);
  GameObject* loading = Child(scene, page, "loading", kAt);
  AddText(loading, Tr("Loading…"), 40, {300, 80}, palette::kDarkText);
  GameObject* surface = Child(scene, page, "clip", kAt);
  auto* image = surface->AddComponent<engine::RawImage>();
  image->size = kClipSize;
  surface->AddComponent<game::VIsibleDetector>()->bg = frame;
  GameObject* playerObj = Child(scene, page, "clipPlayer");
  auto* player = playerObj->AddComponent<game::GuideVideoPlayer>();
  player->image = image;
  player->loadingObj = loading;
  player->videoToPlay = clip;
}

void BuildHowToPlayContent(engine::Scene& scene, GamePlay& gp) {
  GameObject* c = ContentOf(gp.howToPlayPanel);
  if (!c) return;
  auto* how = gp.howToPlayPanel->AddComponent<game::HowToPlayPanel>();
  // It opens on the first page: the others are made while it is open.
  auto* later = gp.howToPlayPanel->AddComponent<PicturesWhileOpen>();
  later->ahead = art::LaterHowToPages;
  later->letGo = [] {
    std::vector<engine::SpritePtr> out;
    for (const std::string& name : art::LaterHowToPages())
      out.push_back(engine::Pictures::Get(name));
    return out;
  };
  // Each page shows its rule in a picture and in a clip recorded from the
  // game itself, above its caption.
  const std::pair<const char*, const char*> pages[] = {
      {"tap.webm", "Tap a tile that nothing covers: it flies into the tray below."},
      {"triple.webm", "Three alike in the tray clear away. Clear the board and the tray to win."},
      {"fullframe.webm", "Seven tiles without a triple fill the tray, and the level is lost."},
      {"boosters.webm", "Undo takes a tile back, hint finds a triple and shuffle mixes the board."},
  };
  for (int i = 0; i < 4; ++i) {
    GameObject* page = Child(scene, c, "Page" + std::to_string(i));
    // The rule drawn beside the clip that shows it played.
    AddPicture(Child(scene, page, "picture", {-240, 190}), "howto_" + std::to_string(i),
               {370, 326});
    BuildClip(scene, page, pages[i].first);
    engine::Text* tx = AddText(Child(scene, page, "message", {0, -300}), Tr(pages[i].second), 40,
                               {720, 170}, palette::kDarkText);
    tx->wrap = true;
    // Other scripts than the Latin one read better with a light outline.
    tx->gameObject().AddComponent<engine::Outline>()->effectColor = {1, 1, 1, 0.9f};
    tx->gameObject().AddComponent<game::LanguageOutLineAdjuster>();
    page->SetActive(i == 0);
    how->sceneArr.push_back(page);
  }
  // Which page of how many, under the picture.
  how->pageTx =
      AddText(Child(scene, c, "pageTx", {-236, -5}), "1 / 4", 40, {300, 60}, palette::kDarkText);
  how->pageTx->bold = true;
  // The invitation to go on looks like what it is, a thing to press: a pill
  // with an arrow (a press anywhere on the panel turns the page).
  how->tapToContinue = Child(scene, c, "tapToContinue", {-236, -130});
  AddPicture(how->tapToContinue, "button_green", {430, 130})->type = engine::Image::Type::Sliced;
  engine::Text* tap = AddText(Child(scene, how->tapToContinue, "label", {-30, 4}),
                              Tr("Tap to continue"), 36, {330, 112});
  layout::AddIcon(scene, how->tapToContinue, "next", 52, {170, 4});
  tap->bold = true;
  tap->wrap = true;
  tap->shrinkToFit = true;
  tap->outlineColor = palette::kShadow;
  how->tapToContinueTx = tap;
  how->closeBtn = Button(scene, c, "CloseBtn", {0, -450}, "button_red", "Close", "CloseBtnClick",
                         [how] { how->CloseBtnClick(); });
}

// The booster buttons' handler and lock-mark images, the pause and help buttons' handlers.
void BindPlayButtons(GamePlay& gp, game::GameUI& gui) {
  // Adds handlers to buttons the play screen has already built, so it must run after that. A
  // missing button, component or image is passed over and the others are still bound. The type t
  // is captured by value, because the loop variable is gone by the time of a click.
  for (int t = 0; t < game::PropType::Count; ++t) {
    GameObject* btn = gp.GetPropBtn(t);
    if (!btn) continue;
    if (auto* b = btn->GetComponent<engine::Button>())
      b->AddHandler("PropBtnClick", t, [&gui, t] { gui.PropBtnClick(t); });
    if (GameObject* image = btn->Find("propImage")) {
      // The tag marks the image, and the array gives GamePlay direct access to it by booster type;
      // a booster without a propImage leaves its entry as it was.
      image->tag = GamePlay::kLockMark;
      gp.propImageArr[t] = image;
    }
  }
  // Without the top part both lookups give null, and neither handler is bound.
  GameObject* top = gp.playSceneTopPart;
  if (GameObject* pause = top ? top->FindDeep("PauseBtn") : nullptr)
    if (auto* b = pause->GetComponent<engine::Button>())
      b->AddHandler("PauseBtnClick", [&gp] { gp.PauseBtnClick(); });
  if (GameObject* help = top ? top->FindDeep("HelpBtn") : nullptr)
    if (auto* b = help->GetComponent<engine::Button>())
      b->AddHandler("HelpBtnClick", [&gp] { gp.HelpBtnClick(); });
}

// The booster gain effect: a glowing booster mark that flies to the badge.
std::shared_ptr<GameObject> BuildGainEffectTemplate() {
  // Made with make_shared and not through the scene; the returned pointer is what keeps the
  // template alive. The scale converts its picture sizes, written in UI units, to world units.
  auto t = std::make_shared<GameObject>("PropGainEffect");
  t->localScale = {PlayLayout::kUiToWorld, PlayLayout::kUiToWorld, 1};
  layout::DrawOn(t.get(), "UI", kGainEffectOrder);
  AddPicture(t.get(), "glow", {200, 200});
  auto mark = std::make_shared<GameObject>("mark");
  AddPicture(mark.get(), "sparkles", {110, 110});
  mark->SetParent(t.get(), false);  // the template owns it from here
  // A lifetime of 1.5 s outlasts the 0.7 s of flight and hold by 0.8 s; a longer flight needs a
  // longer life.
  t->AddComponent<engine::DestroyAfter>(kGainEffectLife);
  t->SetActive(false);
  return t;
}

}  // namespace

void BuildLifecyclePanels(engine::Scene& scene, UiLayers& ui) {
  if (!ui.gamePlay || !ui.gui) return;
  GamePlay& gp = *ui.gamePlay;
  BuildWinContent(scene, gp, ui);
  BuildLevelFailedContent(scene, gp, ui);
  BuildOutOfBoxContent(scene, gp, ui);
  BuildPauseContent(scene, gp, ui);
  BuildBoosterShopContent(scene, gp, ui);
  BuildHowToPlayContent(scene, gp);
  BindPlayButtons(gp, *ui.gui);
  gp.propGainEffect = BuildGainEffectTemplate();
  if (game::GameData* gd = game::GameData::instance)
    gd->requestReviewModule =
        scene.CreateObject("RequestReviewModule")->AddComponent<game::RequestReviewModule>();
}

}  // namespace app
