// The skins panel, its cells and frame, the skin button and its badge, the
// new-skin announcement and the chosen background kept across a restart.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>

#include "PlayFixture.h"
#include "StorageTestSupport.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/render/Pictures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/NewSkinPanel.h"
#include "game/Res.h"
#include "game/SkinCell.h"
#include "game/SkinsPanel.h"

namespace gametest {
namespace {

using game::GameState;

class SkinsTest : public PlayFixture {
 protected:
  void SetUp() override { OnStartScreen(1); }

  // A fresh scene on the start screen for a player whose last level is lastLv.
  void OnStartScreen(int lastLv, bool isClickSkinBtn = false) {
    Build(1080, 1920, false);
    for (int lv = 1; lv <= 900; ++lv)
      gd->levelData->tileData[lv] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
    gd->gameSaveData->lastLv = lastLv;
    gd->gameSaveData->isClickSkinBtn = isClickSkinBtn;
    gd->gameState = GameState::Playing;
    gp->startScene->SetActive(true);
    gp->gamePlayScene->SetActive(false);
    Step(2);
    gui->InitUIs();
    Step(2);
    panel = gp->skinPanel->GetComponent<game::SkinsPanel>();
  }
  void OpenPanel() {
    ClickButton("SkinBtnClick");
    RunFor(0.6);
  }
  // A click of the mouse on cell i, through the interface's pointer routing.
  void ClickCell(int i) {
    if (!events) events = engine::InstallEventSystem(*app);
    engine::Button* b = engine::FindButtonByHandler(app->scene(), "CellBtnClick", i);
    ASSERT_NE(b, nullptr);
    const std::optional<engine::Vec2> centre = engine::ButtonScreenCentre(*app, *b);
    ASSERT_TRUE(centre);
    TapAt(*centre);
  }
  game::SkinCell& Cell(int i) { return *panel->skinCellArr.at(i); }
  std::string LockText(int i) { return Cell(i).unlockTx->text; }
  bool Shows(const engine::Image* img, const engine::SpritePtr& sp) { return img->sprite == sp; }
  const game::Res& Res() { return *game::Helper::RS(); }

  game::SkinsPanel* panel = nullptr;
};

TEST_F(SkinsTest, CellsFollowTheLastUnlockedLevelEachTimeThePanelShows) {
  struct Case {
    int lastLv;
    int firstLocked;  // 12: none
    const char* lockText;
  };
  for (const Case c : {Case{1, 2, "Level 12"}, Case{12, 3, "Level 50"}, Case{449, 11, "Level 888"},
                       Case{888, 12, ""}}) {
    SCOPED_TRACE(c.lastLv);
    OnStartScreen(c.lastLv);
    OpenPanel();
    ASSERT_EQ(panel->skinCellArr.size(), 12u);
    for (int i = 0; i < 12; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Cell(i).index, i);
      EXPECT_EQ(Cell(i).isLock, i >= c.firstLocked);
      EXPECT_EQ(Cell(i).lockIcon->activeSelf(), i >= c.firstLocked);
      EXPECT_EQ(Cell(i).skinIcon->color,
                i >= c.firstLocked ? game::SkinCell::kLockedTint : engine::Color::White());
      EXPECT_TRUE(Shows(Cell(i).skinIcon, Res().skinIconSpArr[i]));
    }
    if (c.firstLocked < 12) {
      EXPECT_EQ(LockText(c.firstLocked), c.lockText);
    }
  }
  // A level won meanwhile opens the next cell at the next showing.
  OnStartScreen(11);
  OpenPanel();
  EXPECT_TRUE(Cell(2).isLock);
  ClickButton("CloseBtnClick");
  RunFor(0.6);
  gd->gameSaveData->lastLv = 12;
  OpenPanel();
  EXPECT_FALSE(Cell(2).isLock);
  EXPECT_FALSE(Cell(2).lockIcon->activeSelf());
}

TEST_F(SkinsTest, OpeningPausesAndClosingReturnsToPlaying) {
  EXPECT_EQ(gd->gameSaveData->selectedBG, 0);
  ClickButton("SkinBtnClick");
  EXPECT_EQ(gd->gameState, GameState::pause);
  EXPECT_TRUE(panel->isTransiting);
  EXPECT_TRUE(gp->skinPanel->activeSelf());
  EXPECT_GT(gp->skinPanel->localPosition.x, 900.f);  // it enters from the right
  RunFor(0.45);
  EXPECT_EQ(gp->skinPanel->localPosition, (engine::Vec3{0, 0, 0}));
  EXPECT_TRUE(panel->isTransiting);
  RunFor(0.1);
  EXPECT_FALSE(panel->isTransiting);
  EXPECT_EQ(panel->FramedCell(), 0);  // a new record shows skin 0

  ClickButton("CloseBtnClick");
  EXPECT_TRUE(panel->isTransiting);
  panel->CloseBtnClick();  // a second tap during the slide is ignored
  RunFor(0.45);
  EXPECT_TRUE(gp->skinPanel->activeSelf());
  EXPECT_EQ(gd->gameState, GameState::pause);
  RunFor(0.1);
  EXPECT_FALSE(gp->skinPanel->activeSelf());
  EXPECT_FALSE(panel->isTransiting);
  EXPECT_EQ(gd->gameState, GameState::Playing);
  EXPECT_FALSE(panel->closeAct);
}

TEST_F(SkinsTest, TwoQuickTapsOnTheSkinButtonOpenThePanelOnce) {
  ClickButton("SkinBtnClick");
  RunFor(0.2);
  const float x = gp->skinPanel->localPosition.x;
  ASSERT_GT(x, 0.f);
  gp->SkinBtnClick();  // within 0.5 s: ignored, the slide goes on from where it is
  Step();
  EXPECT_LT(gp->skinPanel->localPosition.x, x);
  RunFor(0.5);
  EXPECT_EQ(gp->skinPanel->localPosition, (engine::Vec3{0, 0, 0}));
}

TEST_F(SkinsTest, AnUnlockedCellAppliesItsSkinAndTheFrameFollows) {
  OnStartScreen(12);
  OpenPanel();
  ClickCell(2);
  EXPECT_EQ(gd->gameSaveData->selectedBG, 2);
  EXPECT_EQ(gui->CurrentSelectedBG(), 2);
  EXPECT_TRUE(Shows(gui->selectedBG, Res().skinSpArr[2]));
  EXPECT_NE(panel->FramedCell(), 2);  // the frame is on its way
  RunFor(0.35);
  EXPECT_EQ(panel->FramedCell(), 2);
  // The chosen cell again: the same skin, the frame stays on it.
  ClickCell(2);
  RunFor(0.35);
  EXPECT_EQ(gd->gameSaveData->selectedBG, 2);
  EXPECT_EQ(panel->FramedCell(), 2);
  // A locked cell changes nothing.
  ClickCell(3);
  RunFor(0.35);
  EXPECT_EQ(gd->gameSaveData->selectedBG, 2);
  EXPECT_TRUE(Shows(gui->selectedBG, Res().skinSpArr[2]));
  EXPECT_EQ(panel->FramedCell(), 2);
}

// One background is kept, the one on show. A run that draws makes the
// backgrounds of the unlocked skins while the panel is open, so that a tap
// shows its skin in that frame, and lets go of the others when it closes.
TEST_F(SkinsTest, OnlyTheChosenBackgroundIsKeptOnceThePanelCloses) {
  const auto window = engine::Pictures::MakeAhead({});  // as a window's run does
  OnStartScreen(60);                                    // skins 0 to 3 unlocked
  const std::vector<engine::SpritePtr>& bg = Res().skinSpArr;
  for (const engine::SpritePtr& s : bg) EXPECT_FALSE(s->made()) << s->name;
  OpenPanel();
  auto unlockedMade = [&] {
    return std::all_of(bg.begin(), bg.begin() + 4, [](const auto& s) { return s->made(); });
  };
  for (int i = 0; i < 1000 && !unlockedMade(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  for (int i = 0; i < game::kSkinCount; ++i) EXPECT_EQ(bg[i]->made(), i < 4) << bg[i]->name;
  ClickCell(3);
  EXPECT_TRUE(Shows(gui->selectedBG, bg[3]));
  panel->CloseBtnClick();
  RunFor(1);
  EXPECT_FALSE(gp->skinPanel->activeSelf());
  for (int i = 0; i < game::kSkinCount; ++i) EXPECT_EQ(bg[i]->made(), i == 3) << bg[i]->name;
  for (const engine::SpritePtr& s : Res().skinWideSpArr) EXPECT_FALSE(s->made()) << s->name;
  // Opened again: the ones let go of are made again.
  OpenPanel();
  for (int i = 0; i < 1000 && !unlockedMade(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(unlockedMade());
}

// Relative luminance and contrast ratio as the accessibility guidelines
// define them (3 is their least for large text).
float Luminance(engine::Color c) {
  auto lin = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(engine::Color a, engine::Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST_F(SkinsTest, TheStartScreensWordsReadOverEverySkin) {
  // The title and the line under it stand on the skin itself: their letters
  // or the outline around them stand out from the scene behind, whichever
  // skin the player chose.
  engine::UpdateLayout(app->scene(), app->screen(), app->camera());
  for (const char* name : {"Title", "Subtitle"}) {
    SCOPED_TRACE(name);
    engine::GameObject* o = gp->startScene->FindDeep(name);
    ASSERT_NE(o, nullptr);
    const engine::Text* text = o->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    // The rows of the screen the words cover (the portrait skin fills the
    // 1080 x 1920 screen exactly).
    const engine::Rect r = engine::WidgetRect(*o, text->size);
    const float y0 =
        app->camera().WorldToScreen(o->TransformPoint({0, r.y + r.height}), app->screen()).y;
    const float y1 = app->camera().WorldToScreen(o->TransformPoint({0, r.y}), app->screen()).y;
    for (int skin = 0; skin < static_cast<int>(Res().skinSpArr.size()); ++skin) {
      SCOPED_TRACE("skin " + std::to_string(skin));
      const engine::Bitmap* b = Res().skinSpArr[skin]->pixels();
      ASSERT_NE(b, nullptr);
      const float k = static_cast<float>(b->height) / 1920.f;
      double sum[3] = {0, 0, 0};
      int n = 0;
      for (int y = static_cast<int>(y0 * k); y < static_cast<int>(y1 * k); ++y)
        for (int x = b->width / 6; x < b->width * 5 / 6; ++x, ++n) {
          const engine::Color c = engine::UnpackColor(b->at(x, y));
          sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
        }
      ASSERT_GT(n, 0);
      const engine::Color behind{static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
                                 static_cast<float>(sum[2] / n), 1};
      float best = Contrast(text->color, behind);
      if (text->outline) best = std::max(best, Contrast(text->outlineColor, behind));
      EXPECT_GE(best, 3.f);
    }
  }
}

TEST_F(SkinsTest, TheEditorBuildMayChooseALockedSkin) {
  OpenPanel();
  game::GameData::isOpenEditMode = true;
  panel->CellBtnClick(&Cell(7));
  game::GameData::isOpenEditMode = false;
  EXPECT_EQ(gd->gameSaveData->selectedBG, 7);
}

TEST_F(SkinsTest, AStoredSkinWithoutAPictureFallsBackToZero) {
  for (int bad : {12, 40, -3}) {
    gui->CurrentSelectedBG(bad);
    EXPECT_EQ(gd->gameSaveData->selectedBG, 0) << bad;
    EXPECT_TRUE(Shows(gui->selectedBG, Res().skinSpArr[0]));
  }
}

TEST_F(SkinsTest, TheBadgeShowsPastLevelTwentyUntilThePanelIsOpened) {
  for (const auto& [lastLv, isClicked, isShown] :
       {std::tuple{20, false, false}, std::tuple{21, false, true}, std::tuple{300, true, false}}) {
    SCOPED_TRACE(lastLv);
    OnStartScreen(lastLv, isClicked);
    EXPECT_EQ(gui->skinBtnAlert->activeSelf(), isShown);
  }
  OnStartScreen(21);
  ClickButton("SkinBtnClick");
  EXPECT_FALSE(gui->skinBtnAlert->activeSelf());
  EXPECT_TRUE(gd->gameSaveData->isClickSkinBtn);
}

// The announcement on the skin's unlock level, played through the level start.
class NewSkinTest : public PlayFixture {
 protected:
  game::NewSkinPanel& Announcement() {
    return *gp->newSkinPanel->GetComponent<game::NewSkinPanel>();
  }
  void StartLevel(int lv) {
    gd->levelData->tileData[lv] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
    gd->currentLv = lv;
    gd->gameState = GameState::prepare;
    gp->StartTheGame(true);
    RunFor(0.5);
  }
};

TEST_F(NewSkinTest, ApplyAndCloseBothEndTheAnnouncementForGood) {
  struct Case {
    const char* handler;
    int selected;
    bool isClickSkinBtn;
  };
  for (const Case c : {Case{"ApplyBtnClick", 2, false}, Case{"CloseBtnClick", 0, true}}) {
    SCOPED_TRACE(c.handler);
    Build(1080, 1920);
    StartLevel(12);
    ASSERT_EQ(gp->CurrentPanelName(), std::string("newsSkin"));
    EXPECT_TRUE(Announcement().skinCard->sprite == game::Helper::RS()->skinIconSpArr[2]);
    ClickButton(c.handler);
    RunFor(0.5);
    EXPECT_EQ(gd->gameState, GameState::Playing);
    EXPECT_EQ(gd->gameSaveData->selectedBG, c.selected);
    EXPECT_EQ(gd->gameSaveData->isClickSkinBtn, c.isClickSkinBtn);
    EXPECT_FALSE(gp->newSkinPanel->activeSelf());
    // The second start of the level plays at once.
    StartLevel(12);
    EXPECT_EQ(gd->gameState, GameState::Playing);
    EXPECT_EQ(gp->CurrentPanelName(), nullptr);
  }
}

TEST_F(NewSkinTest, NothingIsDrawnOverTheThumbnail) {
  Build(1080, 1920);
  StartLevel(12);
  RunFor(0.8);
  ASSERT_EQ(gp->CurrentPanelName(), std::string("newsSkin"));
  engine::UpdateLayout(app->scene(), app->screen(), app->camera());
  engine::DrawList list;
  list.Build(app->scene(), app->screen(), app->camera());
  const engine::Image* card = Announcement().skinCard;
  const auto at = std::find_if(list.items.begin(), list.items.end(),
                               [&](const engine::DrawItem& it) { return it.source == card; });
  ASSERT_NE(at, list.items.end());
  const auto box = list.ScreenBox(card->gameObject());
  ASSERT_TRUE(box);
  int behind = 0;
  for (auto it = list.items.begin(); it != list.items.end(); ++it) {
    if (it->kind == engine::DrawItem::Kind::HitArea || it == at) continue;
    const engine::Affine2 m = list.worldToScreen * it->world;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    const engine::Rect& r = it->rect;
    for (engine::Vec2 c : {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.width, r.y + r.height},
                           engine::Vec2{r.x, r.y + r.height}, engine::Vec2{r.x + r.width, r.y}}) {
      const engine::Vec2 p = m.Apply(c);
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
      y1 = std::max(y1, p.y);
    }
    const bool covers = x1 > box->x + 1 && x0 < box->x + box->width - 1 && y1 > box->y + 1 &&
                        y0 < box->y + box->height - 1;
    if (!covers) continue;
    if (it < at)
      ++behind;  // the panel, its rays
    else
      ADD_FAILURE() << (it->object ? it->object->name : "?") << " is drawn over the thumbnail";
  }
  EXPECT_GE(behind, 2) << "the rays shine from behind";
}

TEST_F(NewSkinTest, TheCardShowsTheSkinOfTheLevel) {
  for (const auto& [lv, skin] : {std::pair{50, 3}, std::pair{400, 10}, std::pair{888, 11}}) {
    StartLevel(lv);
    EXPECT_TRUE(Announcement().skinCard->sprite == game::Helper::RS()->skinIconSpArr[skin]) << lv;
    Announcement().ApplyBtnClick();
    RunFor(0.5);
    EXPECT_EQ(gd->gameSaveData->selectedBG, skin);
  }
}

TEST(SkinsAcrossRuns, TheAppliedSkinIsShownAgainAfterARestart) {
  storage_test::TempFolder dir;
  const std::string game = storage_test::Quoted(storage_test::BinaryPath("stackmatch")) +
                           " --headless --data-dir " + storage_test::Quoted(dir / "data") +
                           " --script -";
  auto r = storage_test::RunCommand(
      game,
      "wait 1\ncall SkinBtnClick\nwait 0.6\ncall CellBtnClick 1\ncall CloseBtnClick\nwait 0.6\n");
  ASSERT_EQ(r.status, 0) << r.err;
  r = storage_test::RunCommand(game, "wait 0.5\nstate\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto s = nlohmann::json::parse(r.out);
  EXPECT_EQ(s["save"]["selectedBG"], 1);
  EXPECT_EQ(s["skins"]["background"], 1);
}

}  // namespace
}  // namespace gametest
