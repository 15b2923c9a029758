// The opening fly-in: start sides by layer, the timeline of a fresh deal and
// of a shuffle, the tint and colliders during the flight, and the level-start
// extras (booster offers, the new-skin announcement, tutorials).
#include <map>

#include "PlayFixture.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "game/NeedClickObj.h"
#include "game/NewSkinPanel.h"

namespace gametest {
namespace {

using game::GameState;
using game::GameTile;

// Checks the flight that brings a dealt level onto the board, and what the start of the level adds
// once it is over. DealLayers writes a small layout and starts the deal, Watch steps frame by
// frame and records the layer sounds and the start of play, and ExpectAt compares those times with
// the exact ones. Watch measures from its own call, so it has to follow directly on the deal or
// shuffle being timed. The later tests let the flight pass and look at booster gifts, the skin
// announcement and the tutorials.
class OpeningTest : public PlayFixture {
 protected:
  // Deals `layers` layers on level lv, three free tiles each, and one covered
  // tile on layer 0 when there is a layer above it.
  void DealLayers(int lv, int layers) {
    // An entry gives layer, column, row and the number of tiles covering it. Each layer takes its
    // own three columns, so layer 1 uses 3 to 5 and the layers do not overlap. The tile at column
    // 0 is covered only because its entry says 1.
    std::vector<std::string> layout;
    for (int l = 0; l < layers; ++l)
      for (int c = 0; c < 3; ++c)
        layout.push_back(std::to_string(l) + "," + std::to_string(c + 3 * l) + ",8,0");
    if (layers > 1) layout[0] = "0,0,8,1";
    // The level number and its layout have to be in place before InitGameTileData, which deals
    // from them and starts the flight.
    gd->currentLv = lv;
    gd->levelData->tileData[lv] = layout;
    gp->InitGameTileData();
  }
  // Steps up to `seconds` and notes when each "switch" sound and the start of play came.
  void Watch(double seconds) {
    const double t0 = Now();
    // Starts at the present end of the sound list, so sounds of an earlier deal are not counted.
    size_t seen = Audio().sounds.size();
    while (Now() - t0 < seconds) {
      Step();
      // One step can add several sounds; each of them gets the time of that step.
      for (; seen < Audio().sounds.size(); ++seen)
        if (Audio().sounds[seen] == "switch") switchTimes.push_back(Now() - t0);
      // Keeps the first moment only; a negative value means that play has not started yet.
      if (playTime < 0 && gd->gameState == GameState::Playing) playTime = Now() - t0;
    }
  }
  std::vector<double> switchTimes;
  double playTime = -1;
};

// A frame-stepped time is at most one frame after the exact moment.
void ExpectAt(double actual, double exact) {
  // The small slack on both sides absorbs rounding in the summed frame times. For an exact time of
  // 0.35 s, anything up to about 0.367 s passes.
  EXPECT_GE(actual + 1e-5, exact);
  EXPECT_LT(actual, exact + 1.0 / 60 + 1e-5);
}

// The single layer starts at 0.35 s, and play begins 0.4 s after that. The tile waits above its
// place by the height of edge point 0, with its collider off until the flight is over.
TEST_F(OpeningTest, OneLayerComesFromAboveAndPlayStartsAt075) {
  DealLayers(3, 1);
  const GameTile* t = gp->RetriveTile(0, 0, 8);
  const engine::Vec3 target = game::GamePlay::GetTilePosition(0, 8, true);
  EXPECT_EQ(t->gameObject().localPosition,
            (engine::Vec3{target.x, target.y + gp->edgePointsArr[0]->localPosition.y, 0}));
  EXPECT_FALSE(t->GetComponent<engine::BoxCollider2D>()->enabled);
  Watch(1.5);
  ASSERT_EQ(switchTimes.size(), 1u);
  ExpectAt(switchTimes[0], 0.35);
  ExpectAt(playTime, 0.75);
  EXPECT_EQ(t->gameObject().localPosition, target);
  EXPECT_TRUE(t->GetComponent<engine::BoxCollider2D>()->enabled);
}

// Layers start 0.15 s apart and play begins 0.4 s after the last start. For four layers that is
// 0.35 + 3 × 0.15 = 0.8 s, and then 1.2 s.
TEST_F(OpeningTest, FourLayersStartOneAfterAnotherWithOneSoundEach) {
  DealLayers(3, 4);
  Watch(2.0);
  ASSERT_EQ(switchTimes.size(), 4u);
  const double starts[4] = {0.35, 0.5, 0.65, 0.8};
  for (int l = 0; l < 4; ++l) ExpectAt(switchTimes[l], starts[l]);
  ExpectAt(playTime, 1.2);
}

// The four sides repeat, so layer 4 comes from the same side as layer 0. Even layers are shifted
// only in height and odd ones only sideways. The test takes the middle tile of each layer.
TEST_F(OpeningTest, EachLayerStartsFromItsSide) {
  DealLayers(3, 5);
  const engine::Vec3 edge[4] = {
      gp->edgePointsArr[0]->localPosition, gp->edgePointsArr[1]->localPosition,
      gp->edgePointsArr[2]->localPosition, gp->edgePointsArr[3]->localPosition};
  const engine::Vec3 offset[5] = {
      {0, edge[0].y}, {edge[1].x, 0}, {0, edge[2].y}, {edge[3].x, 0}, {0, edge[0].y}};
  for (int l = 0; l < 5; ++l) {
    SCOPED_TRACE(l);
    const GameTile* t = gp->RetriveTile(l, 1 + 3 * l, 8);
    const engine::Vec3 target =
        game::GamePlay::GetTilePosition(1 + 3 * l, 8, game::Helper::GetLayerType(l));
    EXPECT_EQ(t->gameObject().localPosition, target + offset[l]);
  }
  // These signs tie the indices to above, right, below and left. The offsets alone would also
  // match if all edge points lay at zero.
  EXPECT_GT(edge[0].y, 0);
  EXPECT_GT(edge[1].x, 0);
  EXPECT_LT(edge[2].y, 0);
  EXPECT_LT(edge[3].x, 0);
}

// Layer 0 starts at 0.35 s, so the check at 0.65 s falls within its flight. By 1.1 s the tint has
// been applied, and the collider is on for a covered tile too.
TEST_F(OpeningTest, CoveredTileFliesInWhiteAndTurnsGreyAfterLanding) {
  DealLayers(3, 2);
  const GameTile* covered = gp->RetriveTile(0, 0, 8);
  ASSERT_EQ(covered->PileCnt(), 1);
  EXPECT_EQ(covered->tileSp->color, engine::Color::White());
  RunFor(0.35 + 0.3);  // in flight
  EXPECT_EQ(covered->tileSp->color, engine::Color::White());
  EXPECT_FALSE(covered->GetComponent<engine::BoxCollider2D>()->enabled);
  RunFor(0.45);
  EXPECT_EQ(covered->tileSp->color, GameTile::kCoveredTint);
  EXPECT_TRUE(covered->GetComponent<engine::BoxCollider2D>()->enabled);
}

// Without the opening delay of a fresh deal, the layers start 0.2 s earlier, at 0.15 s and 0.3 s,
// and play begins at 0.7 s. Level 8 gives a booster on a fresh start, so an unchanged stock shows
// that the extras were left out.
TEST_F(OpeningTest, AfterAShuffleEverythingIsEarlierAndNoExtrasRun) {
  DealLayers(8, 2);
  RunFor(2.0);
  ASSERT_EQ(gd->gameState, GameState::Playing);
  // The fresh deal of level 8 opened its booster tutorial. It is ended here, so that tutorial mode
  // at the end of the test could only come from the shuffle.
  gp->tutorial->FinishTutorialUI();
  const int hints = gd->gameSaveData->propRecDic[1];
  gd->gameSaveData->showPropAdRecDic[0] = true;
  gd->gameState = GameState::prepare;
  gp->RunOpenAnim(false);
  Watch(1.5);
  ASSERT_EQ(switchTimes.size(), 2u);
  ExpectAt(switchTimes[0], 0.15);
  ExpectAt(switchTimes[1], 0.3);
  ExpectAt(playTime, 0.7);
  EXPECT_EQ(gd->gameSaveData->propRecDic[1], hints);
  EXPECT_FALSE(gp->tutorial->isOnTutorialMode);
  EXPECT_EQ(gd->gameSaveData->showPropAdRecDic.size(), 1u);
}

// Takes away all three tiles of layer 1 before their start at 0.5 s. Their sound must not come,
// yet play still waits for the planned 0.5 + 0.4 = 0.9 s.
TEST_F(OpeningTest, TileGoneBeforeItsFlightIsSkipped) {
  DealLayers(3, 2);
  for (int c = 3; c < 6; ++c) gp->RemoveGameTile(&gp->RetriveTile(1, c, 8)->gameObject(), true);
  Watch(1.5);
  EXPECT_EQ(switchTimes.size(), 1u);  // layer 1 never starts
  ExpectAt(playTime, 0.9);            // the start was timed when the run began
}

// Offers marked before the deal are wiped by a fresh start, while the start after a shuffle keeps
// them.
TEST_F(OpeningTest, FreshStartClearsTheFreeBoosterOffers) {
  gd->gameSaveData->showPropAdRecDic = {{0, true}, {2, true}};
  DealLayers(3, 1);
  RunFor(1.0);
  EXPECT_TRUE(gd->gameSaveData->showPropAdRecDic.empty());
}

// The announcement holds back play: after 3 s the state is still prepare, where a plain one-layer
// level would have started at 0.75 s. The level is marked as announced while the panel is still
// open, and play follows about 0.4 s after it closes.
TEST_F(OpeningTest, SkinLevelAnnouncesTheSkinFirstAndPlaysAfterItCloses) {
  DealLayers(12, 1);
  RunFor(3.0);
  EXPECT_EQ(gd->gameState, GameState::prepare);
  EXPECT_TRUE(gd->gameSaveData->showNewSkinRecDic.at(12));
  ASSERT_TRUE(gp->currentBringDownPanelType.has_value());
  EXPECT_EQ(*gp->currentBringDownPanelType, game::GamePlay::PanelType::newsSkin);
  EXPECT_TRUE(gp->newSkinPanel->activeSelf());
  EXPECT_EQ(gp->newSkinPanel->localPosition, (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(SoundCount("show"), 1);
  gp->newSkinPanel->GetComponent<game::NewSkinPanel>()->CloseBtnClick();
  RunFor(0.38);
  EXPECT_EQ(gd->gameState, GameState::prepare);
  RunFor(0.05);
  EXPECT_EQ(gd->gameState, GameState::Playing);
  EXPECT_FALSE(gp->newSkinPanel->activeSelf());
  EXPECT_EQ(SoundCount("show"), 2);
  // The second start of the level plays at once.
  gd->gameState = GameState::prepare;
  gp->StartTheGame(true);
  EXPECT_EQ(gd->gameState, GameState::Playing);
}

TEST_F(OpeningTest, BoosterLevelsGiveOneFreeBoosterAndPointAtItsButton) {
  struct Case {
    int lv, propType;
    // A pointer to member, so the button is looked up through gp only after Build and the deal
    // have run for that case.
    engine::GameObject* game::GamePlay::*button;
  };
  for (const Case& c :
       {Case{8, 1, &game::GamePlay::maigicBtn}, Case{11, 2, &game::GamePlay::shuffleBtn}}) {
    SCOPED_TRACE(c.lv);
    Build(1080, 1920);
    const int stock = gd->gameSaveData->propRecDic[c.propType];
    DealLayers(c.lv, 1);
    RunFor(1.0);
    EXPECT_EQ(gd->gameState, GameState::Playing);
    EXPECT_EQ(gd->gameSaveData->propRecDic[c.propType], stock + 1);
    // The badge shows the booster just given, not the stock before it.
    EXPECT_EQ(gui->propNumTxArr[c.propType]->text, std::to_string(stock + 1));
    EXPECT_TRUE(gp->tutorial->isOnTutorialMode);
    engine::GameObject* button = gp->*c.button;
    EXPECT_NE(button->GetComponent<game::NeedClickObj>(), nullptr);
    ASSERT_NE(button->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_TRUE(button->GetComponent<engine::Canvas>()->overrideSorting);
    EXPECT_EQ(button->GetComponent<engine::Canvas>()->sortingLayerName, "tutorial");
    // Each start until the booster is used gives one more.
    gp->StartTheGame(true);
    EXPECT_EQ(gd->gameSaveData->propRecDic[c.propType], stock + 2);
  }
}

// With the done mark set, level 8 gives neither the tutorial nor the free booster that belongs to
// it.
TEST_F(OpeningTest, BoosterTutorialOnceDoneIsNotShownAgain) {
  gd->gameSaveData->isShowMagicTutorial = true;
  const int stock = gd->gameSaveData->propRecDic[1];
  DealLayers(8, 1);
  RunFor(1.0);
  EXPECT_EQ(gd->gameSaveData->propRecDic[1], stock);
  EXPECT_FALSE(gp->tutorial->isOnTutorialMode);
}

// The layout holds two rows of three for the six guided taps, and three more tiles in row 0 that
// remain for the drawing check at the end.
TEST_F(OpeningTest, FirstLevelStartsItsTileTutorialAboveTheMask) {
  std::vector<std::string> layout = {"0,3,4,0", "0,4,4,0", "0,5,4,0",
                                     "0,5,6,0", "0,6,6,0", "0,7,6,0"};
  for (int c = 0; c < 3; ++c) layout.push_back("0," + std::to_string(c) + ",0,0");
  gd->currentLv = 1;
  gd->levelData->tileData[1] = layout;
  gp->InitGameTileData();
  EXPECT_FALSE(gp->tutorial->isOnTutorialMode);
  RunFor(1.0);
  EXPECT_EQ(gd->gameState, GameState::Playing);
  EXPECT_TRUE(gp->tutorial->isOnTutorialMode);
  EXPECT_TRUE(gp->tutorial->tutorialMask->activeSelf());
  const GameTile* first = gp->RetriveTile(0, 3, 4);
  EXPECT_NE(first->GetComponent<game::NeedClickObj>(), nullptr);
  EXPECT_EQ(first->tileSp->sortingLayerName, "tutorial");
  auto* frameCanvas = gp->tileCollectorForAdjust->GetComponent<engine::Canvas>();
  ASSERT_NE(frameCanvas, nullptr);
  EXPECT_TRUE(frameCanvas->overrideSorting);
  EXPECT_EQ(frameCanvas->sortingLayerName, "tutorial");
  // Six guided taps end it and give the frame its usual drawing back.
  RunFor(0.1);  // the tiles become touchable 0.7 s after their start
  // Each pair is a column and a row, in the order the tutorial asks for them: row 4 from left to
  // right, then row 6.
  const int order[6][2] = {{3, 4}, {4, 4}, {5, 4}, {5, 6}, {6, 6}, {7, 6}};
  for (auto& p : order) {
    GameTile* t = gp->RetriveTile(0, p[0], p[1]);
    Tap(t);
    EXPECT_TRUE(InFrame(t)) << p[0] << "," << p[1] << " index " << gp->tutorial->currentClickIndex;
  }
  EXPECT_FALSE(gp->tutorial->isOnTutorialMode);
  EXPECT_EQ(gp->tileCollectorForAdjust->GetComponent<engine::Canvas>(), nullptr);
  EXPECT_FALSE(gp->tutorial->tutorialMask->activeSelf());
  // A tile picked after the tutorial draws over the tray, not under it.
  RunFor(1.0);
  GameTile* later = gp->RetriveTile(0, 0, 0);
  Tap(later);
  RunFor(0.5);
  engine::DrawList list;
  list.Build(app->scene(), app->screen(), app->camera());
  // A later place in the list is drawn later and so lies on top. If an object has several items,
  // the last one counts, and -1 means it was not found.
  int tileAt = -1, trayAt = -1;
  for (size_t i = 0; i < list.items.size(); ++i) {
    if (list.items[i].object == &later->gameObject()) tileAt = static_cast<int>(i);
    if (list.items[i].object->name == "CollectFrame") trayAt = static_cast<int>(i);
  }
  ASSERT_GE(tileAt, 0);
  ASSERT_GE(trayAt, 0);
  EXPECT_GT(tileAt, trayAt);
}

TEST_F(OpeningTest, TheTutorialMaskKeepsPausePressesButLetsTheTileTapThrough) {
  auto events = engine::InstallEventSystem(*app);  // the interface's pointer routing, as in a run
  std::vector<std::string> layout = {"0,3,4,0", "0,4,4,0", "0,5,4,0",
                                     "0,5,6,0", "0,6,6,0", "0,7,6,0"};
  for (int c = 0; c < 3; ++c) layout.push_back("0," + std::to_string(c) + ",0,0");
  gd->currentLv = 1;
  gd->levelData->tileData[1] = layout;
  gp->InitGameTileData();
  // The layer starts at 0.35 s and its tiles can be touched 0.7 s later, at 1.05 s, so this wait
  // is long enough for the tap below.
  RunFor(1.2);
  ASSERT_TRUE(gp->tutorial->isOnTutorialMode);
  engine::GameObject* pause = app->scene().FindDeep("PauseBtn");
  ASSERT_NE(pause, nullptr);
  TapAt(app->camera().WorldToScreen(pause->position().xy(), app->screen()));
  RunFor(0.6);
  EXPECT_EQ(gd->gameState, GameState::Playing) << "the mask covers the pause button";
  GameTile* first = gp->RetriveTile(0, 3, 4);
  Tap(first);
  EXPECT_TRUE(InFrame(first)) << "the tutorial's tile is tapped through the mask";
}

}  // namespace
}  // namespace gametest
