// The level map through the real scene: the lock rule and the last level on
// the cells, the star total, the first build and later refreshes, presses on
// open and locked cells, only the cells in view shown, and the map's keys.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "game/KeyboardPlay.h"
#include "game/LevelCell.h"
#include "game/LevelScene.h"

namespace gametest {
namespace {

class LevelMapTest : public PlayFixture {
 protected:
  static constexpr int kLevels = 40;

  void SetUp() override { Start(kLevels); }
  void Start(int levels) {
    Build(1080, 1920, false);
    events = engine::InstallEventSystem(*app);
    for (int lv = 1; lv <= levels; ++lv)
      gd->levelData->tileData[lv] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
    gp->startScene->SetActive(true);
    gp->gamePlayScene->SetActive(false);
    map = gp->levelScene->GetComponent<game::LevelScene>();
    Step(2);
  }
  // The start screen's Levels button, then the slide.
  void Open() {
    engine::Button* b = engine::FindButtonByHandler(app->scene(), "LevelSceneBtnClick");
    ASSERT_NE(b, nullptr);
    b->Click();
    RunFor(0.5);
  }
  void Back() {
    engine::Button* b = engine::FindButtonByHandler(app->scene(), "LevelSceneBackBtnClick");
    ASSERT_NE(b, nullptr);
    b->Click();
    RunFor(0.5);
  }
  game::LevelCell* Cell(int lv) { return map->GetCell(lv); }
  std::string StarTx() const { return map->starTx->text; }
  engine::Vec2 ScreenOf(const game::LevelCell* c) {
    return app->camera().WorldToScreen(c->gameObject().position().xy(), app->screen());
  }
  // A press and release on the cell's centre, as a finger would.
  void TapCell(int lv) {
    game::LevelCell* c = Cell(lv);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->gameObject().activeInHierarchy()) << "cell " << lv << " is not in view";
    TapAt(ScreenOf(c));
  }
  std::vector<int> CellsInView() const {
    std::vector<int> out;
    for (const auto& [lv, ref] : map->lvCellDic)
      if (ref.get() && ref->gameObject().activeInHierarchy()) out.push_back(lv);
    return out;
  }
  // A won level: the win sequence with that many stars, as play ends it.
  void Win(int lv, int stars) {
    gd->currentLv = lv;
    gd->currentLvStarNum = stars;
    gp->WinSequence();
  }

  game::LevelScene* map = nullptr;
  std::shared_ptr<engine::EventSystem> events;
};

TEST_F(LevelMapTest, AFreshRecordOpensOnlyLevelOne) {
  Open();
  ASSERT_EQ(map->lvNum, kLevels);
  EXPECT_EQ(map->lvCellDic.size(), static_cast<size_t>(kLevels));
  EXPECT_FALSE(Cell(1)->isLock);
  EXPECT_TRUE(Cell(2)->isLock);
  EXPECT_TRUE(Cell(2)->lockSp->activeSelf());
  EXPECT_FALSE(Cell(2)->lvTx->gameObject().activeSelf());
  EXPECT_EQ(Cell(1)->lvTx->text, "1");
  EXPECT_TRUE(Cell(1)->starContainer->activeSelf());
  EXPECT_EQ(Cell(1)->ShownStarCnt(), 0);
  EXPECT_TRUE(Cell(1)->currentMark->activeSelf());
  EXPECT_EQ(gd->gameSaveData->lastLv, -1);  // the map reads the place; it writes nothing
  EXPECT_EQ(StarTx(), "0/120");
}

TEST_F(LevelMapTest, AWinShowsItsStarsAndOpensTheNextLevelOnTheNextShowing) {
  Open();
  Back();
  Win(1, 2);
  EXPECT_TRUE(gd->needUpdateLvCells);
  Open();
  EXPECT_FALSE(gd->needUpdateLvCells);
  EXPECT_EQ(Cell(1)->ShownStarCnt(), 2);
  EXPECT_FALSE(Cell(1)->starBGArr[1]->activeSelf());
  EXPECT_TRUE(Cell(1)->starBGArr[2]->activeSelf());
  EXPECT_FALSE(Cell(2)->isLock);
  EXPECT_EQ(Cell(2)->lvTx->text, "2");
  EXPECT_TRUE(Cell(2)->currentMark->activeSelf());
  EXPECT_FALSE(Cell(1)->currentMark->activeSelf());
  EXPECT_EQ(StarTx(), "2/120");
}

TEST_F(LevelMapTest, OnlyThePrecedingLevelDecidesTheLock) {
  gd->gameSaveData->lvStarNumDic = {{1, 3}, {3, 1}};
  gd->gameSaveData->lastLv = -1;
  Open();
  const std::pair<int, bool> locks[] = {{1, false}, {2, false}, {3, true}, {4, false}, {5, true}};
  for (auto [lv, isLock] : locks) EXPECT_EQ(Cell(lv)->isLock, isLock) << "level " << lv;
  // The undetermined place is the level before the first lock: the map marks
  // level 2 as the one to play, and showing it leaves the record alone.
  for (int lv = 1; lv <= 5; ++lv)
    EXPECT_EQ(Cell(lv)->currentMark->activeSelf(), lv == 2) << "level " << lv;
  EXPECT_EQ(gd->gameSaveData->lastLv, -1);
  EXPECT_EQ(StarTx(), "3/120");  // a locked cell shows no stars, whatever its record
}

TEST_F(LevelMapTest, AReplayWonBetterRefreshesOnlyTheCellsUpToTheLastLevel) {
  for (int lv = 1; lv <= 10; ++lv) gd->gameSaveData->lvStarNumDic[lv] = 1;
  gd->gameSaveData->lastLv = 11;
  Open();
  EXPECT_EQ(StarTx(), "10/120");
  Back();
  // Level 8's record changes behind the map's back; the replay of 5 moves the last level to 6.
  gd->gameSaveData->lvStarNumDic[8] = 3;
  Win(5, 3);
  EXPECT_EQ(gd->gameSaveData->lastLv, 6);
  Open();
  EXPECT_EQ(Cell(5)->ShownStarCnt(), 3);
  EXPECT_EQ(Cell(8)->ShownStarCnt(), 1);  // above the last level: not touched
  EXPECT_EQ(StarTx(), "8/120");           // cells 1 to 6 only: 1+1+1+1+3+1
  EXPECT_TRUE(Cell(6)->currentMark->activeSelf());
  // A full build counts everything again.
  map->InitLevelCells();
  Step();
  EXPECT_EQ(Cell(8)->ShownStarCnt(), 3);
  EXPECT_EQ(StarTx(), "14/120");
  EXPECT_EQ(map->lvCellDic.size(), static_cast<size_t>(kLevels));
  int cells = 0;
  for (auto& c : map->lvCellContainer->children())
    if (!c->isDestroyPending()) ++cells;
  EXPECT_EQ(cells, kLevels);
}

TEST_F(LevelMapTest, TheFirstShowingAfterAWinBuildsEverything) {
  gd->gameSaveData->lvStarNumDic = {{1, 2}, {2, 3}};
  gd->gameSaveData->lastLv = 3;
  gd->needUpdateLvCells = false;
  Open();
  EXPECT_EQ(StarTx(), "5/120");
  EXPECT_EQ(Cell(2)->ShownStarCnt(), 3);
  EXPECT_FALSE(Cell(3)->isLock);
}

TEST_F(LevelMapTest, PressingAnOpenCellPlaysItAndALockedOneShakes) {
  gd->gameSaveData->lvStarNumDic = {{1, 1}, {2, 3}, {3, 2}};
  gd->gameSaveData->lastLv = 4;
  Open();
  // The cell's body shakes; its place on the road stays.
  engine::GameObject& body = Cell(5)->gameObject();
  const engine::Vec3 rest = body.localPosition;
  TapCell(5);
  EXPECT_EQ(SoundCount("shake"), 1);
  // It swings visibly: over 20 design pixels to the side within its first moments.
  float widest = 0;
  for (int frame = 0; frame < 12; ++frame) {
    Step();
    widest = std::max(widest, std::fabs(body.localPosition.x - rest.x));
  }
  EXPECT_GT(widest, 20.f);
  RunFor(0.2);
  EXPECT_NE(body.localPosition, rest);
  RunFor(0.5);
  EXPECT_EQ(body.localPosition, rest);
  EXPECT_STREQ(gp->CurrentScreenName(), "levelSelect");
  TapCell(4);
  EXPECT_EQ(gd->currentLv, 4);
  RunFor(1.2);
  EXPECT_STREQ(gp->CurrentScreenName(), "play");
  EXPECT_FALSE(gp->gameTileDic.empty());
}

TEST_F(LevelMapTest, OnlyTheCellsInViewAreShownAndTheMapOpensAtTheLastLevel) {
  Start(400);
  for (int lv = 1; lv < 300; ++lv) gd->gameSaveData->lvStarNumDic[lv] = 2;
  gd->gameSaveData->lastLv = 300;
  Open();
  ASSERT_EQ(map->lvNum, 400);
  const std::vector<int> inView = CellsInView();
  EXPECT_LT(inView.size(), 60u);
  EXPECT_TRUE(std::find(inView.begin(), inView.end(), 300) != inView.end());
  // The cell of the last level is in the middle third of the screen.
  const float y = ScreenOf(Cell(300)).y;
  EXPECT_GT(y, 1920 / 3.f);
  EXPECT_LT(y, 1920 * 2 / 3.f);
  TapCell(300);
  EXPECT_EQ(gd->currentLv, 300);
}

TEST_F(LevelMapTest, KeysGlideTheMapAndHomeAndEndReachItsEnds) {
  Start(400);
  Open();
  engine::ScrollRect* scroll = map->ViewportRectTransform->GetComponent<engine::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);
  const float top = map->lvCellContainer->localPosition.y;
  app->input().Key("pagedown");
  RunFor(3);
  const float paged = map->lvCellContainer->localPosition.y - top;
  // The glide covers the page within the small loss of stepping it in frames.
  EXPECT_NEAR(paged, scroll->ViewSize().y * game::LevelScene::kPageShare, 40);
  app->input().Key("end");
  RunFor(0.7);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3);
  EXPECT_TRUE(Cell(400)->gameObject().activeInHierarchy());
  app->input().Key("pageup");
  RunFor(3);
  EXPECT_GT(scroll->verticalNormalizedPosition(), 0.01f);
  app->input().Key("home");
  RunFor(0.7);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);
  EXPECT_TRUE(Cell(1)->gameObject().activeInHierarchy());
}

// Whether two screen boxes share more than half a pixel each way.
bool Overlap(const engine::Rect& p, const engine::Rect& q) {
  const float ox = std::min(p.x + p.width, q.x + q.width) - std::max(p.x, q.x);
  const float oy = std::min(p.y + p.height, q.y + q.height) - std::max(p.y, q.y);
  return ox > 0.5f && oy > 0.5f;
}

TEST_F(LevelMapTest, LocksTellTheirLevelTheKeysSkipThemAndAButtonBringsTheMapBack) {
  Start(400);
  for (int lv = 1; lv < 30; ++lv) gd->gameSaveData->lvStarNumDic[lv] = 3;
  gd->gameSaveData->lastLv = 30;
  Open();
  engine::DrawList list;
  list.Build(app->scene(), app->screen(), app->camera());
  // A lock shows its level's number under the padlock; an open cell shows neither.
  game::LevelCell* locked = Cell(31);
  ASSERT_TRUE(locked->isLock);
  ASSERT_NE(locked->lockNumTx, nullptr);
  EXPECT_EQ(locked->lockNumTx->text, "31");
  const auto lockBox = list.ScreenBox(*locked->lockSp);
  const auto numBox = list.ScreenBox(locked->lockNumTx->gameObject());
  ASSERT_TRUE(lockBox && numBox) << "the number is drawn";
  EXPECT_GT(numBox->y, lockBox->y + lockBox->height / 2) << "in the lower half of the lock";
  EXPECT_FALSE(Cell(30)->lockSp->activeSelf());

  // The bobbing finger over level 30 never reaches the stars of the cell a row
  // above it (level 27: the road turns back at each row's end).
  std::vector<engine::Rect> starsAbove;
  for (engine::GameObject* star : Cell(27)->starArr)
    if (const auto box = list.ScreenBox(*star)) starsAbove.push_back(*box);
  ASSERT_EQ(starsAbove.size(), 3u);
  ASSERT_TRUE(map->currentPointer->activeInHierarchy());
  for (int frame = 0; frame < 80; ++frame) {
    Step();
    engine::DrawList now;
    now.Build(app->scene(), app->screen(), app->camera());
    const auto finger = now.ScreenBox(*map->currentPointer);
    ASSERT_TRUE(finger);
    for (const engine::Rect& star : starsAbove)
      ASSERT_FALSE(Overlap(*finger, star)) << "frame " << frame;
  }

  // The map is clipped at the window's lower edge, not above it.
  const auto* viewport = map->ViewportRectTransform->GetComponent<engine::RectMask>();
  ASSERT_NE(viewport, nullptr);
  int clipped = 0;
  for (const engine::DrawItem& it : list.items)
    if (it.clip >= 0) {
      EXPECT_NEAR(list.clips[it.clip].y + list.clips[it.clip].height, 1920, 0.5f);
      ++clipped;
    }
  EXPECT_GT(clipped, 0);

  // Tab walks the open cells and the screen's buttons, never a lock.
  auto* keys = gp->GetComponent<game::KeyboardPlay>();
  ASSERT_NE(keys, nullptr);
  std::vector<const engine::Button*> seen;
  for (int i = 0; i < 40; ++i) {
    app->input().Key("tab");
    Step();
    const engine::Button* focused = keys->FocusedButton();
    ASSERT_NE(focused, nullptr);
    const auto* cell = focused->GetComponent<game::LevelCell>();
    EXPECT_FALSE(cell && cell->isLock) << "Tab stopped at level " << cell->levelNum;
    if (std::find(seen.begin(), seen.end(), focused) == seen.end()) seen.push_back(focused);
  }
  EXPECT_GT(seen.size(), 5u) << "several open cells and buttons";

  // Far down the map, its button glides it back to level 30.
  app->input().Key("end");
  RunFor(0.8);
  EXPECT_FALSE(Cell(30)->gameObject().activeInHierarchy());
  engine::Button* back = engine::FindButtonByHandler(app->scene(), "CurrentLevelBtnClick");
  ASSERT_NE(back, nullptr);
  const auto centre = engine::ButtonScreenCentre(*app, *back);
  ASSERT_TRUE(centre);
  TapAt(*centre);
  RunFor(0.8);
  ASSERT_TRUE(Cell(30)->gameObject().activeInHierarchy());
  const float y = ScreenOf(Cell(30)).y;
  EXPECT_GT(y, 1920 / 3.f);
  EXPECT_LT(y, 1920 * 2 / 3.f);
  EXPECT_STREQ(gp->CurrentScreenName(), "levelSelect");
}

}  // namespace
}  // namespace gametest
