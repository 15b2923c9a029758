// The result panels through the real scene: the score display with the best
// score and its badge, the win panel's stars and chest by level and stars,
// the chest's video and reward, and the promotion buttons.
#include <set>
#include <string>

#include "PlayFixture.h"
#include "engine/SpriteRenderer.h"
#include "engine/services/AddressOpener.h"
#include "engine/ui/LayoutGroup.h"
#include "game/LevelFailedPanel.h"
#include "game/OutOfBoxPanel.h"
#include "game/Res.h"
#include "game/WinPanel.h"

namespace gametest {
namespace {

using PanelType = game::GamePlay::PanelType;

// Drives the win, lose and second panels in the built game scene and checks what they show, play,
// store and send, frame by frame. WinWith sets level, score and stars straight into the game data,
// starts the win sequence and notes the time the panel came down; RunUntil counts from that time,
// so it must follow WinWith. The table tests build a new world for each row, which replaces the
// application and its scene. Pointers, event counts and sound counts therefore belong to one row
// and must be fetched again after each rebuild.
class ResultPanelsTest : public PlayFixture {
 protected:
  // Covers the highest level the promotion cases win, 100; the fixture's default of 20 would leave
  // those levels without a layout.
  static constexpr int kLevels = 120;
  // Set in the constructor because SetUp, which runs after it, already builds the level record
  // from levelCount.
  ResultPanelsTest() { levelCount = kLevels; }

  // Looked up anew on each call, since a rebuilt world has another panel object.
  game::WinPanel* Win() const { return gp->winPanel->GetComponent<game::WinPanel>(); }
  // Level lv won with that many stars; returns once the win panel is down.
  void WinWith(int lv, int stars, int score = 900) {
    gd->currentLv = lv;
    gd->currentScore = score;
    gd->currentLvStarNum = stars;
    // No tile is played: the sequence reads the values set above. If the panel is not down within
    // 2 s, the assertion leaves this helper alone and panelShownAt keeps its former value.
    gp->WinSequence();
    ASSERT_TRUE(StepUntil([&] { return Panel() == PanelType::win; }, 2.0));
    panelShownAt = Now();
  }
  // Runs until `seconds` after the win panel came down.
  void RunUntil(double seconds) {
    while (Now() < panelShownAt + seconds - 1e-6) Step();
  }
  // A booster button counts as lifted when its own canvas overrides the sorting with the lifted
  // order; a button without a canvas is not lifted.
  bool IsLifted(int type) const {
    const auto* c = gp->GetPropBtn(type)->GetComponent<engine::Canvas>();
    return c && c->overrideSorting && c->sortingOrder == game::GamePlay::kLiftedBtnOrder;
  }
  // The cast to a reference throws if the application holds another kind of opener, so a test
  // cannot go on with a wrong list.
  std::vector<std::string>& Opened() {
    return dynamic_cast<engine::RecordingAddressOpener&>(app->addressOpener()).opened;
  }
  // Application time in seconds, the zero point for RunUntil.
  double panelShownAt = 0;
};

TEST_F(ResultPanelsTest, TheScoreDisplayKeepsTheBestScoreAndMarksANewRecord) {
  struct Case {
    PanelType panel;
    int lv, score;
    int storedBest;  // -1: no entry
    const char* levelText;
    const char* scoreText;
    const char* bestText;
    bool isRecord;
  };
  // A record needs a score above the stored best: 1200 against 1200 is none, 1500 against 1200 is
  // one. With no entry 900 is a record, but 0 is not.
  const Case cases[] = {
      {PanelType::win, 3, 900, -1, "Level 03", "Score 00900", "Best Score 00900", true},
      {PanelType::win, 12, 1200, 1200, "Level 12", "Score 01200", "Best Score 01200", false},
      {PanelType::win, 12, 1500, 1200, "Level 12", "Score 01500", "Best Score 01500", true},
      {PanelType::lose, 12, 1500, 1200, "Level 12", "Score 01500", "Best Score 01500", true},
      {PanelType::second, 7, 300, 4500, "Level 07", "Score 00300", "Best Score 04500", false},
      {PanelType::second, 8, 0, -1, "Level 08", "Score 00000", "Best Score 00000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(game::GamePlay::PanelTypeName(c.panel)) + " " + std::to_string(c.lv) +
                 " " + std::to_string(c.score));
    FreshWorld();
    if (c.storedBest >= 0) gd->gameSaveData->bestScoreDic[c.lv] = c.storedBest;
    gd->currentLv = c.lv;
    gd->currentScore = c.score;
    // Brought down directly, so each panel is tested without winning or losing a level first.
    gp->BringDownPanel(c.panel);
    const double shown = Now();
    engine::Text *lvTx, *scoreTx, *bestTx;
    engine::GameObject* badge;
    if (c.panel == PanelType::win) {
      lvTx = Win()->lvTx, scoreTx = Win()->scoreTx, bestTx = Win()->highScoreTx;
      badge = Win()->newRecordBadge;
    } else {
      // Both panels share the ScorePanel base, so one pointer serves the two; the cast gives the
      // conditional's branches a common type.
      game::ScorePanel* p = c.panel == PanelType::lose
                                ? static_cast<game::ScorePanel*>(
                                      gp->levelFailedPanel->GetComponent<game::LevelFailedPanel>())
                                : gp->outOfBoxPanel->GetComponent<game::OutOfBoxPanel>();
      ASSERT_NE(p, nullptr);
      lvTx = p->lvTx, scoreTx = p->scoreTx, bestTx = p->highScoreTx, badge = p->newRecordBadge;
    }
    EXPECT_EQ(lvTx->text, c.levelText);
    EXPECT_EQ(scoreTx->text, c.scoreText);
    EXPECT_EQ(bestTx->text, c.bestText);
    EXPECT_TRUE(bestTx->gameObject().activeSelf());
    // The missing-entry mark -1 loses to any score from zero up: the first row expects 900, the
    // last 0.
    EXPECT_EQ(gd->gameSaveData->bestScoreDic[c.lv], std::max(c.score, c.storedBest));
    while (Now() < shown + 1.47) Step();
    // The badge is due between the two checks, at 1.47 and 1.52 s. Each wait may overshoot by up
    // to one frame, about 0.017 s, which still leaves the first check before 1.5 s.
    EXPECT_FALSE(badge->activeSelf());
    while (Now() < shown + 1.52) Step();
    EXPECT_EQ(badge->activeSelf(), c.isRecord);
    // The stamp sound comes later than the badge, by 1.81 s, and not at all without a record.
    EXPECT_EQ(SoundCount("stamp"), 0);
    while (Now() < shown + 1.81) Step();
    EXPECT_EQ(SoundCount("stamp"), c.isRecord ? 1 : 0);
  }
}

TEST_F(ResultPanelsTest, TheChestShowsFromLevelFiveAndOnlyThreeStarsChargeIt) {
  struct Case {
    int lv, stars;
    bool isOpened;  // the level's chest was opened before
    bool hasChest, charges;
  };
  const Case cases[] = {{4, 3, false, false, false},
                        {5, 3, false, true, true},
                        {5, 2, false, true, false},
                        {5, 3, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.lv) + ", " + std::to_string(c.stars) + " stars" +
                 (c.isOpened ? ", opened" : ""));
    FreshWorld();
    if (c.isOpened) gd->gameSaveData->openChestRecDic[c.lv] = true;
    WinWith(c.lv, c.stars);
    game::WinPanel* w = Win();
    engine::GameObject& chest = w->chest->gameObject();
    EXPECT_EQ(chest.activeSelf(), c.hasChest);
    EXPECT_EQ(w->scoreElement->spacing, c.hasChest ? -200.f : 0.f);
    EXPECT_EQ(w->chest->color.r, c.isOpened ? 1.f : 0.6f);
    EXPECT_EQ(w->chest->sprite,
              c.isOpened ? game::Res::instance->chestOpenSP : game::Res::instance->chestCloseSP);
    // The stars land at 0.55, 0.9 and 1.25 s, from 2.5 times their size.
    const double lands[3] = {0.55, 0.9, 1.25};
    for (int k = 0; k < 3; ++k) {
      // The margin of 0.02 s is wider than a frame of 1/60 s, so even an overshooting step stops
      // before the landing.
      RunUntil(lands[k] - 0.02);
      EXPECT_FALSE(w->starArr[k]->activeSelf()) << k;
      // An empty frame stands where a star was not earned: with two stars, just the third frame
      // shows.
      EXPECT_EQ(w->starFrameArr[k]->activeSelf(), k >= c.stars) << k;
      RunUntil(lands[k] + 0.01);
      EXPECT_EQ(w->starArr[k]->activeSelf(), k < c.stars) << k;
      if (k < c.stars) {
        EXPECT_GT(w->starArr[k]->localScale.x, 1.5f) << k;
      }
    }
    EXPECT_EQ(SoundCount("star1") + SoundCount("star2") + SoundCount("star3"), c.stars);
    // Each star leaves 1.2 s after its landing began and reaches the chest 0.3 s later.
    RunUntil(2.7);
    // The third star arrives at 1.25 + 1.2 + 0.3 = 2.75 s, the second at 2.4 s. At 2.7 s two have
    // been collected, and the chest must not count as charged yet.
    EXPECT_EQ(SoundCount("collect"), c.charges ? 2 : 0);
    EXPECT_FALSE(w->IsChestCharged());
    RunUntil(2.77);
    EXPECT_EQ(SoundCount("collect"), c.charges ? 3 : 0);
    EXPECT_EQ(w->IsChestCharged(), c.charges);
    // The chest says what it does: three stars fill it, a video opens it.
    if (c.hasChest) {
      EXPECT_TRUE(w->chestTx->gameObject().activeInHierarchy());
      // Opened is asked first, because the opened row has three stars and still does not charge.
      const char* says = c.isOpened  ? "Chest opened"
                         : c.charges ? "Watch a video: free booster"
                                     : "Three stars fill the chest";
      EXPECT_EQ(w->chestTx->text, says);
      EXPECT_FALSE(w->chestRewardImg->gameObject().activeSelf());
    } else {
      EXPECT_FALSE(w->chestTx->gameObject().activeInHierarchy());
    }
    RunUntil(3.2);
    if (c.charges) {
      EXPECT_EQ(w->chest->color.r, 1.f);
      EXPECT_EQ(w->gameObject().FindDeep(game::WinPanel::kFlyingStarName), nullptr)
          << "the copies that flew into the chest are gone";
    }
    // The earned stars stay where they landed, charged chest or not.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(w->starArr[k]->activeInHierarchy(), k < c.stars) << k;
      if (k < c.stars) {
        EXPECT_EQ(w->starArr[k]->localScale.x, 1.f) << k;
        // Copies make the flight, so the earned star itself must not end at the chest's mouth.
        EXPECT_NE(w->starArr[k]->localPosition.xy(), game::WinPanel::kChestMouth) << k;
      }
    }
    // A chest that is not charged does nothing when pressed.
    const size_t events = Events().size();
    // At level 4 no chest is shown, so finding no button to press is accepted there.
    ASSERT_TRUE(Call("ChestBtnClick") || !c.hasChest);
    if (!c.charges) {
      EXPECT_EQ(Events().size(), events);
    }
  }
}

TEST(WinPanelChest, TheBoosterKindsGrowAtTheHintAndShuffleUnlockLevels) {
  // Levels on both sides of each step: 7 and 8 for the second kind, 10 and 11 for the third.
  const struct { int lv, kinds; } cases[] = {{5, 1}, {7, 1}, {8, 2}, {10, 2}, {11, 3}, {2888, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(game::WinPanel::ChestRewardTypeCnt(c.lv), c.kinds) << "level " << c.lv;
}

TEST_F(ResultPanelsTest, AVideoOpensTheChestForABoosterOfTheUnlockedKinds) {
  struct Case {
    int lv;
    std::set<int> kinds;
  };
  // The first level of each new kind: the hint's and the shuffle's unlock levels.
  const Case cases[] = {{7, {0}}, {8, {0, 1}}, {11, {0, 1, 2}}};
  for (const Case& c : cases) {
    // Gathers the kinds given over twelve seeds; the comparison at the end fails both for a locked
    // kind and for an unlocked one that never came up.
    std::set<int> seen;
    for (int attempt = 0; attempt < 12; ++attempt) {
      SCOPED_TRACE("level " + std::to_string(c.lv));
      Build(1080, 1920);
      // Must follow Build, which seeds the generator with a fixed number; otherwise the twelve
      // attempts would start from the same random state.
      engine::Random::Seed(1000 + attempt);
      for (int lv = 1; lv <= kLevels; ++lv)
        gd->levelData->tileData[lv] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
      ads = engine::LocalAdService::Of(*app);
      ASSERT_TRUE(WaitForVideo());
      WinWith(c.lv, 3);
      // A copy taken before the reward, so the later check can tell that the stock of the given
      // kind grew by exactly one.
      const auto stock = gd->gameSaveData->propRecDic;
      // The press already counts here: three earned stars are enough, although IsChestCharged
      // turns true only when the last one arrives.
      ASSERT_TRUE(Call("ChestBtnClick"));  // before the stars have arrived
      EXPECT_EQ(EventCount("chest"), 1);
      EXPECT_TRUE(gp->loadingIcon->activeSelf());
      ASSERT_TRUE(Call("AdCloseBtnClick"));
      Step();
      const int type = Win()->getChestRewardPropType;
      seen.insert(type);
      EXPECT_TRUE(c.kinds.contains(type)) << type;
      EXPECT_EQ(gd->gameSaveData->propRecDic[type], stock.at(type) + 1);
      EXPECT_TRUE(gd->gameSaveData->openChestRecDic[c.lv]);
      EXPECT_TRUE(gd->gameSaveData->showPropAdRecDic[type]);
      EXPECT_TRUE(Win()->IsChestOpen());
      EXPECT_FALSE(gp->loadingIcon->activeSelf());
      EXPECT_TRUE(IsLifted(type));
      // Beside the chest: what it gave, with the booster's picture.
      const char* names[3] = {"Undo", "Hint", "Shuffle"};
      EXPECT_EQ(Win()->chestTx->text, std::string("+1 ") + names[type]);
      EXPECT_TRUE(Win()->chestRewardImg->gameObject().activeInHierarchy());
      EXPECT_EQ(Win()->chestRewardImg->sprite, game::Res::instance->boosterSpArr[type]);
      // The stars still on their way leave the opened chest alone.
      RunUntil(3.5);
      // By 3.5 s the last star would have arrived, at 2.75 s, and charged a chest that was still
      // closed.
      EXPECT_FALSE(Win()->IsChestCharged());
      // Opened: a second press asks for nothing; hiding the panel drops the button.
      ASSERT_TRUE(Call("ChestBtnClick"));
      EXPECT_EQ(EventCount("chest"), 1);
      gp->BringUpPanel();
      RunFor(0.5);
      EXPECT_FALSE(IsLifted(type));
    }
    EXPECT_EQ(seen, c.kinds);
  }
}

TEST_F(ResultPanelsTest, WithoutAVideoTheChestSaysSoStaysClosedAndCanBeUsedAgain) {
  SetOnline(false);
  WinWith(5, 3);
  ASSERT_TRUE(Call("ChestBtnClick"));
  EXPECT_EQ(EventCount("chest"), 1);
  // Checked without a frame in between: the refused request must not leave the loading icon up.
  EXPECT_FALSE(gp->loadingIcon->activeSelf());
  RunFor(0.1);
  EXPECT_EQ(gui->CurrentNotice(), "No video right now, try again in a moment");
  EXPECT_FALSE(Win()->IsChestOpen());
  EXPECT_FALSE(gd->gameSaveData->openChestRecDic.contains(5));
  ASSERT_TRUE(Call("ChestBtnClick"));
  // The second press sends its own event, which shows the first refusal did not use the chest up.
  EXPECT_EQ(EventCount("chest"), 2);
}

TEST_F(ResultPanelsTest, OnePromotionShowsByLevelAndItsFlagsAndOpensItsStorePage) {
  struct Case {
    int lv;
    bool linkUsed, tileUsed;
    const char* shown;  // "link", "tile" or ""
  };
  // Level 60 appears twice: the link promotion comes first while unused, and the tile one takes
  // its place once the link flag is set. At 61 both flags are set and nothing shows.
  const Case cases[] = {{20, false, false, ""},     {30, false, false, "link"},
                        {50, false, false, ""},     {60, true, false, "tile"},
                        {60, false, false, "link"}, {100, false, false, ""},
                        {61, true, true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.lv));
    FreshWorld();
    gd->gameSaveData->isClickLinkPromo = c.linkUsed;
    gd->gameSaveData->isClickTilePromo = c.tileUsed;
    WinWith(c.lv, 1);
    const std::string shown = c.shown;
    EXPECT_EQ(Win()->linkPromotion->activeSelf(), shown == "link");
    EXPECT_EQ(Win()->tilePromotion->activeSelf(), shown == "tile");
    if (shown.empty()) continue;
    // Both promotion buttons share one handler; this argument picks the button, 1 for link and 2
    // for tile.
    const int index = shown == "link" ? 1 : 2;
    ASSERT_TRUE(Call("PromotionBtnClick", index));
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], index == 1 ? Win()->linkStoreURL : Win()->tileStoreURL);
    EXPECT_EQ(EventCount(index == 1 ? "LinkClickAndroid" : "TileClickAndroid"), 1);
    EXPECT_TRUE(index == 1 ? gd->gameSaveData->isClickLinkPromo
                           : gd->gameSaveData->isClickTilePromo);
  }
  // The shipped settings name both store pages, and nothing else opens them.
  EXPECT_TRUE(engine::AddressOpener::IsOpenable(Win()->linkStoreURL));
  EXPECT_TRUE(engine::AddressOpener::IsOpenable(Win()->tileStoreURL));
  // Index 3 belongs to neither promotion. The last row built a new world and pressed nothing, so
  // the list of opened pages must still be empty.
  Win()->PromotionBtnClick(3);
  EXPECT_EQ(Opened().size(), 0u);
}

}  // namespace
}  // namespace gametest
