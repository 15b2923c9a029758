// The collect frame: where a picked tile goes, the glide to its slot, triple
// detection and clearing, and the win and loss decisions.
#include <cmath>

#include "PlayFixture.h"
#include "engine/Physics2D.h"

namespace gametest {
namespace {

using game::GameState;
using game::GameTile;
// Seven distinct kinds, one for each slot of the frame, so a test can fill it completely without
// forming a triple.
constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7;

class FrameTest : public PlayFixture {
 protected:
  // Calls the pick-up work directly instead of going through a click. The frame's list is updated
  // inside the call, while tiles are marked as cleaning only in a later Step, so several picks in
  // a row act on a frame in which no clear has started yet.
  void Pick(GameTile* t) { gp->PickUpTileWork(t); }
  // Null entries are skipped and an empty frame counts as arrived, so a true result does not show
  // that the frame holds tiles.
  bool AllArrived() {
    for (auto& r : gp->collectTileList)
      if (r && !r->isReadyForClear) return false;
    return true;
  }
};

// The frame goes from A to A B, and the second A is then inserted at slot 1, pushing B to slot 2.
// The pick order list ignores slots: its last entry is the newest pick, even though that tile sits
// in the middle of the frame.
TEST_F(FrameTest, PickedTileGoesRightAfterTheLastTileOfItsKind) {
  Play();
  auto t = Row({A, B, A});
  Pick(t[0]);
  Pick(t[1]);
  Pick(t[2]);
  EXPECT_EQ(FrameKinds(), (std::vector<int>{A, A, B}));
  EXPECT_EQ(Slot(t[2]), 1);
  EXPECT_EQ(gp->collectTilePickOrderList.size(), 3u);
  EXPECT_EQ(gp->collectTilePickOrderList.back().get(), t[2]);
  EXPECT_EQ(SoundCount("tapTile"), 3);
}

TEST_F(FrameTest, PickLeavesTheBoardAndUncoversTheTilesBelow) {
  Play();
  GameTile* below = Put(0, 4, 4, A, 2);
  GameTile* top1 =
      Put(1, 3, 3, B);  // level 3: layer 1 is shifted and covers (3..4, 3..4) of layer 0
  // Its cells overlap those of the first cover at the tile below, so the pile count there starts
  // at 2 and falls by one with each pick. The tint must stay until the count is 0.
  GameTile* top2 = Put(1, 4, 3, C);
  Pick(top1);
  EXPECT_EQ(below->PileCnt(), 1);
  EXPECT_EQ(below->tileSp->color, GameTile::kCoveredTint);
  EXPECT_EQ(gp->RetriveTile(1, 3, 3), nullptr);
  EXPECT_TRUE(top1->isCollected);
  EXPECT_FALSE(top1->GetComponent<engine::BoxCollider2D>()->enabled);
  EXPECT_EQ(top1->tileSp->sortingLayerName, "UI");
  EXPECT_EQ(top1->gameObject().parent(), gp->tileCollect);
  Pick(top2);
  EXPECT_EQ(below->PileCnt(), 0);
  EXPECT_EQ(below->tileSp->color, engine::Color::White());
}

TEST_F(FrameTest, TileStartsWhereItLayAndGlidesAt2200UnitsPerSecond) {
  Play();
  GameTile* t = Put(0, 4, 9, A);
  // Picking moves the tile under another parent, which changes its local position. Only the world
  // position can show that it did not jump.
  const engine::Vec3 world = t->gameObject().position();
  Pick(t);
  const engine::Vec3 after = t->gameObject().position();
  EXPECT_NEAR(after.x, world.x, 1e-4);
  EXPECT_NEAR(after.y, world.y, 1e-4);
  const engine::Vec3 start = t->gameObject().localPosition;
  Step();
  const float moved = (t->gameObject().localPosition - start).Length();
  // One step of 1/60 s at 2200 units per second is about 36.67 units.
  EXPECT_NEAR(moved, 2200.f / 60.f, 0.01f);
  EXPECT_FALSE(t->isReadyForClear);
  ASSERT_TRUE(StepUntil([&] { return t->isReadyForClear; }, 2.0));
  // A tile is ready once it is within 10 units of its slot, and the next step puts it exactly
  // there. The plain length works as the distance because slot 0 lies at the local origin.
  EXPECT_LE(t->gameObject().localPosition.Length(), 10.f + 1e-3f);
  Step();
  EXPECT_EQ(t->gameObject().localPosition, (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(t->tileSp->sortingOrder, 10);
}

TEST_F(FrameTest, CompletedTripleClearsAndTheTileBehindGlidesBack) {
  Play();
  auto t = Row({A, A, B, A});
  Pick(t[0]);
  Pick(t[1]);
  Pick(t[2]);
  ASSERT_TRUE(StepUntil([&] { return AllArrived(); }));
  Step();
  // Slots are 125 units apart, so slot 2 is at 250 and slot 3 at 375.
  EXPECT_EQ(t[2]->gameObject().localPosition.x, 250.f);
  Pick(t[3]);
  EXPECT_EQ(FrameKinds(), (std::vector<int>{A, A, A, B}));
  Step();
  // The whole triple is marked while its last tile is still flying; the shrinking has to wait for
  // that tile.
  EXPECT_TRUE(t[0]->isCleaning && t[1]->isCleaning && t[3]->isCleaning);
  EXPECT_FALSE(t[2]->isCleaning);
  ASSERT_EQ(gp->collectTilePickOrderList.size(), 1u);  // cleaning tiles can no longer be undone
  // B is pushed to slot 3 and is not ready until it gets there.
  EXPECT_FALSE(t[2]->isReadyForClear);
  ASSERT_TRUE(StepUntil([&] { return t[2]->gameObject().localPosition.x == 375.f; }));
  // The three As shrink once the last has arrived; the centre one scores at once.
  ASSERT_TRUE(StepUntil([&] { return gd->currentScore == 300; }));
  EXPECT_TRUE(t[3]->isReadyForClear);
  // The score marks the start of the shrink. The sound follows 0.1 s later and the removal 0.2 s
  // later, each allowed one step of error because the conditions are only seen between steps.
  const double shrinkStart = Now();
  Step();
  EXPECT_NE(t[0]->gameObject().localScale.x, 1.f);
  EXPECT_EQ(SoundCount("tileClean"), 0);
  ASSERT_TRUE(StepUntil([&] { return SoundCount("tileClean") == 1; }));
  EXPECT_NEAR(Now() - shrinkStart, 0.1, kDt + 1e-6);
  // The three tiles leave the list together, taking it from 4 to 1, and only then does B glide
  // from 375 back to 0.
  ASSERT_TRUE(StepUntil([&] { return gp->collectTileList.size() == 1; }));
  EXPECT_NEAR(Now() - shrinkStart, 0.2, kDt + 1e-6);
  EXPECT_EQ(gp->collectTileList[0].get(), t[2]);
  ASSERT_TRUE(StepUntil([&] { return t[2]->gameObject().localPosition.x == 0.f; }));
  EXPECT_EQ(t[2]->tileSp->sortingOrder, 10);
  EXPECT_EQ(gd->currentScore, 300);
  EXPECT_EQ(gd->gameState, GameState::Playing);
}

TEST_F(FrameTest, SeventhOddTileLosesButACompletingTileDoesNot) {
  {
    Play();
    auto t = Row({A, B, C, D, E, F, G});
    for (int i = 0; i < 6; ++i) Pick(t[i]);
    EXPECT_EQ(gd->gameState, GameState::Playing);
    // The loss is decided inside the pick itself, with no step needed.
    Pick(t[6]);
    EXPECT_EQ(gd->gameState, GameState::Lose);
    EXPECT_EQ(gp->collectTileList.size(), 7u);
  }
  Build(1080, 1920);
  {
    Play();
    auto t = Row({A, A, B, C, D, E, A, F});
    // The last A makes the frame A A A B C D E. All seven slots are taken, but three belong to a
    // triple, so only four tiles count towards a loss.
    for (int i = 0; i < 7; ++i) Pick(t[i]);
    EXPECT_EQ(gd->gameState, GameState::Playing);
    ASSERT_TRUE(StepUntil([&] { return gp->collectTileList.size() == 4; }));
    EXPECT_EQ(FrameKinds(), (std::vector<int>{B, C, D, E}));
    EXPECT_EQ(gd->gameState, GameState::Playing);
  }
}

TEST_F(FrameTest, TripleStillClearingDoesNotCountTowardsALoss) {
  Play();
  auto t = Row({A, A, A, B, C, D, E, F});
  for (int i = 0; i < 3; ++i) Pick(t[i]);
  Step();
  ASSERT_TRUE(t[0]->isCleaning);
  for (int i = 3; i < 7; ++i) Pick(t[i]);  // 3 clearing + 4 others
  EXPECT_EQ(gd->gameState, GameState::Playing);
}

// Before the triple is marked, a tile of its kind is inserted after the last A, as the fourth pick
// is here. Once it is marked, the run is closed and the next A goes behind B at slot 4.
TEST_F(FrameTest, NewTileOfAClearingKindGoesToTheEnd) {
  Play();
  auto t = Row({A, A, B, A, A});
  Pick(t[0]);
  Pick(t[1]);
  Pick(t[2]);
  Pick(t[3]);  // A A A B
  Step();
  ASSERT_TRUE(t[3]->isCleaning);
  Pick(t[4]);
  EXPECT_EQ(FrameKinds(), (std::vector<int>{A, A, A, B, A}));
  EXPECT_EQ(Slot(t[4]), 4);
}

// Picking the last tile empties the board but does not win; the win comes in the next step, when
// the triple is marked. The score still arrives later, after the game state has changed.
TEST_F(FrameTest, LastTripleWinsAsSoonAsItStartsClearing) {
  Play();
  auto t = Row({A, A, A});
  for (GameTile* x : t) Pick(x);
  EXPECT_TRUE(gp->gameTileDic.empty());
  EXPECT_EQ(gd->gameState, GameState::Playing);
  Step();
  EXPECT_EQ(gd->gameState, GameState::Win);
  EXPECT_FALSE(AllArrived());  // still flying
  ASSERT_TRUE(StepUntil([&] { return gp->collectTileList.empty(); }));
  EXPECT_EQ(gd->gameState, GameState::Win);
  EXPECT_EQ(gd->currentScore, 300);
}

// An empty frame is not enough for a win: B is still on the board.
TEST_F(FrameTest, NoWinWhileTheBoardStillHasTiles) {
  Play();
  auto t = Row({A, A, A, B});
  for (int i = 0; i < 3; ++i) Pick(t[i]);
  ASSERT_TRUE(StepUntil([&] { return gp->collectTileList.empty(); }));
  EXPECT_EQ(gd->gameState, GameState::Playing);
}

TEST_F(FrameTest, TripleSearchFindsRightMostFirstAndMarksOneCentrePerTriple) {
  struct Case {
    const char* what;
    std::vector<int> kinds;
    // Empty means that no tile is cleaning; otherwise it needs one entry per kind.
    std::vector<bool> cleaning;
    // True leaves tiles that are already cleaning out of the search, false lets them form triples
    // again.
    bool isCheckClean;
    std::vector<int> found;    // indices in the result order
    std::vector<int> centres;  // indices marked afterwards
  };
  // The search runs from the right but lists each triple from left to right: A A A B B B gives 3,
  // 4, 5 and then 0, 1, 2. With four alike, tile 0 is left over and the centre is tile 2.
  const Case cases[] = {
      {"two triples", {A, A, A, B, B, B}, {}, true, {3, 4, 5, 0, 1, 2}, {1, 4}},
      {"four alike: the right-most three", {A, A, A, A}, {}, true, {1, 2, 3}, {2}},
      {"broken run", {A, A, B, A}, {}, true, {}, {}},
      {"clearing triple skipped while clearing",
       {A, A, A, B},
       {true, true, true, false},
       true,
       {},
       {}},
      {"clearing triple found again for the loss check",
       {A, A, A, B},
       {true, true, true, false},
       false,
       {0, 1, 2},
       {1}},
      {"a new tile behind a clearing triple",
       {A, A, A, A},
       {true, true, true, false},
       true,
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<engine::Ref<GameTile>> list;
    std::vector<GameTile*> tiles;
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      GameTile* t = Put(5, static_cast<int>(i), 9, c.kinds[i]);
      t->isCleaning = !c.cleaning.empty() && c.cleaning[i];
      tiles.push_back(t);
      list.push_back(t->gameObject().RefOf(t));
    }
    const auto result = gp->GetNeedClearTile(list, c.isCheckClean);
    ASSERT_EQ(result.size(), c.found.size());
    for (size_t i = 0; i < result.size(); ++i) EXPECT_EQ(result[i].get(), tiles[c.found[i]]) << i;
    for (size_t i = 0; i < tiles.size(); ++i) {
      const bool marked =
          std::find(c.centres.begin(), c.centres.end(), static_cast<int>(i)) != c.centres.end();
      // Checking every tile, not just the expected centres, also catches a surplus mark.
      EXPECT_EQ(tiles[i]->isCleaningCenterTile, marked) << "tile " << i;
    }
    // A second search leaves the centres as they are.
    gp->GetNeedClearTile(list, c.isCheckClean);
    for (size_t i = 0; i < tiles.size(); ++i) {
      const bool marked =
          std::find(c.centres.begin(), c.centres.end(), static_cast<int>(i)) != c.centres.end();
      EXPECT_EQ(tiles[i]->isCleaningCenterTile, marked) << "again, tile " << i;
    }
    // The next case puts its tiles on the same cells, so these have to go first.
    for (GameTile* t : tiles) gp->RemoveGameTile(&t->gameObject(), true);
  }
  // An empty list counts as ready, so readiness alone does not mean there is something to clear.
  EXPECT_TRUE(gp->IsAllReadyForClear({}));
}

TEST_F(FrameTest, TwoTriplesClearingTogetherScoreOnceEach) {
  Play();
  auto t = Row({A, B, A, B, A, B, C});
  for (int i = 0; i < 6; ++i) Pick(t[i]);
  ASSERT_TRUE(StepUntil([&] { return gp->collectTileList.empty(); }));
  // The second triple is the second hit of the combo and scores 2 * 300.
  EXPECT_EQ(gd->currentScore, 300 + 600);
  EXPECT_EQ(gd->currentScoreHitCnt, 2);
  EXPECT_EQ(gui->scoreUnitContainer->childCount(), 2);
}

// Picks of one kind that come while earlier triples are still clearing: the
// loss check regroups the frame with the clearing tiles in it, which must not
// give a triple a second scoring tile.
TEST_F(FrameTest, EveryTripleScoresOnceWhenPicksOverlapTheClears) {
  struct Case {
    int tiles;
    double interval;  // seconds between picks
    int triples;
  };
  // The number of triples is tiles / 3 rounded down, so 7 and 8 tiles leave one or two over in the
  // frame.
  const Case cases[] = {{9, 0.0, 3}, {9, 1.0 / 60, 3}, {7, 0.23, 2}, {7, 0.1, 2}, {8, 0.05, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tiles) + " tiles, " + std::to_string(c.interval) + " s apart");
    Build(1080, 1920);
    Play();
    std::vector<GameTile*> tiles;
    for (int i = 0; i < c.tiles; ++i) tiles.push_back(Put(0, i % 8, i / 8, A));
    Put(0, 0, 5, B);  // keeps the level from being won
    for (GameTile* t : tiles) {
      Pick(t);
      RunFor(c.interval);
    }
    ASSERT_TRUE(StepUntil([&] { return FrameKinds().size() == size_t(c.tiles % 3); }));
    // Leaves time for a surplus score to show up before the total is checked.
    RunFor(0.5);
    int expected = 0;
    // Hit k scores 300 * k, so two triples give 900 and three give 1800.
    for (int k = 1; k <= c.triples; ++k) expected += 300 * k;
    EXPECT_EQ(gd->currentScore, expected);
    EXPECT_EQ(gd->currentScoreHitCnt, c.triples);
  }
}

TEST_F(FrameTest, BatchWhoseTilesAreGoneNeverClears) {
  Play();
  auto t = Row({A, A, A, B});
  for (int i = 0; i < 3; ++i) Pick(t[i]);
  Step();
  ASSERT_TRUE(t[0]->isCleaning);
  // The level is cleared while the triple flies.
  for (auto& r : gp->collectTileList) app->scene().Destroy(&r->gameObject());
  // Both lists are emptied only after the loop above has used the first one to reach the tiles.
  gp->collectTileList.clear();
  gp->collectTilePickOrderList.clear();
  // Well beyond the 0.2 s shrink, and at 2200 units per second time enough for a flight to end, so
  // a batch that still ran would have scored and sounded by now.
  RunFor(1.0);
  EXPECT_EQ(gd->currentScore, 0);
  EXPECT_EQ(SoundCount("tileClean"), 0);
  EXPECT_EQ(gd->gameState, GameState::Playing);
}

}  // namespace
}  // namespace gametest
