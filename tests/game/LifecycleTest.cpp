// One attempt at a level around the play: the win records and follow-up, the
// loss panels, the second chance, restart, next level, pause and help.
#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "PlayFixture.h"
#include "app/StorageSetup.h"
#include "app/art/Art.h"
#include "engine/render/DrawList.h"
#include "engine/render/Pictures.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/Cript.h"
#include "game/HowToPlayPanel.h"
#include "game/RequestReviewModule.h"

namespace gametest {
namespace {

using game::GameState;
using PanelType = game::GamePlay::PanelType;

// Plays whole attempts at a level in the scene that PlayFixture supplies and checks what each
// leaves behind: save counters, the panel on show, the game state, journal events and where tiles
// end up. A typical test wins or loses a level, lets game time pass with RunFor or StepUntil,
// presses controls through Call, then reads the shared game data gd and the controller gp. Many
// waits are chosen to fall just before and just after a delayed change, so the lengths matter.
// Tests that loop over a table of prepared saves call FreshWorld for each row, which keeps
// counters and events from adding up across rows.
class LifecycleTest : public PlayFixture {
 protected:
  static constexpr int kLevels = 120;  // the final level L is kLevels - 2
  // Set in the constructor because GoogleTest calls SetUp after construction, so set-up code that
  // reads the count finds 120.
  LifecycleTest() { levelCount = kLevels; }
};

// Score 300 against these three-star scores: no star, or all three.
constexpr int kNoStar = 100000;
constexpr int kThreeStars = 150;

// One row of the win table. An empty storedBefore means the level has no star entry yet;
// threeScore decides the stars this win earns; storedAfter and the two flags are the expected
// outcome.
struct WinCase {
  const char* name;
  int lv;
  int lastLvBefore;
  std::optional<int> storedBefore;
  int threeScore;
  int storedAfter;
  bool isCellUpdate;
  bool isFirstCompletion;
};

TEST_F(LifecycleTest, WinRecordsTheResult) {
  // The stored count becomes the larger of the old one and the stars just earned: 3 against 0
  // stays 3, 1 against 3 becomes 3. A level without an entry gets one even for 0 stars, and that
  // row alone is a first completion. The map cells need an update when an entry is new or its
  // count rises.
  const WinCase cases[] = {
      {"replay of 5 with lastLv 30", 5, 30, 2, kNoStar, 2, false, false},
      {"first completion without a star", 7, 7, std::nullopt, kNoStar, 0, true, true},
      {"worse replay keeps the better count", 9, 12, 3, kNoStar, 3, false, false},
      {"better replay raises the count", 9, 12, 1, kThreeStars, 3, true, false},
  };
  for (const WinCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    game::GameSaveData& save = *gd->gameSaveData;
    save.lastLv = c.lastLvBefore;
    if (c.storedBefore) save.lvStarNumDic[c.lv] = *c.storedBefore;
    const int versionBefore = save.dataVersion;
    WinLevel(c.lv, c.threeScore);
    // The last level follows the level just won, downwards too: replaying 5 with lastLv 30 leaves
    // 6.
    EXPECT_EQ(save.lastLv, c.lv + 1);
    ASSERT_TRUE(save.lvStarNumDic.count(c.lv));
    EXPECT_EQ(save.lvStarNumDic[c.lv], c.storedAfter);
    EXPECT_EQ(gd->needUpdateLvCells, c.isCellUpdate);
    // Just growth is checked, not a step of one, so a win may save more than once.
    EXPECT_GT(save.dataVersion, versionBefore) << "a win saves the record";
    EXPECT_EQ(EventCount("level_complete"), c.isFirstCompletion ? 1 : 0);
    EXPECT_EQ(EventCount("level_achieved"), c.isFirstCompletion ? 1 : 0);
  }
}

TEST_F(LifecycleTest, FirstCompletionIsStoredWithTheNewLastLevel) {
  std::string error;
  // The key must be in place before the win, because the win writes the record that is decrypted
  // below.
  ASSERT_TRUE(app::InstallCipherKey(&error)) << error;
  gd->gameSaveData->lastLv = 7;
  WinLevel(7, kNoStar);
  std::string stored = game::Crypt::Decrypt(app->prefs().GetString("sav"));
  // Zero bytes after the JSON text are cut off before parsing. If the string held nothing but
  // zeros, find_last_not_of would give npos, and npos + 1 wraps to 0, so erase would empty it.
  stored.erase(stored.find_last_not_of('\0') + 1);
  const game::GameSaveData record = game::GameSaveData::FromJson(stored);
  // Cleared before the checks, since a failed ASSERT leaves the function at once and would
  // otherwise leave the key installed.
  game::Crypt::ClearKey();
  EXPECT_EQ(record.lastLv, 8);
  ASSERT_TRUE(record.lvStarNumDic.count(7)) << "the entry that opens level 8 on the map";
  EXPECT_EQ(record.lvStarNumDic.at(7), 0);
}

TEST_F(LifecycleTest, WinPanelComesDownAfterAPauseAndTheWinIsCounted) {
  InstallKeyForSaves();
  gd->gameSaveData->continueWinCnt = 2;
  gd->gameSaveData->continueFailedCnt = 4;
  WinLevel(3, kThreeStars);
  // The two waits bracket the delay: no panel and no counted win at 0.75 s, both there at 0.85 s.
  // The total therefore goes up with the panel, not at the moment of winning.
  RunFor(0.75);
  EXPECT_FALSE(Panel().has_value());
  EXPECT_EQ(gd->totalWinCnt, 0);
  RunFor(0.1);
  EXPECT_EQ(Panel(), PanelType::win);
  EXPECT_TRUE(gp->winPanel->activeSelf());
  EXPECT_EQ(gd->totalWinCnt, 1);
  // The streaks that choose the next deal's kinds are stored as they change.
  const game::GameSaveData stored = StoredRecord();
  // One win turns the stored streaks from 2 wins and 4 failures into 3 and 0. The stored record is
  // compared as well as the one in memory, so a streak changed but not saved would fail here.
  EXPECT_EQ(stored.continueWinCnt, 3);
  EXPECT_EQ(stored.continueFailedCnt, 0);
  EXPECT_EQ(gd->gameSaveData->continueWinCnt, 3);
  EXPECT_EQ(gd->gameSaveData->continueFailedCnt, 0);
  EXPECT_EQ(gd->gameState, GameState::Win);
}

TEST_F(LifecycleTest, ReviewSharePanelAndMilestoneEventsByLevel) {
  struct Case {
    int lv;
    bool isReview, isShare;
    bool isMilestone;  // sends "level" followed by its number
  };
  // Of these levels, 8, 20 and 45 ask for a review, 50 and 100 show the share panel, and 100 alone
  // sends a milestone event. Level 50 shows that sharing and the milestone are separate
  // conditions.
  const Case cases[] = {
      {8, true, false, false},   {9, false, false, false}, {20, true, false, false},
      {25, false, false, false}, {45, true, false, false}, {50, false, true, false},
      {75, false, false, false}, {100, false, true, true}, {60, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lv);
    FreshWorld();
    ASSERT_NE(gp->sharePanel, nullptr);
    auto* review = gd->requestReviewModule;
    ASSERT_NE(review, nullptr);
    // The second round wins the same level in the same world, so the request and event counts must
    // reach 2. A once-per-level guard in the game would stop them at 1.
    for (int round = 1; round <= 2; ++round) {
      WinLevel(c.lv, kThreeStars);
      RunFor(0.9);
      EXPECT_EQ(review->requestCnt, c.isReview ? round : 0) << "every win of the level asks again";
      EXPECT_EQ(gp->sharePanel->activeSelf(), c.isShare);
      EXPECT_EQ(EventCount("level" + std::to_string(c.lv)), c.isMilestone ? round : 0);
      // Puts the win panel away and gives it time to go before the next round starts.
      gp->BringUpPanel();
      RunFor(0.5);
    }
  }
}

TEST_F(LifecycleTest, LevelThreeHundredSendsItsEvent) {
  // The fixture is told of 120 levels, so the ones up to 300 get a three-tile layout here before
  // level 300 is played.
  for (int lv = 121; lv <= 300; ++lv)
    gd->levelData->tileData[lv] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
  WinLevel(300, kThreeStars);
  RunFor(0.9);
  EXPECT_EQ(EventCount("level300"), 1);
}

TEST_F(LifecycleTest, LossTintsTheFrameThenOffersTheSecondChanceOnce) {
  LoseLevel();
  // Three stages are told apart: tiles still white at 0.45 s, grey at 0.85 s with no panel yet,
  // and the panel down at 1.05 s.
  RunFor(0.45);
  EXPECT_EQ(gp->collectTileList.front()->tileSp->color, engine::Color::White());
  RunFor(0.4);
  for (auto& r : gp->collectTileList)
    EXPECT_EQ(r->tileSp->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(Panel().has_value());
  RunFor(0.2);
  EXPECT_EQ(Panel(), PanelType::second);
  EXPECT_TRUE(gp->isUsedSecondChangce);
  EXPECT_EQ(gd->gameState, GameState::Lose);

  // Taken: play goes on, and the next loss of the attempt has no second chance.
  ASSERT_TRUE(WaitForVideo());
  ASSERT_TRUE(Call("WatchAdSecondChangeBtnClick"));
  // Gives the requested video a frame to open before it is closed.
  Step();
  ads->CloseVideo();
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::Playing; }, 3.0));
  RunFor(2.0);
  ASSERT_EQ(gd->gameState, GameState::Playing);
  ASSERT_EQ(gp->collectTileList.size(), 4u);
  // Three of the seven tiles went back to the board, leaving 4. Kinds 8, 9 and 10 are new to the
  // frame, so no triple clears and 4 + 3 fills it again.
  auto more = Row({8, 9, 10}, 9);
  for (auto* t : more) gp->PickUpTileWork(t);
  ASSERT_EQ(gd->gameState, GameState::Lose);
  RunFor(1.05);
  EXPECT_EQ(Panel(), PanelType::lose);
}

// A second chance needs a video, so without a network the loss skips that offer. The flag stays
// unset, as no chance was used up.
TEST_F(LifecycleTest, OfflineLossGoesStraightToTheLevelFailedPanel) {
  SetOnline(false);
  LoseLevel();
  RunFor(1.05);
  EXPECT_EQ(Panel(), PanelType::lose);
  EXPECT_FALSE(gp->isUsedSecondChangce);
}

// Giving up swaps one panel for another, so the check waits 0.7 s: the level failed panel must be
// down, the earlier one hidden, and the restart control within reach.
TEST_F(LifecycleTest, GivingUpLeadsToTheLevelFailedPanel) {
  LoseLevel();
  RunFor(1.05);
  ASSERT_EQ(Panel(), PanelType::second);
  ASSERT_TRUE(Call("GiveUpBtnClick"));
  RunFor(0.7);
  EXPECT_EQ(Panel(), PanelType::lose);
  EXPECT_FALSE(gp->outOfBoxPanel->activeSelf());
  EXPECT_TRUE(Call("RestartBtnClick"));
}

TEST_F(LifecycleTest, SecondChanceSendsThreeTilesBackAndShufflesWithoutStock) {
  // Board tiles above the frame's tiles, so that the shuffle has kinds to deal.
  auto board = Row({11, 11, 11, 12, 12, 12}, 2);
  (void)board;
  LoseLevel();
  // A copy, so that the comparison at the end notices if the tiles sent back or the shuffle were
  // charged to the player's stock.
  const auto stockBefore = gd->gameSaveData->propRecDic;
  // Counted after the loss, when the picked tiles have left the board's dictionary. The second
  // chance must move exactly three over: the frame goes from 7 to 4 and the board grows by 3.
  const size_t boardBefore = gp->gameTileDic.size();
  ASSERT_TRUE(WaitForVideo());
  ASSERT_EQ(Panel(), PanelType::second);
  ASSERT_TRUE(Call("WatchAdSecondChangeBtnClick"));
  // The indicator covers the time from the press to the reward, so it is checked here and again
  // once the video has closed.
  EXPECT_TRUE(gp->loadingIcon->activeSelf());
  Step();
  ASSERT_TRUE(ads->isShowing());
  RunFor(0.5);
  ads->CloseVideo();  // closed early: the reward still comes
  Step(2);
  EXPECT_FALSE(gp->loadingIcon->activeSelf());
  EXPECT_FALSE(Panel().has_value());
  RunFor(0.55);
  for (auto& r : gp->collectTileList) EXPECT_EQ(r->tileSp->color, engine::Color::White());
  // The shuffle shows itself through the state: prepare while it runs, then Playing. Waiting for
  // Playing alone could not tell whether it ever began.
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::prepare; }, 1.5))
      << "the shuffle runs";
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::Playing; }, 3.0));
  RunFor(1.5);
  EXPECT_EQ(gp->collectTileList.size(), 4u);
  EXPECT_EQ(gp->gameTileDic.size(), boardBefore + 3);
  EXPECT_EQ(gd->gameSaveData->propRecDic, stockBefore);
  EXPECT_FALSE(gp->isUsingUndoProp);
  // Every tile is back at its board place and can be picked.
  for (auto& [key, ref] : gp->gameTileDic) {
    const engine::Vec3 want = game::GamePlay::GetTilePosition(
        ref->column, ref->row, game::Helper::GetLayerType(ref->layer));
    EXPECT_NEAR((ref->gameObject().localPosition - want).Length(), 0.f, 1e-3f) << key;
  }
  // Layer 0, column 0, row 2: the first tile of the row laid at the start. Tapping it shows that
  // the shuffled board takes input again, not just that it looks right.
  game::GameTile* free = gp->RetriveTile(0, 0, 2);
  ASSERT_NE(free, nullptr);
  Tap(free);
  EXPECT_TRUE(InFrame(free));
}

// The second chance's shuffle, and a second shuffle pressed while its tiles
// are still in flight: every tile lands on its own place, in the window, grey
// exactly when something covers it.
TEST_F(LifecycleTest, AfterTheSecondChanceEveryTileLandsInPlaceWithTheTintOfItsCover) {
  Row({11, 11, 11, 12, 12, 12}, 2);
  Put(1, 1, 2, 13);  // over the row
  Put(1, 4, 2, 13);
  Put(1, 2, 3, 13);
  // The upper tiles were laid after the row, so the cover count of each layer 0 tile is worked out
  // anew from the tiles above it. The tint check at the end reads that count. Layer 1 is left out
  // because this board has nothing above it.
  for (auto& [key, ref] : gp->gameTileDic)
    if (ref->layer == 0) ref->PileCnt(static_cast<int>(gp->GetPileTiles(ref.get(), true).size()));
  LoseLevel();
  ASSERT_TRUE(WaitForVideo());
  ASSERT_TRUE(Call("WatchAdSecondChangeBtnClick"));
  Step();
  RunFor(0.5);
  ads->CloseVideo();
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::prepare; }, 2.0));
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::Playing; }, 1.0));
  // Play is back while the board is still on its way: a shuffle now.
  RunFor(0.3);
  // Starts from tiles in mid-flight. If the shuffle took their momentary positions for their
  // homes, the position check below would find them off their places.
  ASSERT_TRUE(gp->UseShuffleProp());
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::Playing; }, 3.0));
  RunFor(1.5);
  int covered = 0;
  for (auto& [key, ref] : gp->gameTileDic) {
    const engine::Vec3 want = game::GamePlay::GetTilePosition(
        ref->column, ref->row, game::Helper::GetLayerType(ref->layer));
    EXPECT_NEAR((ref->gameObject().localPosition - want).Length(), 0.f, 1e-3f) << key;
    const engine::Color tint =
        ref->PileCnt() != 0 ? game::GameTile::kCoveredTint : engine::Color::White();
    EXPECT_EQ(ref->tileSp->color, tint) << key << " covered by " << ref->PileCnt();
    covered += ref->PileCnt() != 0;
    const engine::Vec2 at = ScreenOf(ref.get());
    EXPECT_TRUE(at.x > 0 && at.x < app->screen().width && at.y > 0 && at.y < app->screen().height)
        << key << " lies outside the window";
  }
  // Guards the tint check: with no covered tile left, the loop would only have compared white with
  // white.
  EXPECT_GT(covered, 0);
}

TEST_F(LifecycleTest, VideoCardLiesAboveTheLoadingIndicatorAndTakesTheClose) {
  LoseLevel();
  ASSERT_TRUE(WaitForVideo());
  ASSERT_TRUE(Call("WatchAdSecondChangeBtnClick"));
  Step();
  ASSERT_TRUE(gp->loadingIcon->activeSelf());
  engine::GameObject* card = ads->card();
  ASSERT_NE(card, nullptr);
  engine::GameObject* close = card->Find("CloseBtn");
  ASSERT_NE(close, nullptr);
  engine::UpdateLayout(app->scene(), app->screen(), app->camera());  // as a drawn frame does
  engine::DrawList list;
  list.Build(app->scene(), app->screen(), app->camera());
  // Looks for the button's hit area, not its picture, since it is the hit area that takes a press.
  const auto it =
      std::find_if(list.items.begin(), list.items.end(), [close](const engine::DrawItem& d) {
        return d.object == close && d.kind == engine::DrawItem::Kind::HitArea;
      });
  ASSERT_NE(it, list.items.end());
  // The rectangle is in the button's own space, so its centre goes through the item's world
  // transform first and the list's screen transform second.
  const engine::Vec2 centre{it->rect.x + it->rect.width / 2, it->rect.y + it->rect.height / 2};
  const engine::Vec2 at = list.worldToScreen.Apply(it->world.Apply(centre));
  EXPECT_TRUE(at.x > 0 && at.x < app->screen().width && at.y > 0 && at.y < app->screen().height)
      << "the close is on the screen: " << at.x << ", " << at.y;
  // The loading indicator is still active at this moment. Were it drawn over the card, the hit
  // test could return it in place of the close button.
  const engine::DrawItem* hit = list.HitTest(at);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->object, close) << "the press on the video's close reaches it";
}

TEST_F(LifecycleTest, SecondChanceWithoutAVideoOnlyBlinksTheIndicator) {
  LoseLevel();
  RunFor(1.05);
  ASSERT_EQ(Panel(), PanelType::second);
  // Within the first 3 s no video is loaded yet.
  ASSERT_FALSE(gd->applovinManager->IsRewardedReady());
  // With no video ready the press must change nothing that lasts: no indicator left on, no video,
  // and the same panel, so that the player can try again.
  ASSERT_TRUE(Call("WatchAdSecondChangeBtnClick"));
  EXPECT_FALSE(gp->loadingIcon->activeSelf());
  EXPECT_EQ(Panel(), PanelType::second);
  EXPECT_FALSE(ads->isShowing());
  // The control works again once a video is there.
  ASSERT_TRUE(WaitForVideo());
  ASSERT_TRUE(Call("WatchAdSecondChangeBtnClick"));
  Step();
  EXPECT_TRUE(ads->isShowing());
}

TEST_F(LifecycleTest, VideoThatFailsToShowTakesTheIndicatorDownAndGivesNothing) {
  // Chosen before the video loads: loading still succeeds, and the failure comes when the video is
  // to be shown. That is why the indicator first goes up and then has to be taken down.
  ads->SetMode(engine::LocalAdService::Mode::FailShow);
  LoseLevel();
  ASSERT_TRUE(WaitForVideo());
  ASSERT_TRUE(Call("WatchAdSecondChangeBtnClick"));
  EXPECT_TRUE(gp->loadingIcon->activeSelf());
  Step(3);
  EXPECT_FALSE(gp->loadingIcon->activeSelf());
  RunFor(2.0);
  EXPECT_EQ(Panel(), PanelType::second);
  // All seven tiles are still in the frame, which shows that no reward was given.
  EXPECT_EQ(gp->collectTileList.size(), 7u);
  EXPECT_EQ(gd->gameState, GameState::Lose);
}

TEST_F(LifecycleTest, StreakCountersStopAtTheirMaximum) {
  // One more than this does not fit in the int counters, and signed overflow is undefined in C++,
  // so a counter at the top has to stay where it is.
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  gd->gameSaveData->continueWinCnt = kMax;
  gd->totalWinCnt = kMax;
  WinLevel(6, 825);
  RunFor(1.0);  // the win panel comes down and the win is counted
  ASSERT_EQ(Panel(), PanelType::win);
  EXPECT_EQ(gd->gameSaveData->continueWinCnt, kMax);
  EXPECT_EQ(gd->totalWinCnt, kMax);
  ASSERT_TRUE(Call("NextLevelBtnClick"));
  // Lets the move to the next level finish, because a restart during a screen move is ignored and
  // would leave the failure counter untested.
  RunFor(2.0);
  gd->gameSaveData->continueFailedCnt = kMax;
  Play();
  // A tile in the frame makes the restart count as a failure; with an empty frame the counter
  // would not be touched at all.
  FillFrame({4});
  gp->PauseBtnClick();
  ASSERT_TRUE(Call("RestartBtnClick"));
  EXPECT_EQ(gd->gameSaveData->continueFailedCnt, kMax);
}

TEST_F(LifecycleTest, RestartCountsAGivenUpAttemptOnly) {
  struct Case {
    const char* name;
    int frameTiles;
    int winBefore, failBefore, winAfter, failAfter;
  };
  // Giving up with tiles in the frame takes one from the win run and adds one failure: 3 and 1
  // become 2 and 2. The win run does not drop below 0. With an empty frame nothing has been
  // played, so both stay.
  const Case cases[] = {
      {"tiles in the frame", 2, 3, 1, 2, 2},
      {"tiles in the frame, no win run", 1, 0, 0, 0, 1},
      {"empty frame", 0, 3, 1, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    gd->currentLv = 6;
    gd->gameSaveData->continueWinCnt = c.winBefore;
    gd->gameSaveData->continueFailedCnt = c.failBefore;
    Play();
    Row({1, 2, 3}, 3);
    // Each pass picks a single tile of a new kind, 4 then 5, so no triple can clear and empty the
    // frame before the restart.
    for (int i = 0; i < c.frameTiles; ++i) FillFrame({4 + i});
    gp->PauseBtnClick();
    ASSERT_EQ(Panel(), PanelType::pause);
    ASSERT_TRUE(Call("RestartBtnClick"));
    EXPECT_EQ(gd->gameSaveData->continueWinCnt, c.winAfter);
    EXPECT_EQ(gd->gameSaveData->continueFailedCnt, c.failAfter);
    EXPECT_TRUE(gp->collectTileList.empty());
    EXPECT_TRUE(gp->collectTilePickOrderList.empty());
    EXPECT_EQ(EventCount("level_fail"), 0);
    // The old board lifts away and the level is dealt again.
    RunFor(0.45);
    EXPECT_EQ(gp->gameTileDic.size(), 3u);
    EXPECT_EQ(gp->tileCollect->childCount(), 0);
    ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::Playing; }, 3.0));
    EXPECT_FALSE(gp->isUsedSecondChangce);
    EXPECT_TRUE(gp->gamePlayScene->activeSelf());
  }
}

TEST_F(LifecycleTest, SeventhFailureInARowSendsTheLevelFailEvent) {
  gd->currentLv = 4;
  // Starting from 5, the three restarts bring the run to 6, 7 and 8.
  gd->gameSaveData->continueFailedCnt = 5;
  for (int attempt = 6; attempt <= 8; ++attempt) {
    SCOPED_TRACE(attempt);
    Play();
    FillFrame({2});
    gp->RestartCurrentLevel();
    EXPECT_EQ(gd->gameSaveData->continueFailedCnt, attempt);
    // The seventh failure sends the first event and each later one sends another: 6 gives 0, 7
    // gives 1, 8 gives 2.
    EXPECT_EQ(EventCount("level_fail"), std::max(0, attempt - 6));
    // Waits out the screen move, as the next restart would be ignored during it.
    RunFor(2.05);
  }
  for (const auto& e : app->eventJournal().events()) {
    if (e.name == "level_fail") {
      EXPECT_EQ(e.service, engine::kServiceEngine);
      EXPECT_EQ(e.params.at("level"), "4");
    }
  }
}

TEST_F(LifecycleTest, RestartDuringAScreenMoveIsIgnored) {
  gd->currentLv = 6;
  Play();
  FillFrame({2});
  gp->RestartCurrentLevel();
  EXPECT_TRUE(gp->isSceneTransition);
  // About half of the screen move has passed here, so the second restart comes in the middle of
  // it. It must neither count a failure nor empty the frame, which holds just the tile of kind 3.
  RunFor(1.0);
  FillFrame({3});
  gp->RestartCurrentLevel();
  EXPECT_EQ(gd->gameSaveData->continueFailedCnt, 1);
  EXPECT_EQ(gp->collectTileList.size(), 1u) << "the ignored restart leaves the frame alone";
  RunFor(1.05);
  EXPECT_FALSE(gp->isSceneTransition);
}

TEST_F(LifecycleTest, NextLevelAdvancesAndWrapsFromTheFinalLevelToFifty) {
  const int finalLv = kLevels - 2;
  // An ordinary step, the step onto the final level, and the wrap: 7 to 8, 117 to 118, 118 to 50.
  const std::pair<int, int> cases[] = {{7, 8}, {finalLv - 1, finalLv}, {finalLv, 50}};
  for (auto [from, to] : cases) {
    SCOPED_TRACE(from);
    FreshWorld();
    gd->gameSaveData->showNewSkinRecDic[50] = true;  // no skin announcement before play
    WinLevel(from, kThreeStars);
    RunFor(0.9);
    ASSERT_EQ(Panel(), PanelType::win);
    ASSERT_TRUE(Call("NextLevelBtnClick"));
    EXPECT_EQ(gd->currentLv, to);
    EXPECT_FALSE(Panel().has_value());
    EXPECT_EQ(gp->propImageArr[1]->tag, to >= 8 ? "Unlock" : "Lock");
    ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::Playing; }, 3.0));
    EXPECT_EQ(gp->gameTileDic.size(), 3u);
    EXPECT_EQ(gd->gameSaveData->continueFailedCnt, 0) << "a won level is no failure";
  }
}

TEST_F(LifecycleTest, ADoubleClickOnAPanelsControlActsOnce) {
  struct Case {
    const char* handler;
    bool isWin;  // from the win panel, else from the pause panel
    int lvAfter;
    int failuresCounted;
    const char* screenAfter;
  };
  // A second action would show in the numbers: Next would reach level 5 instead of 4, and Restart
  // would count two failures. Home counts none, although a tile lies in the frame.
  const Case cases[] = {
      {"NextLevelBtnClick", true, 4, 0, "play"},
      {"RestartBtnClick", false, 6, 1, "play"},
      {"HomeBtnClick", false, 6, 0, "start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    FreshWorld();
    if (c.isWin) {
      WinLevel(3, kThreeStars);
      RunFor(1.3);  // the win panel has come down
      ASSERT_EQ(Panel(), PanelType::win);
    } else {
      gd->currentLv = 6;
      Play();
      FillFrame({4});
      ASSERT_TRUE(Call("PauseBtnClick"));
      RunFor(0.5);
    }
    // Both baselines are taken with the panel already down, so its own arrival is not counted and
    // the single sound expected below belongs to its leaving.
    const int shows = SoundCount("show");
    const int failed = gd->gameSaveData->continueFailedCnt;
    ClickButton(c.handler, 2);
    RunFor(0.5);
    EXPECT_EQ(SoundCount("show"), shows + 1) << "the panel goes up once";
    EXPECT_EQ(gd->currentLv, c.lvAfter);
    EXPECT_EQ(gd->gameSaveData->continueFailedCnt, failed + c.failuresCounted);
    RunFor(1.5);
    EXPECT_STREQ(gp->CurrentScreenName(), c.screenAfter);
    if (std::string(c.screenAfter) == "play") {
      ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::Playing; }, 3.0));
      EXPECT_EQ(gp->gameTileDic.size(), 3u);
    }
    // Checked once more after the move has ended, to catch a second click that was held back and
    // acted late.
    ASSERT_TRUE(StepUntil([&] { return !gp->isSceneTransition; }, 2.0));
    // Whatever comes next is one press away again.
    EXPECT_EQ(SoundCount("show"), shows + 1);
  }
}

TEST_F(LifecycleTest, TheSharePanelOverTheWinPanelIsAnsweredBeforeNext) {
  gd->gameSaveData->showNewSkinRecDic[50] = true;  // no skin announcement before play
  WinLevel(50, kThreeStars);
  RunFor(1.3);
  ASSERT_EQ(Panel(), PanelType::win);
  ASSERT_EQ(gp->OverlayNames(), (std::vector<std::string>{"sharePanel"}));
  engine::Button* next = engine::FindButtonByHandler(app->scene(), "NextLevelBtnClick");
  ASSERT_NE(next, nullptr);
  const engine::Vec2 nextAt = *engine::ButtonScreenCentre(*app, *next);
  engine::GameObject* hit = engine::WidgetAt(*app, nextAt);
  // The widget hit may be a child deep inside the panel, so the loop climbs the parents until it
  // meets the share panel. If it is no ancestor, hit ends as null and the check fails.
  for (; hit && hit != gp->sharePanel; hit = hit->parent()) {
  }
  EXPECT_EQ(hit, gp->sharePanel) << "the share panel takes the press meant for Next";
  // The press lands on the share panel, so the level and the win panel stay as they were. Once the
  // share panel is answered, a double click on the same control moves on by a single level, to 51.
  ClickButton("NextLevelBtnClick");
  RunFor(0.5);
  EXPECT_EQ(gd->currentLv, 50);
  EXPECT_EQ(Panel(), PanelType::win);
  ASSERT_TRUE(Call("NoBtnClick"));
  RunFor(0.5);
  EXPECT_TRUE(gp->OverlayNames().empty());
  ClickButton("NextLevelBtnClick", 2);
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::Playing; }, 3.0));
  EXPECT_EQ(gd->currentLv, 51);
  EXPECT_TRUE(gp->OverlayNames().empty());
}

TEST_F(LifecycleTest, PauseAndHelpOnlyWhilePlaying) {
  // The state is set directly, so each handler is tried in each state other than Playing without
  // playing up to it. A panel opened from one of these would cut into a deal, a result or another
  // panel.
  for (GameState s : {GameState::prepare, GameState::Win, GameState::Lose, GameState::pause}) {
    SCOPED_TRACE(game::GameStateName(s));
    gd->gameState = s;
    gp->PauseBtnClick();
    gp->HelpBtnClick();
    EXPECT_EQ(gd->gameState, s);
    EXPECT_FALSE(Panel().has_value());
  }
}

TEST_F(LifecycleTest, ResumeReturnsToPlayHalfASecondAfterThePanelGoes) {
  Play();
  ASSERT_TRUE(Call("PauseBtnClick"));
  EXPECT_EQ(gd->gameState, GameState::pause);
  EXPECT_EQ(Panel(), PanelType::pause);
  ASSERT_TRUE(Call("ResumeGame"));
  EXPECT_FALSE(Panel().has_value());
  // The game stays paused at 0.45 s and is back in play by 0.55 s, so taps during the panel's exit
  // do not yet count as play.
  RunFor(0.45);
  EXPECT_EQ(gd->gameState, GameState::pause);
  RunFor(0.1);
  EXPECT_EQ(gd->gameState, GameState::Playing);
}

TEST_F(LifecycleTest, PressingCloseOnTheLastHelpPageClosesOnce) {
  auto* how = gp->howToPlayPanel->GetComponent<game::HowToPlayPanel>();
  ASSERT_NE(how, nullptr);
  ASSERT_NE(how->closeBtn, nullptr);
  Play();
  ASSERT_TRUE(Call("HelpBtnClick"));
  RunFor(0.3);
  // Stops on the last page, not after it, because one more tap there would close the panel before
  // the close button is tried.
  while (how->currentSceneIndex + 1 < static_cast<int>(how->sceneArr.size())) {
    TapAt({540, 300});
    RunFor(0.1);
  }
  int closes = 0;
  auto inner = how->closeAct;
  // Wraps the handler to count calls and still runs the original, which the check for Playing
  // depends on. The original is copied first, since this assignment replaces it.
  how->closeAct = [&closes, inner] {
    ++closes;
    if (inner) inner();
  };
  const int shows = SoundCount("show");
  // On the last page a tap anywhere closes the panel, and so does the close button. This tap is
  // both at once, yet the handler and the sound may run just once.
  TapAt(app->camera().WorldToScreen(how->closeBtn->position().xy(), app->screen()));
  RunFor(0.6);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(SoundCount("show"), shows + 1);
  EXPECT_EQ(gd->gameState, GameState::Playing);
}

TEST_F(LifecycleTest, HelpPagesTurnWithATapAndThePanelClosesBackToPlay) {
  auto* how = gp->howToPlayPanel->GetComponent<game::HowToPlayPanel>();
  ASSERT_NE(how, nullptr);
  const int pages = static_cast<int>(how->sceneArr.size());
  ASSERT_GE(pages, 2);
  Play();
  ASSERT_TRUE(Call("HelpBtnClick"));
  EXPECT_EQ(gd->gameState, GameState::pause);
  EXPECT_EQ(Panel(), PanelType::howtoplay);
  EXPECT_FALSE(how->isSingleDisplay);
  // Taps once per page: each tap but the last turns to the next page, and the one on the last page
  // closes the panel.
  for (int page = 0; page < pages; ++page) {
    EXPECT_EQ(how->currentSceneIndex, page);
    EXPECT_TRUE(how->sceneArr[page]->activeSelf());
    ASSERT_NE(how->pageTx, nullptr);
    EXPECT_EQ(how->pageTx->text, std::to_string(page + 1) + " / " + std::to_string(pages));
    TapAt({540, 300});
    RunFor(0.1);
  }
  EXPECT_TRUE(how->isClose);
  EXPECT_FALSE(Panel().has_value());
  EXPECT_GE(SoundCount("Turn"), pages);
  // With the 0.1 s run after the closing tap, this is 0.35 s and still paused; the next wait makes
  // it 0.5 s, when play must be back.
  RunFor(0.25);
  EXPECT_EQ(gd->gameState, GameState::pause);
  RunFor(0.15);
  EXPECT_EQ(gd->gameState, GameState::Playing);

  // The next showing starts at the first page and ignores taps for 0.2 s.
  RunFor(0.5);
  ASSERT_TRUE(Call("HelpBtnClick"));
  EXPECT_EQ(how->currentSceneIndex, 0);
  TapAt({540, 300});
  EXPECT_EQ(how->currentSceneIndex, 0);
  RunFor(0.2);
  TapAt({540, 300});
  EXPECT_EQ(how->currentSceneIndex, 1);
  ASSERT_TRUE(Call("CloseBtnClick"));
  RunFor(0.45);
  EXPECT_EQ(gd->gameState, GameState::Playing);
}

// The pictures of the help pages after the first are made while the panel
// is open (in a run that draws) and let go of when it closes.
TEST_F(LifecycleTest, TheLaterHelpPagesPicturesAreKeptOnlyWhileThePanelIsOpen) {
  const auto window = engine::Pictures::MakeAhead({});  // as a window's run does
  const std::vector<std::string> later = app::art::LaterHowToPages();
  ASSERT_EQ(later.size(), 3u);
  auto madeCount = [&] {
    return std::count_if(later.begin(), later.end(),
                         [](const std::string& n) { return engine::Pictures::Get(n)->made(); });
  };
  EXPECT_EQ(madeCount(), 0);
  Play();
  ASSERT_TRUE(Call("HelpBtnClick"));
  RunFor(0.1);  // the panel's first frames come first
  EXPECT_EQ(madeCount(), 0);
  RunFor(0.2);
  // The pictures are not tied to game frames, so the loop waits in real time, up to 1000 times 10
  // ms, about 10 s, and leaves as soon as all three are made.
  for (int i = 0; i < 1000 && madeCount() < 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(madeCount(), 3);
  EXPECT_FALSE(engine::Pictures::Get("howto_0")->made());  // made ahead at the start, not here
  ASSERT_TRUE(Call("CloseBtnClick"));
  RunFor(0.6);
  EXPECT_FALSE(gp->howToPlayPanel->activeSelf());
  EXPECT_EQ(madeCount(), 0);
}

TEST_F(LifecycleTest, ClearLvEmptiesBoardAndFrame) {
  Row({1, 2, 3}, 3);
  FillFrame({4, 5});
  gp->ClearLv();
  EXPECT_TRUE(gp->gameTileDic.empty());
  EXPECT_TRUE(gp->collectTileList.empty());
  EXPECT_TRUE(gp->collectTilePickOrderList.empty());
  EXPECT_EQ(gui->GetTileCnt(), 0);
  // The lists are empty at once, but the tile objects leave their containers with the next frame,
  // so the child counts are read after a step.
  Step();
  EXPECT_EQ(gp->tileContainer->childCount(), 0);
  EXPECT_EQ(gp->tileCollect->childCount(), 0);
}

TEST_F(LifecycleTest, RestartDuringAnUndoFlightLeavesTheShuffleUsable) {
  gd->currentLv = 13;
  Play();
  game::GameTile* tile = FillFrame({2}).front();
  // Arrived in the frame: the flight back takes longer than the board's lift.
  ASSERT_TRUE(StepUntil([&] { return tile->isReadyForClear; }, 2.0));
  ASSERT_TRUE(gp->UseUndoProp());
  ASSERT_TRUE(gp->isUsingUndoProp);
  // The restart comes while the tile is flying back. If the undo flag outlived the old board, the
  // final shuffle on the new deal could be refused.
  gp->RestartCurrentLevel();
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::prepare; }, 1.0));
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::Playing; }, 3.0));
  EXPECT_FALSE(gp->isUsingUndoProp);
  EXPECT_TRUE(gp->UseShuffleProp());
}

TEST_F(LifecycleTest, GoToLvLaysTheLevelOutForEditing) {
  gd->levelData->tileTypeMaxCnt[9] = 15;
  ASSERT_NE(gui->lvInputField, nullptr);
  ASSERT_NE(gui->lvTileMaxCntInputField, nullptr);
  Row({1, 2}, 3);
  // Replaces the two tiles on the board, so the count is 3 and not 5. The tiles carry kind 0,
  // meaning the layout is shown without kinds being dealt.
  gp->GoToLv(9);
  EXPECT_EQ(gd->currentLv, 9);
  EXPECT_EQ(gp->gameTileDic.size(), 3u);
  for (auto& [key, ref] : gp->gameTileDic) EXPECT_EQ(ref->Type(), 0);
  EXPECT_EQ(gui->lvInputField->text, "9");
  EXPECT_EQ(gui->lvTileMaxCntInputField->text, "15");
  gp->GoToLv(9);
  EXPECT_EQ(gp->gameTileDic.size(), 3u) << "the same level is left as it is";
  // The test sets a maximum for level 9 only, so the field must change from 15 to 12 here and not
  // keep the previous level's number.
  gp->GoToLv(10);
  EXPECT_EQ(gui->lvTileMaxCntInputField->text, "12");
}

}  // namespace
}  // namespace gametest
