// The screen switches, the panel mechanism with its backdrop, the start
// screen's buttons and the UI root's start-up, driven through the real scene.
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "PlayFixture.h"
#include "engine/Localization.h"
#include "engine/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/AudioSourcePlayer.h"
#include "game/Helper.h"
#include "game/LevelCell.h"
#include "game/LoadingPanel.h"
#include "game/PlayShape.h"
#include "game/Res.h"
#include "game/SafeArea.h"

namespace gametest {
namespace {

using game::GamePlay;
using PanelType = game::GamePlay::PanelType;

// Drives the screens and panels of the game through a scene built afresh for each test, and checks
// what the player would see. Start builds the scene and leaves it on the start screen; the tests
// then press buttons by handler name or call gp directly, let time run with Step and RunFor, and
// read the state from gp, gd, gui and the recorded audio. Two flags in gp govern most of the flow:
// isGetEdgePos must be set before Play works, and isSceneTransition turns further switches away
// while one is running. Later fixtures build on this one for level cells, the last-level rule and
// window shapes, where drawn lists give the positions in screen pixels.
class ScreensTest : public PlayFixture {
 protected:
  // Does not call PlayFixture::SetUp, because Start does its own Build. Tests that need another
  // size or a second fresh scene call Start or Build again in their body.
  void SetUp() override { Start(1080, 1920); }

  // A fresh scene on the start screen, as the player first sees it.
  void Start(int w, int h) {
    Build(w, h, false);
    gd->gameSaveData->lastLv = 3;  // past the tutorial levels
    gp->startScene->SetActive(true);
    gp->gamePlayScene->SetActive(false);
    // Two frames let the safe area be fitted and then the rest positions be taken. Before that
    // isGetEdgePos is false and a press on Play is dropped.
    Step(2);
  }
  // Presses the active button bound to the handler, as a script's `call` does.
  bool Press(const std::string& handler) {
    // Calls Click on the button itself instead of aiming at a screen position, so a panel lying
    // over it does not stop the press. Tests about covered buttons use TapAt.
    engine::Button* b = engine::FindButtonByHandler(app->scene(), handler);
    if (!b) return false;
    b->Click();
    return true;
  }
  // Leaves out tiles whose destruction is pending, so the count is right in the very frame the
  // board is cleared. Only direct children of the container count, so tiles moved to the tray are
  // not included.
  int BoardObjects() const {
    int n = 0;
    for (auto& c : gp->tileContainer->children())
      if (c->GetComponent<game::GameTile>() && !c->isDestroyPending()) ++n;
    return n;
  }
  // Plays from the start screen until the level accepts picks.
  void PlayToPlaying() {
    // A failed ASSERT leaves this helper but not the test that called it. On return the slide to
    // the play screen may still be running, which is why callers wait another 0.7 s before they
    // press Home.
    ASSERT_TRUE(Press("PlayBtnClick"));
    ASSERT_TRUE(StepUntil([&] { return gd->gameState == game::GameState::Playing; }));
  }
  // Starts with the object itself, so an object lies within itself. A null object, as when a press
  // reaches no widget, gives false.
  static bool Within(const engine::GameObject* o, const engine::GameObject* ancestor) {
    for (; o; o = o->parent())
      if (o == ancestor) return true;
    return false;
  }
  engine::Color DarkColor() const { return gui->darkBg->color; }
  engine::GameObject& Dark() const { return gui->darkBg->gameObject(); }
  engine::RecordingAudio& Rec() { return Audio(); }
};

TEST_F(ScreensTest, PlayTwiceWithinTheSwitchStartsOneLevel) {
  EXPECT_STREQ(gp->CurrentScreenName(), "start");
  ASSERT_TRUE(Press("PlayBtnClick"));
  EXPECT_TRUE(gp->isSceneTransition);
  // The second press falls into the running transition. It has to be ignored: a second deal would
  // show as more than 3 tiles or a second "switch" sound.
  RunFor(0.3);
  // The start screen is still sliding out: its Play button is still there.
  ASSERT_TRUE(Press("PlayBtnClick"));
  RunFor(1.5);
  EXPECT_EQ(BoardObjects(), 3);
  EXPECT_EQ(SoundCount("switch"), 1);  // one fly-in of the one layer
  EXPECT_FALSE(gp->isSceneTransition);
  EXPECT_FALSE(gp->startScene->activeSelf());
  EXPECT_TRUE(gp->gamePlayScene->activeSelf());
  EXPECT_STREQ(gp->CurrentScreenName(), "play");
  // The parts are back at their rest places for the next showing.
  EXPECT_EQ(gp->startSceneTopPart->localPosition.xy(), gp->startScenetopPartOriginPos);
  EXPECT_EQ(gp->playSceneTopPart->localPosition.xy(), gp->playScenetopPartOriginPos);
  EXPECT_EQ(gp->playSceneBottomPart->localPosition.xy(), gp->playScenebottomPartOriginPos);
}

TEST_F(ScreensTest, PlayRefusesALevelThatCannotBePlayedAndStaysOnTheStartScreen) {
  RunFor(0.5);  // the interface is initialised
  // An entry starts with layer, column and row, so here the row of the second entry is not a
  // number. The notice counts from 1 and calls index 1 tile 2.
  gd->levelData->tileData[3] = {"0,0,0,0", "0,1,oops,0", "0,2,0,0"};
  ClickButton("PlayBtnClick");
  EXPECT_EQ(gui->CurrentNotice(), "Level 3 cannot be played: tile 2 is damaged");
  RunFor(1.0);
  EXPECT_STREQ(gp->CurrentScreenName(), "start");
  EXPECT_FALSE(gp->isSceneTransition);
  EXPECT_NE(gd->gameState, game::GameState::Playing);
  // Nothing may be dealt from the two good entries: the level is refused as a whole before the
  // switch begins.
  EXPECT_EQ(BoardObjects(), 0);
  // Mended, the same button plays it.
  gd->levelData->tileData[3][1] = "0,1,0,0";
  ClickButton("PlayBtnClick");
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == game::GameState::Playing; }));
  EXPECT_EQ(BoardObjects(), 3);
}

TEST_F(ScreensTest, WithoutLevelDataTheStartScreenSaysSoAndKeepsThePlayersPlace) {
  Build(1080, 1920, false);
  // Dropped right after Build and before the first frame, so the interface starts up with no level
  // data at all.
  gd->levelData.reset();  // the level file could not be read
  gd->gameSaveData->lastLv = 300;
  gp->startScene->SetActive(true);
  gp->gamePlayScene->SetActive(false);
  RunFor(0.5);
  EXPECT_EQ(gui->CurrentNotice(), game::GameUI::kNoLevelsNotice);
  RunFor(3.0);
  ClickButton("PlayBtnClick");
  EXPECT_EQ(gui->CurrentNotice(), game::GameUI::kNoLevelsNotice);
  RunFor(1.0);
  EXPECT_STREQ(gp->CurrentScreenName(), "start");
  EXPECT_EQ(gd->gameSaveData->lastLv, 300);  // what quitting saves
  // With no levels there is no count to compare with, so the stored 300 comes back as it is and
  // does not fall to the wrap level.
  EXPECT_EQ(game::Helper::GetLastLv(), 300);
}

TEST_F(ScreensTest, AStoredLastLevelBelowOneIsDeterminedAnew) {
  for (int stored : {0, -100, -1, std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(stored);
    Start(1080, 1920);
    gd->gameSaveData->lastLv = stored;
    // Levels 1 to 3 have entries and level 4 has none, so level 5 is the first locked one. The
    // level before the first lock is 4, which is both labelled and played.
    gd->gameSaveData->lvStarNumDic = {{1, 3}, {2, 2}, {3, 1}};
    RunFor(0.5);
    EXPECT_EQ(gui->playBtnLvTx->text, "Level 04");
    ClickButton("PlayBtnClick");
    ASSERT_TRUE(StepUntil([&] { return gd->gameState == game::GameState::Playing; }));
    EXPECT_EQ(gd->currentLv, 4);  // the first level not yet won
    // Reading the place wrote nothing: a record is settled when it is loaded.
    EXPECT_EQ(gd->gameSaveData->lastLv, stored);
  }
}

TEST_F(ScreensTest, TheRatingPanelTakesEveryPressAroundItUntilItGoes) {
  RunFor(0.5);  // the interface is initialised
  ClickButton("ShowRatePanel");
  RunFor(0.5);
  ASSERT_EQ(gp->OverlayNames(), (std::vector<std::string>{"ratePanel"}));
  // Probes a grid of 18 by 32 points, 60 pixels apart, over the whole window. Each must land on
  // the rating panel or one of its children, so the panel has to bring its own press-catching
  // sheet and cannot rely on darkBg.
  for (int y = 5; y < 1920; y += 60)
    for (int x = 5; x < 1080; x += 60) {
      engine::GameObject* hit = engine::WidgetAt(*app, {float(x), float(y)});
      ASSERT_TRUE(Within(hit, gp->ratePanel))
          << x << "," << y << " reaches " << (hit ? hit->name : "the board");
    }
  // A press on Play, wherever it lies, starts nothing.
  engine::Button* play = engine::FindButtonByHandler(app->scene(), "PlayBtnClick");
  ASSERT_NE(play, nullptr);
  // Taps the screen at the button's centre, so the press goes to whatever lies on top there. Press
  // or Click would reach the button straight through the panel.
  TapAt(*engine::ButtonScreenCentre(*app, *play));
  RunFor(0.7);
  EXPECT_STREQ(gp->CurrentScreenName(), "start");
  EXPECT_FALSE(gp->isSceneTransition);
  ClickButton("RatePanelLaterBtnClick");
  RunFor(0.5);
  EXPECT_TRUE(gp->OverlayNames().empty());
  ClickButton("PlayBtnClick");
  EXPECT_STREQ(gp->CurrentScreenName(), "play");
}

TEST_F(ScreensTest, ASwitchOfScreenOrANewDealTakesTheRatingAndSharePanelsAway) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"Play", [&] { gp->PlayBtnClick(); }},
      {"the level map", [&] { gp->LevelSceneBtnClick(); }},
      {"a new deal", [&] { gp->InitGameTileData(); }},
  };
  // Each case needs its own Start, because the action before it has left the screen or changed the
  // board.
  for (const auto& [what, act] : cases) {
    SCOPED_TRACE(what);
    Start(1080, 1920);
    gp->ShowRatePanel();
    gp->ShowSharePanel();
    RunFor(0.5);
    ASSERT_EQ(gp->OverlayNames(), (std::vector<std::string>{"ratePanel", "sharePanel"}));
    act();
    // One frame is enough: the panels are switched off at once and do not slide away, so they
    // cannot hang over the next screen.
    Step();
    EXPECT_TRUE(gp->OverlayNames().empty());
    EXPECT_FALSE(gp->ratePanel->activeSelf());
    EXPECT_FALSE(gp->sharePanel->activeSelf());
  }
}

TEST_F(ScreensTest, PlayWaitsForTheRestPositions) {
  Build(1080, 1920, false);
  gp->startScene->SetActive(true);
  gp->gamePlayScene->SetActive(false);
  // No frame has run since Build, so the rest positions are not known yet.
  ASSERT_FALSE(gp->isGetEdgePos);
  gp->PlayBtnClick();
  // The press is dropped, not kept for later: a second on, with plenty of frames gone by, there is
  // still no board and no switch.
  RunFor(1.0);
  EXPECT_EQ(BoardObjects(), 0);
  EXPECT_TRUE(gp->startScene->activeSelf());
  EXPECT_FALSE(gp->isSceneTransition);
}

TEST_F(ScreensTest, PlayContinuesAtTheLastLevelAndLabelsItAtOnce) {
  gd->gameSaveData->lastLv = 5;
  ASSERT_TRUE(Press("PlayBtnClick"));
  // The level number and its label are set inside the click, before any frame runs, so the play
  // screen never slides in with an old label.
  EXPECT_EQ(gd->currentLv, 5);
  EXPECT_EQ(gui->currentLvTx->text, "Level 05");
  // The deal comes 0.3 s later.
  RunFor(0.25);
  // At 0.25 s the deal is still to come and at 0.35 s it has happened, which brackets the 0.3 s
  // delay from both sides.
  EXPECT_EQ(BoardObjects(), 0);
  RunFor(0.1);
  EXPECT_EQ(BoardObjects(), 3);
}

TEST(LevelLabel, PadsToTwoDigits) {
  // The first table is the one looked up here, as the French case below shows. The number is
  // padded to two digits before it goes into the placeholder, so a language may put it anywhere in
  // its text.
  engine::Localization::SetTables({{"Level2", "Level {0}"}}, {{"Level2", "Level {0}"}});
  const std::pair<int, const char*> cases[] = {{1, "Level 01"},    {5, "Level 05"},
                                               {10, "Level 10"},   {99, "Level 99"},
                                               {123, "Level 123"}, {2888, "Level 2888"}};
  for (auto& [lv, text] : cases) EXPECT_EQ(game::GameUI::LevelLabelText(lv), text) << lv;
  engine::Localization::SetTables({{"Level2", "Niveau {0} !"}}, {{"Level2", "Level {0}"}}, "fr");
  EXPECT_EQ(game::GameUI::LevelLabelText(7), "Niveau 07 !");
  // The tables are static and outlive this test, so the English text is put back for the tests
  // that run after it in the same process.
  engine::Localization::SetTables({{"Level2", "Level {0}"}}, {{"Level2", "Level {0}"}});
}

TEST_F(ScreensTest, BackdropLiesBehindThePanelAtSixtyPercentThenFadesAndHides) {
  PlayToPlaying();
  gp->BringDownPanel(PanelType::pause);
  EXPECT_STREQ(gp->CurrentPanelName(), "pause");
  EXPECT_TRUE(Rec().musicPaused);
  // The backdrop has to be a sibling of the panel and stand directly before it. Siblings are drawn
  // in order, so it dims what came earlier and leaves the panel itself bright.
  EXPECT_EQ(Dark().parent(), gp->pausePanel->parent());
  EXPECT_EQ(Dark().GetSiblingIndex(), gp->pausePanel->GetSiblingIndex() - 1);
  RunFor(0.25);
  EXPECT_TRUE(Dark().activeSelf());
  // Halfway through the fade the alpha must be strictly between its ends. The wide bounds accept
  // any easing but reject a backdrop that jumps.
  EXPECT_GT(DarkColor().a, 0.05f);
  EXPECT_LT(DarkColor().a, 0.55f);
  RunFor(0.3);
  EXPECT_NEAR(DarkColor().a, 0.6f, 1e-4);
  EXPECT_EQ(DarkColor().r + DarkColor().g + DarkColor().b, 0.f);
  EXPECT_NEAR(gp->pausePanel->localPosition.y, 0, 1e-3);

  gp->BringUpPanel();
  // The name is gone as soon as the panel starts to leave, although its object stays active until
  // the slide is over. currentBringDownPanel, by contrast, keeps pointing at it.
  EXPECT_EQ(gp->CurrentPanelName(), nullptr);
  EXPECT_FALSE(Rec().musicPaused);
  RunFor(0.25);
  EXPECT_TRUE(Dark().activeSelf());
  EXPECT_GT(DarkColor().a, 0.05f);
  RunFor(0.3);
  // By 0.55 s after the call both the fade and the slide have ended, and each switches its own
  // object off.
  EXPECT_FALSE(Dark().activeSelf());
  EXPECT_EQ(DarkColor().a, 0.f);
  EXPECT_FALSE(gp->pausePanel->activeSelf());
  // Panels come in from edge point 0 and leave towards edge point 2, so the resting place of a
  // raised panel differs from where it started.
  EXPECT_NEAR(gp->pausePanel->localPosition.y, gp->edgePointsArr[2]->localPosition.y, 1e-3);
}

TEST_F(ScreensTest, PanelComesDownFromEdgePointZeroWithItsSoundAfterAMoment) {
  gp->BringDownPanel(PanelType::win);
  EXPECT_TRUE(gp->winPanel->activeSelf());
  // Checked before any frame: the call itself must place the panel at its starting edge, or it
  // would be seen for a moment at its old place.
  EXPECT_NEAR(gp->winPanel->localPosition.y, gp->edgePointsArr[0]->localPosition.y, 1e-3);
  // The sound is still missing at 0.03 s and has played by 0.07 s. Both checks together pin the
  // short delay.
  RunFor(0.03);
  EXPECT_EQ(SoundCount("show"), 0);
  RunFor(0.04);
  EXPECT_EQ(SoundCount("show"), 1);
  RunFor(0.3);
  EXPECT_NEAR(gp->winPanel->localPosition.y, 0, 1e-3);
  EXPECT_EQ(gp->currentBringDownPanel, gp->winPanel);
}

TEST_F(ScreensTest, PanelSlidesWhileTheGameClockStandsStill) {
  gp->BringDownPanel(PanelType::howtoplay);
  // Pausing the application stops the game clock, yet the panel must still arrive. A slide that
  // ran on game time would hang at the edge.
  app->SetApplicationPaused(true);
  RunFor(0.4);
  EXPECT_NEAR(gp->howToPlayPanel->localPosition.y, 0, 1e-3);
  // Set back so that the fixture is torn down with the clock running.
  app->SetApplicationPaused(false);
}

TEST_F(ScreensTest, EveryPanelTypeHasItsPanel) {
  // The values 0 to 7 each have a panel and 8 is the first without one. A new panel type means
  // raising this bound and the 8 used below.
  for (int t = 0; t <= 7; ++t) {
    const auto type = static_cast<PanelType>(t);
    engine::GameObject* panel = gp->GetPanel(type);
    ASSERT_NE(panel, nullptr) << t;
    EXPECT_FALSE(panel->activeSelf()) << t;
    // A common parent is needed because the backdrop is moved to the place just before whichever
    // panel comes down.
    EXPECT_EQ(panel->parent(), gp->winPanel->parent()) << t;
  }
  EXPECT_NE(gp->pausePanel->Find("Content"), nullptr);
  EXPECT_EQ(gp->GetPanel(static_cast<PanelType>(8)), nullptr);
  // A value without a panel only pauses the music.
  gp->BringDownPanel(static_cast<PanelType>(8));
  RunFor(0.2);
  EXPECT_EQ(SoundCount("show"), 0);
  // With no panel to show, the backdrop must stay off too, or it would dim the screen with nothing
  // to close.
  EXPECT_FALSE(Dark().activeSelf());
  EXPECT_EQ(gp->CurrentPanelName(), nullptr);
}

TEST_F(ScreensTest, BringUpTwicePlaysShowTwiceAndKeepsThePanelHidden) {
  gp->BringDownPanel(PanelType::pause);
  RunFor(0.6);
  // Remembers the count after the panel came down, so the check below covers the two calls to
  // BringUpPanel alone.
  const int before = SoundCount("show");
  gp->BringUpPanel();
  RunFor(0.6);
  EXPECT_FALSE(gp->pausePanel->activeSelf());
  // The panel pointer is still set, so this call finds a panel that is already up. It plays the
  // sound again but must not make the panel visible.
  gp->BringUpPanel();
  RunFor(0.1);
  EXPECT_EQ(SoundCount("show"), before + 2);
  RunFor(0.5);
  EXPECT_FALSE(gp->pausePanel->activeSelf());
  EXPECT_FALSE(Dark().activeSelf());
  EXPECT_EQ(gp->currentBringDownPanel, gp->pausePanel);  // never cleared
}

TEST_F(ScreensTest, BringUpBeforeAnyPanelDoesNothing) {
  // No panel has come down yet, so there is nothing to move and the call must cope with that
  // without a sound or a fade.
  gp->BringUpPanel();
  RunFor(0.6);
  EXPECT_EQ(SoundCount("show"), 0);
  EXPECT_FALSE(Dark().activeSelf());
}

TEST_F(ScreensTest, AQuickSecondPanelKeepsItsBackdrop) {
  gp->BringDownPanel(PanelType::pause);
  RunFor(0.5);
  gp->BringUpPanel();
  // The fade-out needs up to 0.55 s, so at 0.2 s it is still running when the next panel arrives.
  RunFor(0.2);
  // Coming down again before the fade-out ended: that fade must not hide the new backdrop.
  gp->BringDownPanel(PanelType::win);
  RunFor(0.6);
  EXPECT_TRUE(Dark().activeSelf());
  EXPECT_NEAR(DarkColor().a, 0.6f, 1e-4);
  // The one backdrop is shared, so it has to move from behind the pause panel to behind the win
  // panel.
  EXPECT_EQ(Dark().GetSiblingIndex(), gp->winPanel->GetSiblingIndex() - 1);
  EXPECT_TRUE(gp->winPanel->activeSelf());
}

TEST_F(ScreensTest, PanelComingDownAgainBeforeItLeftStaysShown) {
  gp->BringDownPanel(PanelType::pause);
  RunFor(0.5);
  gp->BringUpPanel();
  // At 0.1 s the slide upwards is still under way. Whatever switches the panel off at its end has
  // to be cancelled when the same panel comes down again, or it would vanish after landing.
  RunFor(0.1);
  gp->BringDownPanel(PanelType::pause);
  RunFor(0.6);
  EXPECT_TRUE(gp->pausePanel->activeSelf());
  EXPECT_NEAR(gp->pausePanel->localPosition.y, 0, 1e-3);
}

TEST_F(ScreensTest, HomeFromThePauseClearsTheBoardEightTenthsAfterThePress) {
  PlayToPlaying();
  RunFor(0.7);  // past the Play switch
  gp->BringDownPanel(PanelType::pause);
  RunFor(0.6);
  ASSERT_EQ(BoardObjects(), 3);
  // A plain pointer into the board. It is read only while the tiles still exist and not after the
  // board has been cleared at 0.8 s.
  game::GameTile* tile = gp->gameTileDic.begin()->second.get();
  const float y0 = tile->gameObject().localPosition.y;
  const double pressed = Now();
  gp->HomeBtnClick();
  EXPECT_EQ(gp->CurrentPanelName(), nullptr);
  // Until 0.4 s only the panel leaves: the start screen is still off and the tiles have not moved.
  RunFor(0.39);
  EXPECT_FALSE(gp->startScene->activeSelf());
  EXPECT_NEAR(tile->gameObject().localPosition.y, y0, 1e-3);
  RunFor(0.2);
  // The tiles rise while the play parts leave and the start parts arrive.
  EXPECT_GT(tile->gameObject().localPosition.y, y0 + 1);
  EXPECT_TRUE(gp->startScene->activeSelf());
  EXPECT_TRUE(gp->gamePlayScene->activeSelf());
  EXPECT_TRUE(gp->isSceneTransition);
  ASSERT_TRUE(StepUntil([&] { return BoardObjects() == 0; }, 1.0));
  // The tolerance of 0.02 s is a little more than one frame of 1/60 s, so the clearing may be seen
  // one frame late but no later.
  EXPECT_NEAR(Now() - pressed, 0.8, 0.02);
  // The dictionary must be emptied with the objects, or it would keep entries for tiles that are
  // gone.
  EXPECT_TRUE(gp->gameTileDic.empty());
  RunFor(0.3);
  EXPECT_FALSE(gp->gamePlayScene->activeSelf());
  EXPECT_FALSE(gp->isSceneTransition);
  EXPECT_STREQ(gp->CurrentScreenName(), "start");
  EXPECT_EQ(gp->startSceneTopPart->localPosition.xy(), gp->startScenetopPartOriginPos);
}

TEST_F(ScreensTest, HomeTakesARunningTutorialsMaskAlong) {
  PlayToPlaying();
  RunFor(0.7);
  gp->tutorial->tutorialMask->SetActive(true);  // as while a tile tutorial runs
  gp->tutorial->tutorialHand->SetActive(true);
  gp->HomeBtnClick();
  RunFor(1.1);
  EXPECT_STREQ(gp->CurrentScreenName(), "start");
  // activeInHierarchy takes in the parents as well, so it does not matter whether the mask itself
  // or the screen above it was switched off.
  EXPECT_FALSE(gp->tutorial->tutorialMask->activeInHierarchy());
  EXPECT_FALSE(gp->tutorial->tutorialHand->activeInHierarchy());
}

TEST_F(ScreensTest, HomeDuringASwitchOnlyRaisesThePanel) {
  PlayToPlaying();
  gp->BringDownPanel(PanelType::pause);
  RunFor(0.5);
  // Set by hand to stand for a switch in progress. Home must then start no second one, and the
  // board, the play screen and the start screen stay as they were.
  gp->isSceneTransition = true;  // as while a level restarts
  gp->HomeBtnClick();
  RunFor(1.2);
  EXPECT_FALSE(gp->pausePanel->activeSelf());
  EXPECT_EQ(BoardObjects(), 3);
  EXPECT_TRUE(gp->gamePlayScene->activeSelf());
  EXPECT_FALSE(gp->startScene->activeSelf());
}

TEST_F(ScreensTest, HomeEmptiesTheFrameAndClearsItsTiles) {
  PlayToPlaying();
  RunFor(0.7);
  ASSERT_FALSE(gp->gameTileDic.empty());
  game::GameTile* t = gp->gameTileDic.begin()->second.get();
  // Moves one tile from the board to the tray, so that Home has something in both places to clear.
  gp->PickUpTileWork(t);
  ASSERT_EQ(gp->collectTileList.size(), 1u);
  gp->HomeBtnClick();
  RunFor(0.45);
  // The two lists are emptied before the tile objects go: the lists are checked at 0.45 s, the
  // children of the tray at 0.95 s.
  EXPECT_TRUE(gp->collectTileList.empty());
  EXPECT_TRUE(gp->collectTilePickOrderList.empty());
  RunFor(0.5);
  EXPECT_EQ(gp->tileCollect->childCount(), 0);
}

TEST_F(ScreensTest, LevelSelectSlidesInAndBack) {
  ASSERT_TRUE(Press("LevelSceneBtnClick"));
  EXPECT_TRUE(gp->levelScene->activeSelf());
  // The map enters from edge point 1, and on the way back the start screen enters from edge point
  // 3. Both are placed there within the click itself.
  EXPECT_NEAR(gp->levelScene->localPosition.x, gp->edgePointsArr[1]->localPosition.x, 1e-3);
  RunFor(0.45);
  EXPECT_FALSE(gp->startScene->activeSelf());
  // Once hidden, the start screen is put back to the origin, so it is ready at its rest place
  // whichever way it is shown next.
  EXPECT_EQ(gp->startScene->localPosition, (engine::Vec3{0, 0, 0}));
  EXPECT_NEAR(gp->levelScene->localPosition.x, 0, 1e-3);
  EXPECT_STREQ(gp->CurrentScreenName(), "levelSelect");

  ASSERT_TRUE(Press("LevelSceneBackBtnClick"));
  EXPECT_TRUE(gp->startScene->activeSelf());
  EXPECT_NEAR(gp->startScene->localPosition.x, gp->edgePointsArr[3]->localPosition.x, 1e-3);
  RunFor(0.45);
  EXPECT_FALSE(gp->levelScene->activeSelf());
  EXPECT_NEAR(gp->startScene->localPosition.x, 0, 1e-3);
  EXPECT_STREQ(gp->CurrentScreenName(), "start");
}

class LevelCellTest : public ScreensTest {
 protected:
  // Makes a bare cell under the map with just the two fields LevelBtnClick is tested on, so a test
  // can choose any level and lock state without a saved record.
  game::LevelCell* Cell(int lv, bool locked) {
    engine::GameObject* o = app->scene().CreateObject("cell", gp->levelScene);
    auto* c = o->AddComponent<game::LevelCell>();
    c->levelNum = lv;
    c->isLock = locked;
    return c;
  }
  void TearDown() override {
    // The flag is static and would stay set for the tests that follow, where locked cells would
    // then open. It is cleared before the base class takes the scene down.
    game::GameData::isOpenEditMode = false;
    ScreensTest::TearDown();
  }
};

TEST_F(LevelCellTest, ALockedCellShakesAndStaysOnTheMap) {
  ASSERT_TRUE(Press("LevelSceneBtnClick"));
  RunFor(0.5);
  game::LevelCell* cell = Cell(7, true);
  // A place away from the origin, so that a shake which returned to zero instead of to its
  // starting point would be noticed.
  cell->gameObject().localPosition = {100, 200, 0};
  gp->LevelBtnClick(cell);
  EXPECT_EQ(SoundCount("shake"), 1);
  RunFor(0.1);
  // Compared while the shake runs, to make sure the cell moves at all. The checks after the next
  // wait require it to be back.
  EXPECT_NE(cell->gameObject().localPosition, (engine::Vec3{100, 200, 0}));
  RunFor(0.5);
  EXPECT_NEAR(cell->gameObject().localPosition.x, 100, 1e-3);
  EXPECT_NEAR(cell->gameObject().localPosition.y, 200, 1e-3);
  EXPECT_NE(gd->currentLv, 7);
  EXPECT_FALSE(gp->gamePlayScene->activeSelf());
  EXPECT_TRUE(gp->levelScene->activeSelf());
}

TEST_F(LevelCellTest, AnOpenCellStartsItsLevel) {
  ASSERT_TRUE(Press("LevelSceneBtnClick"));
  RunFor(0.5);
  // A leftover from an earlier level. Opening a cell has to clear both the number and the text
  // before the play screen slides in.
  gd->currentScore = 900;
  gp->LevelBtnClick(Cell(4, false));
  EXPECT_EQ(gd->currentLv, 4);
  EXPECT_EQ(gui->currentLvTx->text, "Level 04");
  EXPECT_EQ(gd->currentScore, 0);
  EXPECT_EQ(gui->scoreTx->text, "00000");
  EXPECT_TRUE(gp->gamePlayScene->activeSelf());
  EXPECT_NEAR(gp->gamePlayScene->localPosition.x, gp->edgePointsArr[1]->localPosition.x, 1e-3);
  RunFor(0.45);
  EXPECT_FALSE(gp->levelScene->activeSelf());
  EXPECT_NEAR(gp->gamePlayScene->localPosition.x, 0, 1e-3);
  // At 0.45 s the slide is over and the board still empty; by 0.55 s it is dealt. The tiles
  // therefore do not fly in while the screen itself is moving.
  EXPECT_EQ(BoardObjects(), 0);
  RunFor(0.1);
  EXPECT_EQ(BoardObjects(), 3);
}

TEST_F(LevelCellTest, ACellOfALevelThatCannotBePlayedStaysOnTheMap) {
  // A single entry is well formed but can never be cleared, since tiles go in threes. The check is
  // on the count, not on the text of the entry as with the damaged tile above.
  gd->levelData->tileData[4] = {"0,0,0,0"};
  ASSERT_TRUE(Press("LevelSceneBtnClick"));
  RunFor(0.5);
  gp->LevelBtnClick(Cell(4, false));
  EXPECT_EQ(gui->CurrentNotice(), "Level 4 cannot be played: 1 tile, not a multiple of 3");
  RunFor(1.0);
  EXPECT_TRUE(gp->levelScene->activeSelf());
  EXPECT_FALSE(gp->gamePlayScene->activeSelf());
  EXPECT_EQ(BoardObjects(), 0);
  // Another cell still opens its level.
  gp->LevelBtnClick(Cell(5, false));
  // A refused level must leave no transition flag behind, or this second cell would be ignored.
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == game::GameState::Playing; }));
  EXPECT_EQ(gd->currentLv, 5);
}

TEST_F(LevelCellTest, ADoubleClickOnACellOpensItsLevelOnce) {
  ASSERT_TRUE(Press("LevelSceneBtnClick"));
  RunFor(0.5);
  game::LevelCell* cell = Cell(4, false);
  // The first click sets the transition flag, and the second falls within the slide. A second deal
  // would double the tiles and the "switch" sound.
  gp->LevelBtnClick(cell);
  Step(2);  // about 40 ms later
  gp->LevelBtnClick(cell);
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == game::GameState::Playing; }));
  RunFor(1.0);
  EXPECT_EQ(gd->currentLv, 4);
  EXPECT_EQ(BoardObjects(), 3);
  EXPECT_EQ(SoundCount("switch"), 1);  // one fly-in of the one layer
  EXPECT_NEAR(gp->gamePlayScene->localPosition.x, 0, 1e-3);
  EXPECT_FALSE(gp->isSceneTransition);
}

TEST_F(LevelCellTest, TheEditorBuildOpensALockedCell) {
  // With the flag on, the lock is not asked: no shake, and the level number changes at once.
  game::GameData::isOpenEditMode = true;
  gp->LevelBtnClick(Cell(9, true));
  EXPECT_EQ(SoundCount("shake"), 0);
  EXPECT_EQ(gd->currentLv, 9);
}

TEST_F(ScreensTest, PlayLevelDirectlyOpensTheLevelWithoutTheMap) {
  Build(1080, 1920, false);
  gp->startScene->SetActive(true);
  gp->gamePlayScene->SetActive(false);
  // Called before any frame has run, where PlayBtnClick would be dropped. The level still opens,
  // so this path must get over the missing rest positions on its own.
  gp->PlayLevelDirectly(6);
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == game::GameState::Playing; }));
  EXPECT_EQ(gd->currentLv, 6);
  EXPECT_EQ(gui->currentLvTx->text, "Level 06");
  EXPECT_FALSE(gp->startScene->activeSelf());
  EXPECT_STREQ(gp->CurrentScreenName(), "play");
  EXPECT_EQ(BoardObjects(), 3);
}

// Every panel stands alone on top: a dimmed sheet lies over the whole window
// behind it (it takes the presses there), and nothing of another panel or
// screen is drawn over the panel's body.
TEST_F(ScreensTest, EveryPanelHasADimmedBackdropAndNothingOverIt) {
  // The panel is kept as a pointer to a member of GamePlay and not as an object pointer. Start
  // rebuilds the scene for each case, so the object can be looked up only after that.
  struct Case {
    const char* what;
    std::function<void()> open;
    engine::GameObject* game::GamePlay::*panel;
  };
  using GP = game::GamePlay;
  const Case cases[] = {
      {"rating panel over the start screen", [&] { ClickButton("ShowRatePanel"); }, &GP::ratePanel},
      {"skins panel", [&] { ClickButton("SkinBtnClick"); }, &GP::skinPanel},
      {"win panel",
       [&] {
         PlayToPlaying();
         gp->BringDownPanel(GP::PanelType::win);
       },
       &GP::winPanel},
      {"share panel over the win panel",
       [&] {
         PlayToPlaying();
         gp->BringDownPanel(GP::PanelType::win);
         // Lets the win panel land first, so the share panel is tested over a finished panel with
         // its own backdrop.
         RunFor(0.8);
         gp->ShowSharePanel();
       },
       &GP::sharePanel},
      {"pause panel",
       [&] {
         PlayToPlaying();
         ClickButton("PauseBtnClick");
       },
       &GP::pausePanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(1080, 1920);
    RunFor(0.6);
    c.open();
    RunFor(0.9);
    engine::GameObject* panel = gp->*c.panel;
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    // The layout has to be brought up to date before the list is built, because the list takes the
    // positions as they stand.
    engine::UpdateLayout(app->scene(), app->screen(), app->camera());
    engine::DrawList list;
    list.Build(app->scene(), app->screen(), app->camera());
    // Around the panel: the topmost thing under a finger is a dark, half-opaque sheet.
    for (engine::Vec2 p : {engine::Vec2{8, 8}, engine::Vec2{1070, 8}, engine::Vec2{8, 1910},
                           engine::Vec2{1070, 1910}, engine::Vec2{20, 960}}) {
      // Four corners and the middle of the left side, where a sheet that is too small for the
      // window would leave the screen behind reachable.
      const engine::DrawItem* hit = list.HitTest(p);
      ASSERT_NE(hit, nullptr) << p.x << "," << p.y;
      // The shared backdrop ends at alpha 0.6 and passes this bound of 0.5. The bound on the
      // colour sum rules out a light or tinted sheet.
      EXPECT_GE(hit->color.a, 0.5f) << hit->object->name;
      EXPECT_LE(hit->color.r + hit->color.g + hit->color.b, 0.01f) << hit->object->name;
    }
    // Over the panel's body only the panel itself is drawn.
    engine::GameObject* body = panel->Find("bg");
    ASSERT_NE(body, nullptr);
    const auto box = list.ScreenBox(*body);
    ASSERT_TRUE(box);
    // Later items in the list are drawn over earlier ones, so the search for covering objects
    // starts at the panel's body.
    const auto first = std::find_if(list.items.begin(), list.items.end(),
                                    [&](const engine::DrawItem& it) { return it.object == body; });
    ASSERT_NE(first, list.items.end());
    for (auto it = first; it != list.items.end(); ++it) {
      // A hit area takes presses but shows nothing, so it cannot hide the panel.
      if (it->kind == engine::DrawItem::Kind::HitArea) continue;
      bool inPanel = false;
      // Walks up the parents, so buttons and texts of the panel itself are not taken for
      // strangers.
      for (const engine::GameObject* o = it->object; o; o = o->parent()) inPanel |= o == panel;
      if (inPanel) continue;
      const auto other = list.ScreenBox(*it->object);
      if (!other) continue;
      // The boxes must overlap by more than one pixel in both directions, so a neighbour that
      // merely touches the panel's edge through rounding does not count.
      const bool covers =
          other->x + other->width > box->x + 1 && other->x < box->x + box->width - 1 &&
          other->y + other->height > box->y + 1 && other->y < box->y + box->height - 1;
      EXPECT_FALSE(covers) << it->object->name << " is drawn over the panel";
    }
  }
}

TEST_F(ScreensTest, SharePanelClosesWithoutTouchingTheCurrentPanel) {
  gp->BringDownPanel(PanelType::win);
  gp->ShowSharePanel();
  RunFor(0.6);
  EXPECT_TRUE(gp->sharePanel->activeSelf());
  EXPECT_NEAR(gp->sharePanel->localPosition.y, 0, 1e-3);
  // Two panels have come down already, so the count is taken here and the closing is checked as
  // one more.
  const int shows = SoundCount("show");
  ASSERT_TRUE(Press("NoBtnClick"));
  RunFor(0.6);
  EXPECT_EQ(SoundCount("show"), shows + 1);
  EXPECT_FALSE(gp->sharePanel->activeSelf());
  EXPECT_TRUE(gp->winPanel->activeSelf());
  EXPECT_TRUE(Dark().activeSelf());
  // The share panel is an overlay and not the current panel. Closing it must therefore leave the
  // win panel, its name and its backdrop in place.
  EXPECT_STREQ(gp->CurrentPanelName(), "win");
}

TEST_F(ScreensTest, RatePanelComesAndGoesOnItsOwn) {
  RunFor(0.2);  // the UI root shows the rate button
  ASSERT_TRUE(Press("ShowRatePanel"));
  RunFor(0.6);
  EXPECT_TRUE(gp->ratePanel->activeSelf());
  // Unlike BringDownPanel, this way of showing a panel uses neither the shared backdrop nor the
  // music pause, and it leaves the current panel unset.
  EXPECT_FALSE(Dark().activeSelf());
  EXPECT_FALSE(Rec().musicPaused);
  EXPECT_EQ(gp->CurrentPanelName(), nullptr);
  ASSERT_TRUE(Press("RatePanelLaterBtnClick"));
  RunFor(0.6);
  EXPECT_FALSE(gp->ratePanel->activeSelf());
  // One sound for coming and one for going.
  EXPECT_EQ(SoundCount("show"), 2);
}

TEST_F(ScreensTest, SoundAndMusicButtonsFlipTheRecordAndTheirMarks) {
  RunFor(0.2);
  // The crossed-out mark is a sibling of the icon, so it is looked up from the icon's parent. It
  // is shown while the switch is off.
  engine::GameObject* soundOff = gui->soundBtnImg->gameObject().parent()->Find("offLine");
  engine::GameObject* musicOff = gui->musicBtnImg->gameObject().parent()->Find("offLine");
  ASSERT_TRUE(soundOff && musicOff);
  EXPECT_FALSE(soundOff->activeSelf());
  EXPECT_EQ(Rec().music, "bg");  // the music starts at launch
  ASSERT_TRUE(Press("StartSceneSoundBtnClick"));
  EXPECT_FALSE(gd->gameSaveData->isSoundOn);
  EXPECT_TRUE(soundOff->activeSelf());
  ASSERT_TRUE(Press("StartSceneMusicBtnClick"));
  EXPECT_FALSE(gd->gameSaveData->isMusicOn);
  EXPECT_TRUE(musicOff->activeSelf());
  EXPECT_TRUE(Rec().musicPaused);
  // A panel going up leaves the music off while the switch is off.
  gp->BringDownPanel(PanelType::pause);
  // Raising a panel normally resumes the music that lowering it paused. It has to look at the
  // saved switch first, or closing a panel would undo the player's choice.
  gp->BringUpPanel();
  EXPECT_TRUE(Rec().musicPaused);
  ASSERT_TRUE(Press("StartSceneMusicBtnClick"));
  EXPECT_FALSE(Rec().musicPaused);
  EXPECT_FALSE(musicOff->activeSelf());
  ASSERT_TRUE(Press("StartSceneSoundBtnClick"));
  EXPECT_TRUE(gd->gameSaveData->isSoundOn);
  EXPECT_FALSE(soundOff->activeSelf());
}

TEST_F(ScreensTest, InitUIsShowsWhatWaitsForTheRoot) {
  Build(1080, 1920, false);
  gp->startScene->SetActive(true);
  gp->gamePlayScene->SetActive(false);
  // Changed before the interface starts up, so the mark checked below shows that the start-up
  // reads the record and not a default.
  gd->gameSaveData->isSoundOn = false;
  EXPECT_FALSE(gui->rateGameBtn->activeSelf());
  for (auto* o : gui->uiArr) EXPECT_FALSE(o->activeSelf());
  // Nothing is shown at 0.05 s and everything by 0.2 s: the start-up waits a moment. Tests that
  // press the rating button have to run time first for this reason.
  RunFor(0.05);
  EXPECT_FALSE(gui->rateGameBtn->activeSelf());
  RunFor(0.15);
  EXPECT_TRUE(gui->rateGameBtn->activeSelf());
  for (auto* o : gui->uiArr) EXPECT_TRUE(o->activeSelf());
  EXPECT_TRUE(gui->soundBtnImg->gameObject().parent()->Find("offLine")->activeSelf());
  EXPECT_EQ(gui->playBtnLvTx->text, "Level 01");  // a fresh record
}

TEST_F(ScreensTest, SkinsReminderFollowsTheLastLevelAndTheClick) {
  struct Case {
    int lastLv;
    bool clicked;
    bool shown;
  };
  const Case cases[] = {
      {21, false, true}, {21, true, false}, {20, false, false}, {1, false, false}};
  for (const Case& c : cases) {
    Build(1080, 1920, false);
    // A hundred levels keep 20 and 21 far below the wrap. With the few levels of the usual test
    // data the last level would be moved and the reminder would judge another number.
    for (int lv = 1; lv <= 100; ++lv)
      gd->levelData->tileData[lv] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
    // Level 21 is the first with the reminder and 20 the last without. One click on the skins
    // button puts it away for good, even at level 21.
    gd->gameSaveData->lastLv = c.lastLv;
    gd->gameSaveData->isClickSkinBtn = c.clicked;
    RunFor(0.3);
    EXPECT_EQ(gui->skinBtnAlert->activeSelf(), c.shown) << c.lastLv << " " << c.clicked;
  }
}

TEST_F(ScreensTest, SpaceTogglesTheHandThatFollowsThePointer) {
  EXPECT_FALSE(gui->handImg->activeSelf());
  // The pointer moves before the hand is shown, so the hand has to take up the current position
  // and not wait for the next move.
  app->input().PointerMove({540, 480});
  app->input().Key("space");
  Step();
  ASSERT_TRUE(gui->handImg->activeSelf());
  const engine::Vec2 world = app->camera().ScreenToWorld({540, 480}, app->screen());
  EXPECT_NEAR(gui->handImg->position().x, world.x, 1e-4);
  EXPECT_NEAR(gui->handImg->position().y, world.y, 1e-4);
  // Only x and y follow the pointer; the depth stays 0.
  EXPECT_EQ(gui->handImg->position().z, 0.f);
  app->input().Key("space");
  Step();
  EXPECT_FALSE(gui->handImg->activeSelf());
}

TEST_F(ScreensTest, ChosenSkinIndexWithoutAPictureBecomesZero) {
  const int count = static_cast<int>(game::Res::instance->skinSpArr.size());
  // Makes sure that index 2 exists, so the first choice below is a valid one.
  ASSERT_GT(count, 2);
  gui->CurrentSelectedBG(2);
  EXPECT_EQ(gui->CurrentSelectedBG(), 2);
  EXPECT_EQ(gui->selectedBG->sprite, game::Res::instance->skinSpArr[2]);
  // The count itself is the first index past the end. The three values cover just past it, well
  // past it and below zero.
  for (int bad : {count, count + 5, -1}) {
    gui->CurrentSelectedBG(bad);
    // The saved index is corrected along with the picture, so the bad value is not stored again.
    EXPECT_EQ(gd->gameSaveData->selectedBG, 0) << bad;
    EXPECT_EQ(gui->selectedBG->sprite, game::Res::instance->skinSpArr[0]);
  }
}

TEST_F(ScreensTest, TheLoadingPageGoesAndTheIndicatorRestartsItsTurnWhenShown) {
  engine::GameObject* page = app->scene().FindDeep("LoadPage");
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->activeSelf());
  engine::GameObject* ring = gp->loadingIcon->Find("ring");
  ASSERT_NE(ring, nullptr);
  gp->loadingIcon->SetActive(true);
  RunFor(0.5);
  const float turned = ring->localRotation;
  // The ring turns towards negative angles, so a smaller number means further round.
  EXPECT_LT(turned, -10.f);
  gp->loadingIcon->SetActive(false);
  gp->loadingIcon->SetActive(true);
  RunFor(0.1);
  // After 0.1 s of a new turn the angle is nearer to zero than after 0.5 s of the old one. A turn
  // that merely went on would be lower still.
  EXPECT_GT(ring->localRotation, turned);  // started over shortly after showing
}

// --- last level and lock rule ---

class LastLevelTest : public ScreensTest {
 protected:
  // Replaces the level data with n playable levels of three tiles each, numbered from 1 without
  // gaps, because the last-level rule depends on how many there are.
  void Levels(int n) {
    gd->levelData->tileData.clear();
    for (int lv = 1; lv <= n; ++lv) gd->levelData->tileData[lv] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
  }
};

TEST_F(LastLevelTest, LockRuleLooksAtThePreviousLevelOnly) {
  // An entry for the level before is what opens a level, even with 0 stars: level 2 is open
  // through {1, 0}. Level 3 is locked because level 2 has no entry, and level 4 is open although 3
  // itself is locked.
  gd->gameSaveData->lvStarNumDic = {{1, 0}, {3, 2}};
  const std::pair<int, bool> cases[] = {{-3, false}, {0, false}, {1, false}, {2, false},
                                        {3, true},   {4, false}, {5, true}};
  for (auto& [lv, locked] : cases) EXPECT_EQ(game::Helper::GetLvIsLock(lv), locked) << lv;
}

TEST_F(LastLevelTest, TheGetterAppliesTheRuleAndNeverWrites) {
  Levels(100);
  std::map<int, int> allStarred;
  for (int lv = 1; lv <= 100; ++lv) allStarred[lv] = 1;
  const struct {
    int lastLv;
    std::map<int, int> stars;
    int shown;
  } cases[] = {
      {-1, {}, 1},                // a fresh record
      {-1, {{1, 3}, {3, 1}}, 2},  // the level before the first lock
      {0, {{1, 3}, {2, 3}}, 3},   // below 1 counts as undetermined
      {2, {{1, 3}, {2, 3}}, 2},   // determined: the locks are not asked
      {99, {}, 50},               // past N - 2: the wrap level
      {101, {}, 50},              // the last level won
      {98, {}, 98},
      {-1, allStarred, 50},  // every level open: N, then the wrap
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastLv);
    gd->gameSaveData->lastLv = c.lastLv;
    gd->gameSaveData->lvStarNumDic = c.stars;
    EXPECT_EQ(game::Helper::GetLastLv(), c.shown);
    // Asked twice on purpose: a first call that stored its result would show up as a different
    // answer or as a changed record.
    EXPECT_EQ(game::Helper::GetLastLv(), c.shown);
    EXPECT_EQ(gd->gameSaveData->lastLv, c.lastLv);
  }
}

// --- the Esc key ---

TEST_F(ScreensTest, EscClosesTheTopmostPanelPausesPlayAndLeavesTheStartScreenAlone) {
  using game::GameState;
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::function<void()> check;  // 1 s after the key
  };
  // The key is only noted when it is sent and acted on in the next frame, hence the step.
  auto escape = [&] {
    app->input().Key("escape");
    Step();
  };
  // The functions capture by reference and read gp, gd and gui when they run, so they see the
  // scene that Start has built for their own case.
  const Case cases[] = {
      {"start screen", [] {},
       [&] {
         EXPECT_STREQ(gp->CurrentScreenName(), "start");
         EXPECT_FALSE(gp->isSceneTransition);
         EXPECT_EQ(gp->CurrentPanelName(), nullptr);
         EXPECT_EQ(SoundCount("show"), 0);
       }},
      {"rating panel over the start screen",
       [&] {
         ClickButton("ShowRatePanel");
         RunFor(0.5);
       },
       [&] {
         EXPECT_TRUE(gp->OverlayNames().empty());
         EXPECT_STREQ(gp->CurrentScreenName(), "start");
       }},
      {"skins panel over the start screen",
       [&] {
         ClickButton("SkinBtnClick");
         RunFor(1.0);
       },
       [&] {
         EXPECT_FALSE(gp->skinPanel->activeSelf());
         EXPECT_STREQ(gp->CurrentScreenName(), "start");
       }},
      {"level map",
       [&] {
         ClickButton("LevelSceneBtnClick");
         RunFor(0.5);
       },
       [&] { EXPECT_STREQ(gp->CurrentScreenName(), "start"); }},
      {"play", [&] { PlayToPlaying(); },
       [&] {
         // From play the key opens the pause panel, and with a panel open it closes it. The state
         // has to follow both ways, from Playing to pause and back.
         EXPECT_EQ(gd->gameState, GameState::pause);
         EXPECT_STREQ(gp->CurrentPanelName(), "pause");
       }},
      {"pause panel",
       [&] {
         PlayToPlaying();
         ClickButton("PauseBtnClick");
         RunFor(0.5);
       },
       [&] {
         EXPECT_EQ(gp->CurrentPanelName(), nullptr);
         EXPECT_EQ(gd->gameState, GameState::Playing);
       }},
      {"how-to-play panel on its first page",
       [&] {
         PlayToPlaying();
         ClickButton("HelpBtnClick");
         RunFor(0.5);
       },
       [&] {
         EXPECT_EQ(gp->CurrentPanelName(), nullptr);
         EXPECT_EQ(gd->gameState, GameState::Playing);
       }},
      {"win panel: it waits for a choice",
       [&] {
         PlayToPlaying();
         // Set by hand, since the level is not played to its end here. The win panel must stay,
         // because closing it would leave a finished level with no way on.
         gd->gameState = GameState::Win;
         gp->BringDownPanel(PanelType::win);
         RunFor(0.5);
       },
       [&] { EXPECT_STREQ(gp->CurrentPanelName(), "win"); }},
      {"play under a tutorial's mask",
       [&] {
         PlayToPlaying();
         gp->tutorial->tutorialMask->SetActive(true);
       },
       [&] {
         // Under the mask the key does nothing at all: a pause panel would come on top of the
         // tutorial's own steps.
         EXPECT_EQ(gd->gameState, GameState::Playing);
         EXPECT_EQ(gp->CurrentPanelName(), nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(1080, 1920);
    RunFor(0.5);
    c.setUp();
    // Drops the sounds of the start and of setUp, so that check sees only what the key caused.
    Audio().sounds.clear();
    escape();
    RunFor(1.0);
    c.check();
  }
}

// --- window shapes ---

// Every shown control in screen pixels (origin top-left), as far as it is
// not clipped away, by its object's name.
std::vector<std::pair<std::string, engine::Rect>> ControlRects(engine::Application& app) {
  engine::UpdateLayout(app.scene(), app.screen(), app.camera());
  engine::DrawList list;
  list.Build(app.scene(), app.screen(), app.camera());
  std::vector<std::pair<std::string, engine::Rect>> out;
  for (const engine::DrawItem& it : list.items) {
    const auto* b = dynamic_cast<const engine::Button*>(it.source);
    // A control is a hit area that comes from a button which can be pressed. The drawn pictures of
    // the button and disabled buttons are left out.
    if (it.kind != engine::DrawItem::Kind::HitArea || !b || !b->interactable) continue;
    const engine::Affine2 m = list.worldToScreen * it.world;
    const engine::Rect& r = it.rect;
    // Starts from an empty box turned inside out, which the first corner then fixes. All four
    // corners are mapped because the screen's y runs the other way and an object may be turned.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::Vec2 c :
         {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.width, r.y},
          engine::Vec2{r.x, r.y + r.height}, engine::Vec2{r.x + r.width, r.y + r.height}}) {
      const engine::Vec2 p = m.Apply(c);
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
      y1 = std::max(y1, p.y);
    }
    // A negative index means the item is not clipped. Otherwise the box is cut down to the clip,
    // so a half-scrolled map cell counts with its visible part.
    if (it.clip >= 0) {
      const engine::Rect& c = list.clips[it.clip];
      x0 = std::max(x0, c.x), y0 = std::max(y0, c.y);
      x1 = std::min(x1, c.x + c.width), y1 = std::min(y1, c.y + c.height);
      if (x1 <= x0 || y1 <= y0) continue;  // scrolled out of its list
    }
    out.push_back({it.object->name, {x0, y0, x1 - x0, y1 - y0}});
  }
  return out;
}

// Whether two screen rectangles share more than half a pixel each way.
bool Overlap(const engine::Rect& p, const engine::Rect& q) {
  // The shared length is negative when the two lie apart. Boxes from 0 to 100 and from 99.6 to 200
  // share 0.4 and do not overlap, so rounding at touching edges is forgiven.
  const float ox = std::min(p.x + p.width, q.x + q.width) - std::max(p.x, q.x);
  const float oy = std::min(p.y + p.height, q.y + q.height) - std::max(p.y, q.y);
  return ox > 0.5f && oy > 0.5f;
}

// Runs its checks for one window size per parameter, width first. The helpers expect a laid-out
// scene in app and report through EXPECT, so one bad control does not hide the others.
class WindowShapeTest : public ScreensTest,
                        public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // Every shown control lies inside the safe area (given from the bottom-left).
  void ExpectControlsInside(const engine::Rect& safe, const char* where) {
    SCOPED_TRACE(where);
    const float h = static_cast<float>(app->screen().height);
    // Turns the safe area's bottom-left origin into the top-left origin of the control boxes. With
    // h = 1920 and a notch of 96 the safe height is 1824, so top is 96 and bottom 1920.
    const float top = h - safe.y - safe.height, bottom = h - safe.y;
    const auto controls = ControlRects(*app);
    // Without this the loop would pass on a screen where no control was found.
    EXPECT_FALSE(controls.empty());
    for (const auto& [name, r] : controls) {
      EXPECT_GE(r.x, safe.x - 0.5f) << name;
      EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.5f) << name;
      EXPECT_GE(r.y, top - 0.5f) << name;
      EXPECT_LE(r.y + r.height, bottom + 0.5f) << name;
    }
  }
  // The skin behind covers the whole window in the shape it was drawn in:
  // neither squeezed nor stretched, whatever the window's shape.
  void ExpectBackgroundCoversUndistorted() {
    engine::UpdateLayout(app->scene(), app->screen(), app->camera());
    const engine::Image* bg = gui->selectedBG;
    ASSERT_TRUE(bg && bg->sprite);
    const auto* rt = bg->GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr);
    const engine::Rect r = rt->rect();
    auto screenOf = [&](engine::Vec2 p) {
      return app->camera().WorldToScreen(bg->gameObject().TransformPoint(p), app->screen());
    };
    // Local y points up and screen y down, so the upper local edge r.y + r.height gives the
    // top-left screen corner.
    const engine::Vec2 lo = screenOf({r.x, r.y + r.height}), hi = screenOf({r.x + r.width, r.y});
    const float w = static_cast<float>(app->screen().width);
    const float h = static_cast<float>(app->screen().height);
    EXPECT_LE(lo.x, 0.5f);
    EXPECT_LE(lo.y, 0.5f);
    EXPECT_GE(hi.x, w - 0.5f);
    EXPECT_GE(hi.y, h - 0.5f);
    const float shown = (hi.x - lo.x) / (hi.y - lo.y);
    // A square window counts as landscape for the skin, though its board still uses the portrait
    // column, which ends only at 4:3.
    const float drawn =
        static_cast<float>(bg->sprite->width) / static_cast<float>(bg->sprite->height);
    EXPECT_NEAR(shown / drawn, 1.f, 0.01f) << "the skin is distorted";
    // A landscape window shows the skin drawn for landscape, which keeps the
    // scene's landmarks in view instead of cutting them away.
    EXPECT_EQ(drawn > 1.f, w >= h);
  }
  // The board as the player sees it: the tile at column 1 is right of the one
  // at column 0 and as wide on screen as the design makes it at this shape.
  // From 4:3 on each level's board takes the play area's height: its whole
  // extent stands between the safe area's top and the tray, centred over the
  // tray, and no control lies on either.
  void ExpectBoardAtDesignSize(const engine::Rect& safe) {
    const int w = app->screen().width, h = app->screen().height;
    if (!game::PlayShape::IsLandscape(w, h)) {
      ExpectPortraitBoard();
      return;
    }
    // Boards reaching the cells given, on an aligned layer (one that is not
    // shifted), above the level's dealt tiles: the whole grid, a typical
    // level of eight columns and nine rows, and a small one. The level's
    // layout is the two corners alone.
    const int aligned = game::Helper::GetLayerType(1) ? 1 : 2;
    struct Case {
      const char* what;
      int left, bottom, right, top;  // the corner cells
    };
    // The whole grid must come first: its scale is kept in wholeUnit and the smaller boards are
    // compared with it.
    const Case cases[] = {
        {"whole grid", 0, 0, 8, 9}, {"typical", 0, 0, 7, 8}, {"small", 2, 3, 5, 6}};
    // A copy, because the entry is overwritten for each case and put back at the end.
    const std::vector<std::string> dealt = gd->levelData->tileData[gd->currentLv];
    float wholeUnit = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      std::vector<std::string> layout;
      for (auto [col, row] : {std::pair{c.left, c.bottom}, std::pair{c.right, c.top}})
        layout.push_back(std::to_string(aligned) + "," + std::to_string(col) + "," +
                         std::to_string(row) + ",0");
      gd->levelData->tileData[gd->currentLv] = layout;
      // The board's scale follows the current level's layout, so frames have to run before tiles
      // are placed and measured.
      Step(2);
      game::GameTile* lo = Put(aligned, c.left, c.bottom, 1);
      game::GameTile* next = Put(aligned, c.left + 1, c.bottom, 2);
      game::GameTile* hi = Put(aligned, c.right, c.top, 3);
      const engine::Vec2 pLo = ScreenOf(lo), pNext = ScreenOf(next), pHi = ScreenOf(hi);
      // Neighbouring columns are 125 board units apart, so dividing their screen distance by 125
      // gives the scale used for all sizes below.
      const float unit = (pNext.x - pLo.x) / 125;  // screen pixels per board unit
      EXPECT_NEAR(pNext.y, pLo.y, 0.01f);
      const float safeTop = h - safe.y - safe.height;
      // The tile positions are centres and a tile is 125 by 130 units, so the box grows by 62.5
      // and 65 units on the sides. The top row has the smaller y on screen.
      const engine::Rect board{pLo.x - 62.5f * unit, pHi.y - 65 * unit, pHi.x - pLo.x + 125 * unit,
                               pLo.y - pHi.y + 130 * unit};
      EXPECT_GT(board.y, safeTop) << "the board's top row below the notch";
      EXPECT_NEAR(board.x + board.width / 2, w / 2.f, 1.f) << "the board is centred";
      // The tray is centred across the window, beneath the board.
      const engine::Vec2 tray =
          app->camera().WorldToScreen(gp->tileCollectorForAdjust->position().xy(), app->screen());
      EXPECT_NEAR(tray.x, w / 2.f, 1.f);
      // The holder's position lies on the tray's lower edge, so the top is one frame height above
      // it.
      const float trayTop = tray.y - game::kCollectFrameHeight * unit;
      EXPECT_LT(board.y + board.height, trayTop + 0.5f) << "the board's lowest row over the tray";
      EXPECT_LE(tray.y, h - safe.y + 0.5f) << "the tray inside the safe area";
      const engine::Rect trayBox{w / 2.f - game::kCollectFrameWidth * unit / 2, trayTop,
                                 game::kCollectFrameWidth * unit, game::kCollectFrameHeight * unit};
      for (const auto& [name, r] : ControlRects(*app))
        for (const engine::Rect& keep : {board, trayBox})
          EXPECT_FALSE(Overlap(r, keep)) << name << " lies on the board or the tray";
      // Tiles stay below a tenth of the play area's height, however small the board.
      EXPECT_LE(130 * unit, 0.11f * h);
      if (c.left == 0 && c.top == 9) {
        wholeUnit = unit;
        EXPECT_GE(board.height, 0.6f * safe.height) << "the widest board takes the height";
      } else {
        EXPECT_GE(unit, wholeUnit - 1e-4f) << "a smaller board is drawn no smaller";
      }
      // Only for the window without a notch, and only for the case of nine rows, which is the one
      // whose top row is 8.
      if (w == 1600 && h == 900 && safe.height == h && c.top == 8) {
        EXPECT_GE(125 * unit, 80.f) << "a typical level's tiles are large at 1600 x 900";
      }
      // Removes the three tiles before the next case puts its own, so that none of them stays on
      // the board at the wrong scale.
      for (game::GameTile* t : {lo, next, hi}) gp->RemoveGameTile(&t->gameObject(), true);
    }
    // Puts the dealt layout back and lets the board take its scale again, as the test goes on
    // playing this level.
    gd->levelData->tileData[gd->currentLv] = dealt;
    Step(2);
  }
  // The portrait column: the cell pitch follows the shape's scale and the
  // whole grid stands above the tray.
  void ExpectPortraitBoard() {
    game::GameTile* a = Put(0, 0, 4, 1);
    game::GameTile* b = Put(0, 1, 4, 2);
    // The grid's top and bottom rows, on an aligned layer (one that is not shifted).
    const int aligned = game::Helper::GetLayerType(1) ? 1 : 2;
    game::GameTile* top = Put(aligned, 4, 9, 3);
    game::GameTile* bottom = Put(aligned, 4, 0, 4);
    const engine::Vec2 pa = ScreenOf(a), pb = ScreenOf(b);
    const int w = app->screen().width, h = app->screen().height;
    // Design pixels per screen pixel, with the canvas holding 1080 x 1920 whole.
    const float px = std::min(w / 1080.f, h / 1920.f);
    const float scale = game::GamePlay::GetAdjustScale(w, h);
    EXPECT_GE(scale, 0.85f);
    // Compares w / h with 9 / 16 in whole numbers, so 1080 x 1920 falls exactly on the limit:
    // 17280 on both sides. At 1080 x 2400 it is 17280 against 21600, and the scale may shrink as
    // far as 0.85.
    if (w * 16 >= h * 9) {
      EXPECT_EQ(scale, 1.f) << "as wide as the design or wider";
    }
    // At 1080 x 1920 this is 0.9 pixels per board unit, which makes the pitch of neighbouring
    // tiles 112.5 pixels.
    const float unit = 0.9f * scale * px;
    EXPECT_NEAR(pb.x - pa.x, 125 * unit, 0.05f) << "cell pitch on screen";
    EXPECT_NEAR(pb.y, pa.y, 0.01f);
    for (engine::Vec2 p : {pa, pb, ScreenOf(top), ScreenOf(bottom)}) {
      EXPECT_GT(p.x, 0);
      EXPECT_LT(p.x, w);
      EXPECT_GT(p.y, 0);
      EXPECT_LT(p.y, h);
    }
    // The tray is centred across the window, beneath the board.
    const engine::Vec2 tray =
        app->camera().WorldToScreen(gp->tileCollectorForAdjust->position().xy(), app->screen());
    EXPECT_NEAR(tray.x, w / 2.f, 1.f);
    const float trayTop = tray.y - game::kCollectFrameHeight * unit;
    EXPECT_LT(ScreenOf(bottom).y + 65 * unit, trayTop + 0.5f)
        << "the board's lowest row over the tray";
    for (game::GameTile* t : {a, b, top, bottom}) gp->RemoveGameTile(&t->gameObject(), true);
  }
  // No two shown controls lie on each other.
  void ExpectControlsApart(const char* where) {
    SCOPED_TRACE(where);
    const auto controls = ControlRects(*app);
    // The inner loop starts after i, so each pair is compared once and no control with itself.
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j) {
        EXPECT_FALSE(Overlap(controls[i].second, controls[j].second))
            << controls[i].first << " on " << controls[j].first;
      }
  }
};

TEST_P(WindowShapeTest, EveryControlIsInsideTheSafeAreaAndTheBoardKeepsItsSize) {
  const auto [w, h] = GetParam();
  // Each shape is played through twice, with the full window and with a strip of 5 % cut off at
  // the top: 96 pixels at a height of 1920.
  for (float notch : {0.f, 0.05f * h}) {
    SCOPED_TRACE("notch " + std::to_string(notch));
    Start(w, h);
    const engine::Rect safe{0, 0, float(w), float(h) - notch};
    // Set after the first frames have run, so the layout has to follow a change of the safe area
    // and not just its value at launch.
    app->screen().safeArea = safe;
    RunFor(0.6);
    ExpectControlsInside(safe, "start screen");
    ExpectBackgroundCoversUndistorted();
    ClickButton("ShowRatePanel");
    RunFor(0.5);
    ExpectControlsInside(safe, "rating panel");
    ClickButton("RatePanelLaterBtnClick");
    RunFor(0.5);
    ClickButton("PlayBtnClick");
    ASSERT_TRUE(StepUntil([&] { return gd->gameState == game::GameState::Playing; }));
    // Waits until the slide is over, as controls on their way in would still stand outside the
    // window.
    RunFor(0.7);
    ExpectControlsInside(safe, "play screen");
    ExpectControlsApart("play screen");
    ExpectBoardAtDesignSize(safe);
    ClickButton("PauseBtnClick");
    RunFor(0.5);
    ExpectControlsInside(safe, "pause panel");
    ClickButton("ResumeGame");
    RunFor(0.7);
    ClickButton("HelpBtnClick");
    RunFor(0.5);
    ExpectControlsInside(safe, "how-to-play panel");
    ClickButton("CloseBtnClick");
    RunFor(0.7);
    // The panels a level brings, each down on its own.
    using game::GamePlay;
    for (auto [type, where] : {std::pair{GamePlay::PanelType::win, "win panel"},
                               std::pair{GamePlay::PanelType::lose, "level-failed panel"},
                               std::pair{GamePlay::PanelType::second, "out-of-room panel"},
                               std::pair{GamePlay::PanelType::boosterShop, "booster panel"},
                               std::pair{GamePlay::PanelType::newsSkin, "new-skin panel"}}) {
      gp->BringDownPanel(type);
      RunFor(0.7);
      ExpectControlsInside(safe, where);
      // Each panel goes up before the next comes down, so the controls measured belong to one
      // panel at a time.
      gp->BringUpPanel();
      RunFor(0.7);
    }
    gp->ShowSharePanel();
    RunFor(0.7);
    ExpectControlsInside(safe, "share panel");
    ClickButton("NoBtnClick");
    RunFor(0.7);
    // Home, then the skins panel and the level map of the start screen.
    ClickButton("PauseBtnClick");
    RunFor(0.5);
    ClickButton("HomeBtnClick");
    ASSERT_TRUE(StepUntil([&] { return gp->startScene->activeSelf(); }));
    // The start screen is already active while the parts are still sliding. Pressing on too early
    // would fall into the transition and be ignored.
    RunFor(1.5);
    ClickButton("SkinBtnClick");
    RunFor(0.8);
    ExpectControlsInside(safe, "skins panel");
    ClickButton("CloseBtnClick");
    RunFor(0.8);
    ClickButton("LevelSceneBtnClick");
    RunFor(1.2);
    ExpectControlsInside(safe, "level map");
  }
}

// The shapes cover tall phones, the design size, a square and wide windows. 1440 x 1080 and 1024 x
// 768 are exactly 4:3, where the wide arrangement begins, and 1600 x 900 also brings in the check
// on tile size.
INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapeTest,
                         ::testing::Values(std::pair{960, 540}, std::pair{1600, 400},
                                           std::pair{1080, 1080}, std::pair{1440, 1080},
                                           std::pair{1080, 1920}, std::pair{1080, 2340},
                                           std::pair{1080, 2400}, std::pair{1080, 2520},
                                           std::pair{1400, 600}, std::pair{2560, 1080},
                                           std::pair{1600, 900}, std::pair{1024, 768}));

// In the wide arrangement each level's board is drawn as large as it fits:
// a small level's tiles are larger than a tall one's, and whichever level,
// its tiles fly in to places inside the window above the tray, and land
// there again after a shuffle.
TEST_F(ScreensTest, EachLevelsBoardIsDrawnAsLargeAsItFitsAndItsTilesLandInside) {
  Start(1600, 900);
  // Level 3: a three by three block mid-board; level 4: the grid's bottom and top rows.
  std::vector<std::string> small, tall;
  // The two levels have 9 and 18 tiles, multiples of 3 as a playable level needs. Both use columns
  // 3 and 4, which pitch measures.
  for (int c = 3; c < 6; ++c)
    for (int r = 3; r < 6; ++r)
      small.push_back("0," + std::to_string(c) + "," + std::to_string(r) + ",0");
  for (int c = 0; c < 9; ++c)
    for (int r : {0, 9}) tall.push_back("0," + std::to_string(c) + "," + std::to_string(r) + ",0");
  gd->levelData->tileData[3] = small;
  gd->levelData->tileData[4] = tall;
  // The tile pitch on screen, and every tile's drawn box inside the window and above the tray.
  auto expectInside = [&](const char* when) {
    SCOPED_TRACE(when);
    engine::UpdateLayout(app->scene(), app->screen(), app->camera());
    engine::DrawList list;
    list.Build(app->scene(), app->screen(), app->camera());
    const std::optional<engine::Rect> trayBox = list.ScreenBox(*gp->tileCollectorForAdjust);
    EXPECT_TRUE(trayBox);
    int n = 0;
    for (const auto& [key, ref] : gp->gameTileDic) {
      const game::GameTile* t = ref.get();
      // An entry may refer to a tile that no longer exists; such entries are not counted.
      if (!t) continue;
      ++n;
      const std::optional<engine::Rect> box = list.ScreenBox(t->gameObject());
      if (!box) {
        ADD_FAILURE() << key << " is not drawn";
        continue;
      }
      EXPECT_GE(box->x, 0.f) << key;
      EXPECT_GE(box->y, 0.f) << key;
      EXPECT_LE(box->x + box->width, 1600.f) << key;
      if (trayBox) {
        EXPECT_LE(box->y + box->height, trayBox->y + 0.5f) << key << " lies on the tray";
      }
    }
    return n;
  };
  // The row is a parameter because level 4 has tiles in rows 0 and 9 only. A missing tile gives 0,
  // which the check on tallPitch catches.
  auto pitch = [&](int row) {
    const game::GameTile* a = gp->RetriveTile(0, 3, row);
    const game::GameTile* b = gp->RetriveTile(0, 4, row);
    return a && b ? ScreenOf(b).x - ScreenOf(a).x : 0.f;
  };
  PlayToPlaying();
  ASSERT_EQ(gd->currentLv, 3);
  RunFor(0.5);
  EXPECT_EQ(expectInside("level 3 landed"), 9);
  const float smallPitch = pitch(3);
  // Home, and on to level 4 as the Play button offers it.
  ClickButton("PauseBtnClick");
  RunFor(0.5);
  ClickButton("HomeBtnClick");
  ASSERT_TRUE(StepUntil([&] { return gp->startScene->activeSelf(); }));
  RunFor(1.5);
  // Makes Play open level 4, which in this test has not been reached by winning level 3.
  gd->gameSaveData->lastLv = 4;
  ClickButton("PlayBtnClick");
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == game::GameState::Playing; }));
  ASSERT_EQ(gd->currentLv, 4);
  RunFor(0.5);
  EXPECT_EQ(expectInside("level 4 landed"), 18);
  const float tallPitch = pitch(0);
  EXPECT_GT(tallPitch, 0.f);
  EXPECT_GT(smallPitch, tallPitch * 1.15f) << "the small board is drawn larger";
  // The tall board spans the grid's ten rows: it takes most of the height.
  const float span = ScreenOf(gp->RetriveTile(0, 4, 0)).y - ScreenOf(gp->RetriveTile(0, 4, 9)).y;
  EXPECT_GE(span + tallPitch * 130 / 125, 0.6f * 900);
  ASSERT_TRUE(gp->UseShuffleProp());
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == game::GameState::Playing; }, 3.0));
  RunFor(0.5);
  EXPECT_EQ(expectInside("after a shuffle"), 18);
  // The layout now has shuffled tiles but the same extent, so the scale must not be worked out
  // differently.
  EXPECT_NEAR(pitch(0), tallPitch, 0.01f) << "the shuffle keeps the board's size";
}

TEST_F(ScreensTest, AResizedWindowLaysTheGameOutAgain) {
  PlayToPlaying();
  RunFor(0.7);
  // Nearly square: still the portrait column.
  app->screen().SetSize(1200, 1000);
  Step(2);
  for (engine::GameObject* holder : {gp->tileContainerForAdjust, gp->tileCollectorForAdjust})
    EXPECT_EQ(holder->localScale.x, 1.f);
  for (const auto& [name, r] : ControlRects(*app)) {
    EXPECT_GE(r.x, 600 - 281.25f - 0.5f) << name << " stands in the centred portrait column";
    EXPECT_LE(r.x + r.width, 600 + 281.25f + 0.5f) << name;
  }
  // Wide: the board takes the height, the controls stand at its sides.
  app->screen().SetSize(1600, 400);
  Step(2);
  // The play area is 1920 design pixels high, 7680 wide.
  const game::PlayShape::Extent board = gp->BoardExtentNow();
  for (engine::GameObject* holder : {gp->tileContainerForAdjust, gp->tileCollectorForAdjust})
    EXPECT_NEAR(holder->localScale.x, game::PlayShape::LandscapeScale(7680, 1920, board), 1e-5);
  const engine::Vec2 tray =
      app->camera().WorldToScreen(gp->tileCollectorForAdjust->position().xy(), app->screen());
  EXPECT_NEAR(tray.x, 800, 1.f) << "the tray stays centred";
  // Beside the widest board this unit could draw.
  const float boardHalf =
      1125 / 2.f * game::PlayShape::LandscapeUnit(7680, 1920, board) * 400 / 1920;
  int left = 0, right = 0;
  for (const auto& [name, r] : ControlRects(*app)) {
    EXPECT_GE(r.y, -0.5f) << name;
    EXPECT_LE(r.y + r.height, 400.5f) << name;
    // Nine columns of 125 units make 1125, half of it to each side of the centre at 800. A control
    // must stand wholly on one side, not just with its centre.
    EXPECT_TRUE(r.x + r.width <= 800 - boardHalf || r.x >= 800 + boardHalf)
        << name << " stands beside the board";
    (r.x < 800 ? left : right) += 1;
  }
  EXPECT_EQ(left, 2) << "pause and help on the left";
  EXPECT_EQ(right, 3) << "the boosters on the right";
  EXPECT_EQ(gui->selectedBG->sprite, game::Res::instance->skinWideSpArr[0])
      << "the skin drawn for landscape";
  // Back to a tall window, to show that nothing of the wide arrangement sticks: the skin, the
  // scale and the control positions are those of portrait again.
  app->screen().SetSize(1080, 2400);
  Step(2);
  EXPECT_EQ(gui->selectedBG->sprite, game::Res::instance->skinSpArr[0])
      << "the portrait skin again";
  EXPECT_NEAR(gp->tileContainerForAdjust->localScale.x, game::GamePlay::GetAdjustScale(1080, 2400),
              1e-6);
  for (const auto& [name, r] : ControlRects(*app)) {
    EXPECT_GE(r.x, -0.5f) << name;
    EXPECT_LE(r.x + r.width, 1080.5f) << name;
  }
}

// --- safe area ---

TEST(SafeAreaFit, ANotchMovesOnlyTheTopEdge) {
  using A = game::SafeArea::Anchors;
  struct Case {
    engine::Rect safe;
    int w, h;
    bool conformX, conformY;
    A expected;
  };
  // Anchors are fractions of the window. 1800 / 1920 gives 0.9375 for the top, and 60 + 1740 ends
  // at the same height. With a direction not conformed to, its anchors stay at 0 and 1.
  const Case cases[] = {
      {{0, 0, 1080, 1920}, 1080, 1920, true, true, {{0, 0}, {1, 1}}},
      {{0, 0, 1080, 1800}, 1080, 1920, true, true, {{0, 0}, {1, 0.9375f}}},
      // A safe area that also keeps clear of the bottom still reaches the bottom edge.
      {{0, 60, 1080, 1740}, 1080, 1920, true, true, {{0, 0}, {1, 0.9375f}}},
      {{40, 0, 1000, 1800}, 1080, 1920, true, true, {{40.f / 1080, 0}, {1040.f / 1080, 0.9375f}}},
      {{40, 0, 1000, 1800}, 1080, 1920, false, true, {{0, 0}, {1, 0.9375f}}},
      {{40, 0, 1000, 1800}, 1080, 1920, true, false, {{40.f / 1080, 0}, {1040.f / 1080, 1}}},
      {{0, 0, 0, 0}, 0, 0, true, true, {{0, 0}, {1, 1}}},  // no screen: nothing to follow
  };
  for (const Case& c : cases) {
    const A a = game::SafeArea::ComputeAnchors(c.safe, c.w, c.h, c.conformX, c.conformY);
    EXPECT_NEAR(a.min.x, c.expected.min.x, 1e-5);
    // Compared exactly and with a fixed 0, because the lower edge is never derived from the safe
    // area, even when that starts at 60.
    EXPECT_EQ(a.min.y, 0.f);
    EXPECT_NEAR(a.max.x, c.expected.max.x, 1e-5);
    EXPECT_NEAR(a.max.y, c.expected.max.y, 1e-5);
  }
}

TEST_F(ScreensTest, SafeAreaFitMovesTheTopOfTheScreensOnly) {
  // Screen pixels (y down) of the play screen's top and bottom blocks.
  auto edges = [&] {
    engine::GameObject* top = gp->gamePlayScene->Find("playingUI/TopAnchor");
    // Both blocks are looked up at each call, so the same function serves the scene built later in
    // the test.
    engine::GameObject* bottom = gp->gamePlayScene->Find("playingUI/BottomAnchor");
    return std::pair{app->camera().WorldToScreen(top->position().xy(), app->screen()).y,
                     app->camera().WorldToScreen(bottom->position().xy(), app->screen()).y};
  };
  const auto [top0, bottom0] = edges();
  EXPECT_NEAR(top0, 0, 0.01);
  EXPECT_NEAR(bottom0, 1920, 0.01);

  Build(1080, 1920, false);
  // Set before the first frame, as on a device that has its notch from the start.
  app->screen().safeArea = {0, 0, 1080, 1800};  // a 120-pixel notch at the top
  auto* fitter = refs.uiCanvas->GetComponentInChildren<game::SafeArea>();
  ASSERT_NE(fitter, nullptr);
  // The flag is false until the fit has been done, and one frame is enough to do it.
  EXPECT_FALSE(gd->isApplySafeArea);
  Step();
  EXPECT_TRUE(gd->isApplySafeArea);
  ASSERT_NE(fitter->Panel, nullptr);
  EXPECT_NEAR(fitter->Panel->anchorMax.y, 0.9375f, 1e-5);
  EXPECT_EQ(fitter->LastSafeArea, (engine::Rect{0, 0, 1080, 1800}));
  const auto [top1, bottom1] = edges();
  // The top block moves down by the 120 pixels of the notch while the bottom block stays on the
  // window's edge.
  EXPECT_NEAR(top1, 120, 0.01);
  EXPECT_NEAR(bottom1, 1920, 0.01);
  Step();
  // The rest positions were taken after the fit.
  EXPECT_TRUE(gp->isGetEdgePos);
  // If the positions were taken before the fit, the parts would slide back to where they stood
  // without the notch.
  EXPECT_EQ(gp->playScenetopPartOriginPos, gp->playSceneTopPart->localPosition.xy());

  // A rotation or a new notch is picked up on the next frame.
  app->screen().SetSize(1920, 1080);
  app->screen().safeArea = {100, 0, 1720, 1080};
  Step();
  EXPECT_EQ(fitter->LastOrientation, game::SafeArea::Orientation::Landscape);
  // The left edge now starts 100 pixels in, and the top goes back to 1 because this safe area
  // reaches the full height.
  EXPECT_NEAR(fitter->Panel->anchorMin.x, 100.f / 1920, 1e-5);
  EXPECT_NEAR(fitter->Panel->anchorMax.y, 1.f, 1e-5);
}

TEST_F(ScreensTest, SafeAreaWithoutARectangleRemovesItself) {
  engine::GameObject* stray = app->scene().CreateObject("Stray");
  stray->AddComponent<game::SafeArea>();
  // Two frames give the component time to start, find no rectangle to fit and have its object
  // removed.
  Step();
  Step();
  EXPECT_EQ(app->scene().FindDeep("Stray"), nullptr);
}

}  // namespace
}  // namespace gametest
