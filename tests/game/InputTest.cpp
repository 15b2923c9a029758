// The touch loop: what a press, a slide and a release select and pick, which
// tile wins under the finger, the states and tutorials that restrict it, and
// the controller's start-up.
#include <cmath>

#include "PlayFixture.h"
#include "game/NeedClickObj.h"
#include "game/PlayShape.h"
#include "game/SafeArea.h"

namespace gametest {
namespace {

using game::GameState;
using game::GameTile;

class InputTest : public PlayFixture {
 protected:
  engine::Vec2 Centre(const GameTile* t) {
    return BoardToScreen(t->gameObject().localPosition.xy());
  }
};

TEST_F(InputTest, PressLiftsTheTileAndReleasePicksIt) {
  Play();
  GameTile* t = Put(0, 2, 2, 1);
  Down(Centre(t));
  EXPECT_TRUE(t->IsSelected());
  EXPECT_EQ(t->tileSp->sortingOrder, 1000);
  EXPECT_EQ(gp->currentSelectTile.get(), t);
  RunFor(0.2);
  EXPECT_FLOAT_EQ(t->gameObject().localScale.x, 1.25f);
  EXPECT_TRUE(gp->collectTileList.empty());  // nothing is picked while held
  Up();
  EXPECT_TRUE(InFrame(t));
  EXPECT_FALSE(t->IsSelected());
  EXPECT_FALSE(gp->isMouseDown);
  EXPECT_EQ(gp->currentSelectTile.get(), nullptr);
}

TEST_F(InputTest, SlidingOntoACoveredTilePicksNothing) {
  Play();
  GameTile* free = Put(0, 0, 0, 1);
  GameTile* covered = Put(0, 5, 4, 2, 1);
  Put(1, 4, 4, 3);  // layer 1 is shifted on level 3: it covers (5,4) of layer 0 on its left half
  Down(Centre(free));
  ASSERT_TRUE(free->IsSelected());
  // A point of the covered tile that the covering tile does not reach.
  Move(BoardToScreen({5 * 125.f + 45, 4 * 130.f - 50}));
  EXPECT_FALSE(free->IsSelected());
  EXPECT_FALSE(covered->IsSelected());
  Up();
  EXPECT_TRUE(gp->collectTileList.empty());
  EXPECT_EQ(gp->gameTileDic.size(), 3u);
  RunFor(0.2);
  EXPECT_FLOAT_EQ(free->gameObject().localScale.x, 1.f);
  EXPECT_EQ(free->tileSp->sortingOrder, 0);
}

TEST_F(InputTest, SlidingToAnotherFreeTilePicksThatOne) {
  Play();
  GameTile* first = Put(0, 0, 0, 1);
  GameTile* second = Put(0, 3, 0, 2);
  Down(Centre(first));
  Move(Centre(second));
  EXPECT_FALSE(first->IsSelected());
  EXPECT_TRUE(second->IsSelected());
  Up();
  EXPECT_TRUE(InFrame(second));
  EXPECT_FALSE(InFrame(first));
}

TEST_F(InputTest, WithinALayerTheNearestCentreWins) {
  Play();
  GameTile* left = Put(0, 2, 0, 1);
  GameTile* right = Put(0, 3, 0, 2);
  struct Case {
    float x;  // board units; the tiles meet at 312.5, the touch circle reaches both
    GameTile* expected;
  };
  for (const Case& c : {Case{300, left}, Case{310, left}, Case{315, right}, Case{330, right}}) {
    SCOPED_TRACE(c.x);
    Down(BoardToScreen({c.x, 10}));
    EXPECT_EQ(gp->currentSelectTile.get(), c.expected);
    app->input().PointerUp(BoardToScreen({-500, -500}));  // released off the board: nothing picked
    Step();
    ASSERT_TRUE(gp->collectTileList.empty());
  }
}

TEST_F(InputTest, UpperLayerWinsWhereTilesOverlap) {
  Play();
  GameTile* lower = Put(2, 4, 4, 1, 1);  // layer 2 aligned, covered by the layer-3 tile
  GameTile* upper = Put(3, 3, 3, 2);     // layer 3 shifted: centre (437.5, 455)
  // In the overlap, much nearer to the lower tile's centre (500, 520).
  TapAt(BoardToScreen({490, 510}));
  EXPECT_TRUE(InFrame(upper));
  EXPECT_FALSE(InFrame(lower));
}

TEST_F(InputTest, TouchesDuringPrepareDoNothingAndTheFirstAfterPlayStartsWorks) {
  GameTile* t = Put(0, 2, 2, 1);
  for (GameState s : {GameState::prepare, GameState::pause, GameState::Win, GameState::Lose}) {
    gd->gameState = s;
    Tap(t);
    EXPECT_FALSE(InFrame(t));
  }
  // A press held while play starts selects from the next frame on.
  gd->gameState = GameState::prepare;
  Down(Centre(t));
  EXPECT_FALSE(t->IsSelected());
  Play();
  Step();
  EXPECT_TRUE(t->IsSelected());
  Up();
  EXPECT_TRUE(InFrame(t));
}

TEST_F(InputTest, ReleasePicksTheSelectionWhateverTheStateHasBecome) {
  Play();
  GameTile* t = Put(0, 2, 2, 1);
  Down(Centre(t));
  gd->gameState = GameState::pause;
  Up();
  EXPECT_TRUE(InFrame(t));
}

TEST_F(InputTest, PressTakenByTheInterfaceNeverReachesTheBoard) {
  Play();
  GameTile* t = Put(0, 2, 2, 1);
  app->onInput = [this] {
    if (app->input().GetMouseButtonDown()) app->input().ConsumePointer();
  };
  Tap(t);
  EXPECT_FALSE(InFrame(t));
  app->onInput = nullptr;
  Tap(t);
  EXPECT_TRUE(InFrame(t));
}

TEST_F(InputTest, DuringALevelTutorialOnlyTheMarkedTileCanBePicked) {
  gd->currentLv = 1;
  Play();
  GameTile* unmarked = Put(0, 0, 0, 1);
  GameTile* marked = Put(0, 2, 0, 2);
  GameTile* next = Put(0, 4, 0, 2);
  gp->tutorial->AddNeedClickObj(&marked->gameObject());
  gp->tutorial->AddNeedClickObj(&next->gameObject());
  gp->tutorial->ShowTutorial();
  Down(Centre(unmarked));
  EXPECT_FALSE(unmarked->IsSelected());
  Up();
  EXPECT_FALSE(InFrame(unmarked));
  Tap(marked);
  EXPECT_TRUE(InFrame(marked));
  EXPECT_EQ(marked->tileSp->sortingLayerName, "tutorial");  // a marked tile stays above the mask
  EXPECT_NE(next->GetComponent<game::NeedClickObj>(), nullptr);
  EXPECT_EQ(gp->tutorial->currentClickIndex, 2);
  Tap(next);  // the last tap ends the tutorial before the pick
  EXPECT_TRUE(InFrame(next));
  EXPECT_FALSE(gp->tutorial->isOnTutorialMode);
  Tap(unmarked);
  EXPECT_TRUE(InFrame(unmarked));
}

TEST_F(InputTest, TutorialModeDoesNotRestrictOtherLevels) {
  gd->currentLv = 3;
  Play();
  GameTile* t = Put(0, 0, 0, 1);
  gp->tutorial->isOnTutorialMode = true;
  Tap(t);
  EXPECT_TRUE(InFrame(t));
}

TEST_F(InputTest, FirstPickOnTheUndoLevelStartsTheUndoTutorial) {
  gd->currentLv = 5;
  Play();
  GameTile* first = Put(0, 0, 0, 1);
  GameTile* second = Put(0, 2, 0, 2);
  const int stock = gd->gameSaveData->propRecDic[0];
  Tap(first);
  EXPECT_TRUE(InFrame(first));
  EXPECT_EQ(gd->gameSaveData->propRecDic[0], stock + 1);
  EXPECT_TRUE(gp->tutorial->isOnTutorialMode);
  ASSERT_EQ(gp->tutorial->needClickObjsList.size(), 1u);
  EXPECT_EQ(gp->tutorial->needClickObjsList[0].get(), gp->undoBtn);
  EXPECT_NE(gp->undoBtn->GetComponent<game::NeedClickObj>(), nullptr);
  Tap(second);  // only the undo button goes on now
  EXPECT_FALSE(InFrame(second));
  EXPECT_EQ(gd->gameSaveData->propRecDic[0], stock + 1);
}

TEST_F(InputTest, UndoTutorialOnceDoneGivesNothingMore) {
  gd->currentLv = 5;
  gd->gameSaveData->isShowUndoTutorial = true;
  Play();
  GameTile* t = Put(0, 0, 0, 1);
  const int stock = gd->gameSaveData->propRecDic[0];
  Tap(t);
  EXPECT_TRUE(InFrame(t));
  EXPECT_EQ(gd->gameSaveData->propRecDic[0], stock);
  EXPECT_FALSE(gp->tutorial->isOnTutorialMode);
}

TEST_F(InputTest, RestPositionsWaitForTheSafeAreaFit) {
  Build(1080, 1920, false);
  refs.uiCanvas->GetComponentInChildren<game::SafeArea>()->enabled = false;
  gp->playSceneTopPart->localPosition = {0, 777};
  Step(5);
  EXPECT_EQ(game::Helper::GP, gp);
  EXPECT_FALSE(gp->isGetEdgePos);
  gd->isApplySafeArea = true;
  Step();
  EXPECT_TRUE(gp->isGetEdgePos);
  EXPECT_EQ(gp->playScenetopPartOriginPos, (engine::Vec2{0, 777}));
  EXPECT_EQ(gp->startScenetopPartOriginPos, gp->startSceneTopPart->localPosition.xy());
  EXPECT_EQ(gp->startScenebottomPartOriginPos, gp->startSceneBottomPart->localPosition.xy());
  EXPECT_EQ(gp->eachTileThreeStarScore, 275);
}

TEST_F(InputTest, SafeAreaFitterReleasesTheWaitWhenItsSceneStarts) {
  Build(1080, 1920, false);
  EXPECT_FALSE(gd->isApplySafeArea);
  Step(2);
  EXPECT_TRUE(gd->isApplySafeArea);
  EXPECT_TRUE(gp->isGetEdgePos);
}

class ScreenShapeTest : public PlayFixture,
                        public ::testing::WithParamInterface<std::tuple<int, int, float>> {};

TEST_P(ScreenShapeTest, BoardAndFrameScaleWithTheScreenShape) {
  const auto [w, h, scale] = GetParam();
  Build(w, h);
  // A level reaching the grid's corners, on a layer that is not shifted.
  gd->levelData->tileData[gd->currentLv] = {"0,0,0,0", "0,4,5,0", "0,8,9,0"};
  ASSERT_TRUE(game::Helper::GetLayerType(0));
  Step();
  EXPECT_NEAR(game::GamePlay::GetAdjustScale(w, h), scale, 1e-3);
  // From 4:3 on the board fills the window's height instead (the wide
  // arrangement), the play area 1920 design pixels high.
  const float held = game::PlayShape::IsLandscape(w, h)
                         ? game::PlayShape::LandscapeScale(1920.f * w / h, 1920)
                         : scale;
  for (engine::GameObject* holder : {gp->tileContainerForAdjust, gp->tileCollectorForAdjust}) {
    EXPECT_NEAR(holder->localScale.x, held, 1e-3);
    EXPECT_NEAR(holder->localScale.y, held, 1e-3);
  }
  // Picking still finds the tile under the finger at this scale.
  Play();
  GameTile* t = Put(0, 8, 9, 1);
  Tap(t);
  EXPECT_TRUE(InFrame(t));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenShapeTest,
    ::testing::Values(std::make_tuple(1080, 1920, 1.f), std::make_tuple(1080, 2340, 0.899f),
                      // Wider than 9:16: laid out as 9:16, never smaller.
                      std::make_tuple(1536, 2048, 1.f), std::make_tuple(1920, 1080, 1.f),
                      std::make_tuple(1600, 400, 1.f), std::make_tuple(720, 1280, 1.f)));

}  // namespace
}  // namespace gametest
