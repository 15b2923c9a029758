// The boosters: undo, hint and shuffle on the board and the frame, the lock
// table, the buttons and badges, the booster panel and its free video.
#include <set>

#include "PlayFixture.h"
#include "engine/Localization.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/BoosterShop.h"
#include "game/Res.h"
#include "game/Tutorial.h"

namespace gametest {
namespace {

using game::GameState;
using game::GameTile;
using PanelType = game::GamePlay::PanelType;
// Kinds start at 1, which leaves 0 free to mean "no kind" in the hint table. Six distinct kinds
// are enough to load the frame without a single pair.
constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6;

// Helpers for reading the board, the frame and the booster badges; each one looks at the live
// objects, so a test can call them again after every step.
class BoostersTest : public PlayFixture {
 protected:
  BoostersTest() { levelCount = 120; }

  // Computed from the tile's column, row and layer and not from its object, so it stays the target
  // even while the tile is flying or lying in the frame.
  engine::Vec3 BoardPlace(const GameTile* t) const {
    return game::GamePlay::GetTilePosition(t->column, t->row, game::Helper::GetLayerType(t->layer));
  }
  bool AtBoardPlace(const GameTile* t) const {
    return (t->gameObject().localPosition - BoardPlace(t)).Length() < 1e-3f;
  }
  bool ColliderOn(const GameTile* t) const {
    return t->GetComponent<engine::BoxCollider2D>()->enabled;
  }
  // Empty slots are skipped. A triple that is clearing still sits in the list, so it counts 3 by
  // default and 0 with withClearing false.
  int FrameCount(int kind, bool withClearing = true) const {
    int n = 0;
    for (auto& r : gp->collectTileList)
      if (r && r->Type() == kind && (withClearing || !r->isCleaning)) ++n;
    return n;
  }
  // A widget's box on the screen, in pixels.
  engine::Rect ScreenRect(const engine::GameObject& o, engine::Vec2 size) {
    // The layout is brought up to date first; otherwise the box could come from sizes and anchors
    // of before the last change.
    engine::UpdateLayout(app->scene(), app->screen(), app->camera());
    const engine::Rect r = engine::WidgetRect(o, size);
    const engine::Vec2 a = app->camera().WorldToScreen(o.TransformPoint({r.x, r.y}), app->screen());
    const engine::Vec2 c = app->camera().WorldToScreen(
        o.TransformPoint({r.x + r.width, r.y + r.height}), app->screen());
    // The two corners may swap order on the way to the screen, so the box is rebuilt from minima
    // and absolute differences: corners (10, 50) and (30, 20) give x 10, y 20, width 20, height
    // 30.
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
  }
  game::BoosterShop& Shop() { return *gp->boosterShop->GetComponent<game::BoosterShop>(); }
  // The badge is the parent of the count text; its "plus" and "freeTx" are looked up from there.
  engine::GameObject* Badge(int t) { return gui->propNumTxArr[t]->gameObject().parent(); }
  // "count", "plus" or "freeTx": what the badge of a type shows.
  std::string BadgeState(int t) {
    const bool count = gui->propNumTxArr[t]->gameObject().activeSelf();
    const bool plus = Badge(t)->Find("plus")->activeSelf();
    const bool free = Badge(t)->Find("freeTx")->activeSelf();
    // The three flags add up as 0 or 1 each, so a badge showing nothing (0) or two things at once
    // (2) comes out as "mixed" and fails any comparison with an expected state.
    if (count + plus + free != 1) return "mixed";
    return count ? "count " + gui->propNumTxArr[t]->text : plus ? "plus" : "freeTx";
  }
};

// --- undo ---

TEST_F(BoostersTest, UndoWhileTheTileStillFliesSendsItBackAtTwoThousandUnitsPerSecond) {
  Play();
  GameTile* below = Put(0, 4, 4, A, 1);
  GameTile* tile = Put(1, 3, 3, B);  // on level 3 it covers (0,4,4)
  // Picking up the upper tile lifts its cover at once, so the count of the tile below goes from 1
  // to 0 before any frame has run.
  gp->PickUpTileWork(tile);
  EXPECT_EQ(below->PileCnt(), 0);
  // Few enough frames that the tile has left the board but not arrived; the assertion after it
  // guards this, since a landed tile would test a different undo.
  Step(6);
  ASSERT_FALSE(tile->isReadyForClear) << "still on its way to the frame";
  ASSERT_TRUE(gp->UseUndoProp());
  EXPECT_TRUE(gp->isUsingUndoProp);
  EXPECT_TRUE(gp->collectTileList.empty());
  EXPECT_TRUE(gp->collectTilePickOrderList.empty());
  EXPECT_EQ(gp->RetriveTile(1, 3, 3), tile) << "back in the board map at once";
  EXPECT_EQ(tile->gameObject().parent(), gp->tileContainer);
  EXPECT_FALSE(ColliderOn(tile));
  EXPECT_EQ(below->PileCnt(), 0) << "covers count again only on landing";

  // Measured right after the undo call with no step between, so it is the whole way back. At 2000
  // units per second a way of 500 units should take 0.25 s.
  const float dist = (BoardPlace(tile) - tile->gameObject().localPosition).Length();
  const double start = Now();
  ASSERT_TRUE(StepUntil([&] { return !gp->isUsingUndoProp; }, 2.0));
  // The end of the flight is noticed on a frame boundary, so one and a half frames at 60 per
  // second are allowed either way.
  EXPECT_NEAR(Now() - start, dist / 2000.f, 1.5 / 60.0);
  EXPECT_TRUE(AtBoardPlace(tile));
  EXPECT_TRUE(ColliderOn(tile));
  EXPECT_EQ(tile->tileSp->sortingLayerName, "tile");
  EXPECT_EQ(tile->tileSp->sortingOrder, game::GamePlay::GetTileOrder(1, 3, 3));
  EXPECT_EQ(below->PileCnt(), 1);
  EXPECT_EQ(below->tileSp->color, GameTile::kCoveredTint);
  EXPECT_FALSE(tile->isCollected);
  // A pull towards the frame left over from the pick-up would show itself within this second by
  // moving the tile off its place.
  RunFor(1.0);
  EXPECT_TRUE(AtBoardPlace(tile)) << "the frame no longer pulls it";
}

TEST_F(BoostersTest, UndoAfterATripleStartedClearingTakesTheLastTileOutsideIt) {
  Play();
  // The B is picked second and two A's after it, so an undo that simply took the newest tile would
  // pick one of the clearing A's.
  auto tiles = FillFrame({A, B, A, A});
  Step();  // the triple of A starts clearing
  for (auto& r : gp->collectTileList)
    if (r->Type() == A) {
      EXPECT_TRUE(r->isCleaning);
    }
  ASSERT_TRUE(gp->UseUndoProp());
  // B was dealt to column 1 of row 8 and is found there again, although it was not the last one
  // picked.
  EXPECT_EQ(gp->RetriveTile(0, 1, 8), tiles[1]);
  EXPECT_FALSE(gp->UseUndoProp()) << "clearing tiles are never undone";
  // The clearing tiles are still in the list after one step, so all three count here; the refused
  // undo took none of them.
  EXPECT_EQ(FrameCount(A), 3);
}

TEST_F(BoostersTest, UndoButtonUsesAUnitOnlyWhenItActs) {
  // Level 6 is past the undo's opening level of 5, so the refusal below comes from the empty frame
  // and not from the lock.
  gd->currentLv = 6;
  gp->PropUnlockWork();
  Play();
  // The true result does not mean that the booster acted: this press is refused and the stock
  // stays at 15.
  ASSERT_TRUE(Call("PropBtnClick", 0));
  EXPECT_EQ(gd->gameSaveData->propRecDic[0], 15) << "empty frame: refused";
  FillFrame({C});
  ASSERT_TRUE(Call("PropBtnClick", 0));
  EXPECT_EQ(gd->gameSaveData->propRecDic[0], 14);
  EXPECT_EQ(BadgeState(0), "count 14");
}

// --- hint ---

struct BoardTile {
  // In the order that Put takes them: layer, column, row, kind and cover count.
  int layer, column, row, kind, pileCnt;
};

// One row of the hint table: what lies in the frame and on the board, and what the hint should
// bring over. A refused hint has kind 0 and count 0.
struct HintCase {
  // Also selects extra checks: the loop matches the beginnings "covered" and "an empty", so
  // renaming those rows would silently drop them.
  const char* name;
  bool isClearingRun;  // three A's in the frame that are already clearing, first
  std::vector<int> frame;
  std::vector<BoardTile> board;
  bool isUsed;
  int fetchedKind;
  int fetchedCnt;
};

TEST_F(BoostersTest, HintTable) {
  // Two each of A, B and C and one D: no kind has a triple on the board alone, so a hint here has
  // to build on what the frame holds.
  const std::vector<BoardTile> spare = {{0, 0, 2, A, 0}, {0, 1, 2, A, 0}, {0, 2, 2, B, 0},
                                        {0, 3, 2, B, 0}, {0, 4, 2, C, 0}, {0, 5, 2, C, 0},
                                        {0, 6, 2, D, 0}};
  // In the first row A lacks one tile and B lacks two, yet B is expected, so the smallest gap does
  // not decide. With six in the frame, a single A brings it to 7 and is fetched, while completing
  // any of six different kinds would need two more, making 8, and is refused.
  const HintCase cases[] = {
      {"[A,A,B] fetches the two missing B", false, {A, A, B}, spare, true, B, 2},
      {"six different kinds do not fit", false, {A, B, C, D, E, F}, spare, false, 0, 0},
      {"[A,A,B,C,D,E] fetches the third A", false, {A, A, B, C, D, E}, spare, true, A, 1},
      {"an empty frame gets a whole triple",
       false,
       {},
       {{0, 0, 2, C, 0}, {0, 1, 2, C, 0}, {0, 2, 2, C, 0}},
       true,
       C,
       3},
      {"covered tiles are fetched anyway",
       false,
       {A, A},
       {{0, 4, 4, A, 1}, {1, 3, 3, B, 0}, {0, 0, 2, B, 0}, {0, 1, 2, B, 0}},
       true,
       A,
       1},
      {"a clearing neighbour of the same kind still counts", true, {A}, spare, true, A, 1},
      {"nothing on the board and nothing in the frame", false, {}, {}, false, 0, 0},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a new world, so tiles, sounds and a clearing triple of one row cannot reach
    // the next.
    FreshWorld();
    Play();
    std::vector<GameTile*> board;
    for (const BoardTile& b : c.board)
      board.push_back(Put(b.layer, b.column, b.row, b.kind, b.pileCnt));
    // Three A's are picked up and one step starts their clearing; the two counts then prove that
    // they are still in the list but all marked as clearing.
    if (c.isClearingRun) {
      for (auto* t : Row({A, A, A}, 9)) gp->PickUpTileWork(t);
      Step();
      ASSERT_EQ(FrameCount(A), 3);
      ASSERT_EQ(FrameCount(A, false), 0);
    }
    // Every tile is put on the same place; that works because each is picked up, and so leaves the
    // board, before the next is put down.
    for (int k : c.frame) {
      GameTile* t = Put(0, 0, 8, k);
      gp->PickUpTileWork(t);
    }
    const size_t frameBefore = gp->collectTileList.size();
    const size_t boardBefore = gp->gameTileDic.size();
    // Rows that expect a refusal have no kind to count.
    const int kindBefore = c.fetchedKind ? FrameCount(c.fetchedKind) : 0;
    EXPECT_EQ(gp->UseHitProp(), c.isUsed);
    // What the hint takes leaves the board and enters the frame: for [A,A,B] with the spare board
    // the frame goes from 3 to 5 and the board from 7 to 5.
    EXPECT_EQ(gp->collectTileList.size(), frameBefore + c.fetchedCnt);
    EXPECT_EQ(gp->gameTileDic.size(), boardBefore - c.fetchedCnt);
    if (c.isUsed) {
      EXPECT_EQ(FrameCount(c.fetchedKind), kindBefore + c.fetchedCnt);
    }
    EXPECT_NE(gd->gameState, GameState::Lose) << "a hint never loses";
    if (std::string(c.name).rfind("covered", 0) == 0) {
      // The tile over the fetched one stays where it was, its own count untouched.
      EXPECT_EQ(gp->RetriveTile(1, 3, 3), board[1]);
      EXPECT_EQ(board[1]->PileCnt(), 0);
      EXPECT_TRUE(InFrame(board[0]));
      EXPECT_EQ(gp->RetriveTile(0, 0, 2), board[2]) << "the B tiles are not touched";
    }
    // This row picks up nothing by itself, so the three sounds all belong to the hint, one for
    // each fetched tile.
    if (std::string(c.name).rfind("an empty", 0) == 0) {
      EXPECT_EQ(SoundCount("tapTile"), 3);
    }
  }
}

TEST_F(BoostersTest, HintOnAnEmptyFramePrefersAnUncoveredTile) {
  Play();
  // Kind C lies free on top, kind A under it and beside it.
  Put(0, 4, 4, A, 1);
  // It covers the A put just before, so kind A has three tiles on the board too, but one of them
  // lies under this one.
  GameTile* top = Put(1, 3, 3, C);
  Put(0, 0, 2, C);
  Put(0, 1, 2, C);
  Put(0, 6, 6, A);
  Put(0, 7, 6, A);
  ASSERT_TRUE(gp->UseHitProp());
  // The front of the pick order is the first tile the hint took; the frame list alone would not
  // tell which came first.
  EXPECT_EQ(gp->collectTilePickOrderList.front().get(), top);
  EXPECT_EQ(FrameCount(C), 3);
}

// --- shuffle ---

TEST_F(BoostersTest, ShuffleDealsTheSameKindsAmongTheSamePlaces) {
  // A fair deal may by chance give back the same arrangement, so a change is asked of the four
  // seeds together and not of each one.
  bool anyChange = false;
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    FreshWorld();
    // Seeded after the world is built, so anything drawn during that cannot shift the sequence the
    // shuffle gets; fixed seeds make a failure repeatable.
    engine::Random::Seed(seed);
    Play();
    std::vector<GameTile*> tiles;
    // Two 7s, three 3s, one 5 and three 9s: the uneven counts show that a shuffle keeps what is
    // there and does not round kinds up to triples.
    const int kinds[] = {7, 7, 3, 3, 3, 5, 9, 9, 9};
    // Each tile has its own column, with layers alternating and rows running from 1 to 3; for
    // example i = 4 goes to layer 0, column 4, row 2.
    for (int i = 0; i < 9; ++i) tiles.push_back(Put(i % 2, i, 1 + i % 3, kinds[i], 0));
    const auto countsBefore = BoardKindCounts();
    std::vector<int> kindsBefore;
    for (auto* t : tiles) kindsBefore.push_back(t->Type());
    FillFrame({D});
    ASSERT_TRUE(gp->UseShuffleProp());
    EXPECT_EQ(gd->gameState, GameState::prepare);
    RunFor(0.2);
    EXPECT_GT(tiles[0]->gameObject().localPosition.y, BoardPlace(tiles[0]).y)
        << "the board lifts away";
    ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::Playing; }, 3.0));
    RunFor(0.5);
    EXPECT_EQ(BoardKindCounts(), countsBefore);
    EXPECT_EQ(BoardKindCounts()[7], 2);
    EXPECT_EQ(FrameKinds(), std::vector<int>{D}) << "the frame is not touched";
    std::vector<int> kindsAfter;
    for (auto* t : tiles) {
      EXPECT_TRUE(AtBoardPlace(t));
      EXPECT_TRUE(ColliderOn(t));
      EXPECT_EQ(t->PileCnt(), 0);
      kindsAfter.push_back(t->Type());
    }
    anyChange |= kindsAfter != kindsBefore;
  }
  EXPECT_TRUE(anyChange) << "the kinds are dealt anew";
}

TEST_F(BoostersTest, ShuffleIsRefusedWhileAnUndoTravels) {
  gd->currentLv = 13;
  gp->PropUnlockWork();
  Play();
  Put(0, 3, 3, A);
  GameTile* t = FillFrame({B}).front();
  // Waits for the landing in the frame, so the undo starts from there and is still on its way when
  // the shuffle is pressed.
  ASSERT_TRUE(StepUntil([&] { return t->isReadyForClear; }, 2.0));
  ASSERT_TRUE(gp->UseUndoProp());
  ASSERT_TRUE(Call("PropBtnClick", 2));
  // The press was handled but refused, so no unit is spent; the same press after the landing takes
  // the stock from 5 to 4.
  EXPECT_EQ(gd->gameSaveData->propRecDic[2], 5);
  EXPECT_EQ(gd->gameState, GameState::Playing);
  ASSERT_TRUE(StepUntil([&] { return !gp->isUsingUndoProp; }, 2.0));
  ASSERT_TRUE(Call("PropBtnClick", 2));
  EXPECT_EQ(gd->gameSaveData->propRecDic[2], 4);
}

TEST_F(BoostersTest, ShuffleAfterTheFirstOfTwoUndosLandedPutsTheOtherOnItsPlace) {
  Play();
  // Picked up first, so it is undone second, and from row 9 its way back is the longer one.
  GameTile* far = Put(0, 4, 9, A);
  GameTile* near = Put(0, 3, 0, B);
  gp->PickUpTileWork(far);
  gp->PickUpTileWork(near);
  ASSERT_TRUE(StepUntil([&] { return far->isReadyForClear && near->isReadyForClear; }, 2.0));
  ASSERT_TRUE(gp->UseUndoProp());  // near: a short way back
  ASSERT_TRUE(gp->UseUndoProp());  // far: a long one
  // The flag drops when the near tile lands although the far one is still moving, so a clear flag
  // does not mean that every tile is at rest. The shuffle has to cope with that.
  ASSERT_TRUE(StepUntil([&] { return !gp->isUsingUndoProp; }, 2.0));
  ASSERT_FALSE(AtBoardPlace(far)) << "still travelling";
  ASSERT_TRUE(gp->UseShuffleProp());
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::Playing; }, 3.0));
  RunFor(1.0);
  // The far tile matters most: the shuffle caught it in mid-flight, and it must still end on its
  // own place, clickable and on the board's sorting layer.
  for (GameTile* t : {far, near}) {
    EXPECT_TRUE(AtBoardPlace(t));
    EXPECT_TRUE(ColliderOn(t));
    EXPECT_EQ(t->tileSp->sortingLayerName, "tile");
  }
}

TEST_F(BoostersTest, HintDuringAnUndoFlightLandsTheUndoFirstAndCompletesTheTriple) {
  gd->currentLv = 13;
  gp->PropUnlockWork();
  Play();
  GameTile* third = Put(0, 3, 3, A);
  Put(0, 5, 3, B);  // keeps the level from being won
  std::vector<GameTile*> pair = FillFrame({A, A});
  // The second A has landed before it is undone, so three steps later it is still on the way back,
  // which the assertion below confirms.
  ASSERT_TRUE(StepUntil([&] { return pair[1]->isReadyForClear; }, 2.0));
  ASSERT_TRUE(gp->UseUndoProp());
  Step(3);
  ASSERT_TRUE(gp->isUsingUndoProp) << "the undo is still flying back";
  const int stock = gd->gameSaveData->propRecDic[1];
  ASSERT_TRUE(Call("PropBtnClick", 1));
  EXPECT_EQ(gd->gameSaveData->propRecDic[1], stock - 1);
  EXPECT_FALSE(gp->isUsingUndoProp);
  // One A stayed in the frame, the undone one is landed and fetched again, and the third comes
  // from the board: 1 + 1 + 1.
  EXPECT_EQ(FrameCount(A), 3);
  EXPECT_TRUE(InFrame(pair[1]));
  EXPECT_TRUE(InFrame(third));
  ASSERT_TRUE(StepUntil([&] { return FrameCount(A) == 0; }, 3.0));
  // Exactly one triple was cleared, worth 300; a tile counted twice by the undo and the hint would
  // not end here.
  EXPECT_EQ(gd->currentScore, 300);
}

// --- locks, buttons and badges ---

TEST_F(BoostersTest, LockTableByLevel) {
  struct Case {
    int lv;
    bool unlocked[3];
  };
  // The rows sit right on the opening levels 5, 8 and 11, with 4 as the last level where
  // everything is locked. The order within a row is undo, hint, shuffle.
  const Case cases[] = {{4, {false, false, false}},
                        {5, {true, false, false}},
                        {8, {true, true, false}},
                        {11, {true, true, true}},
                        {4, {false, false, false}}};  // an earlier level locks them again
  const game::Res& res = *game::Res::instance;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lv);
    gd->currentLv = c.lv;
    gp->PropUnlockWork();
    for (int t = 0; t < 3; ++t) {
      SCOPED_TRACE(t);
      engine::GameObject* img = gp->propImageArr[t];
      EXPECT_EQ(img->tag, c.unlocked[t] ? "Unlock" : "Lock");
      EXPECT_EQ(img->GetComponent<engine::Image>()->sprite,
                c.unlocked[t] ? res.boosterSpArr[t] : res.boosterLockSp);
      EXPECT_EQ(Badge(t)->activeSelf(), c.unlocked[t]);
    }
  }
}

TEST_F(BoostersTest, LockedOrIdleButtonShakesAndDoesNothingElse) {
  gd->currentLv = 4;
  gp->PropUnlockWork();
  Play();
  FillFrame({A});
  engine::GameObject* img = gp->propImageArr[0];
  // Taken before the press, because the shake moves the image itself and has to bring it back
  // exactly here.
  const engine::Vec3 rest = img->localPosition;
  ASSERT_TRUE(Call("PropBtnClick", 0));
  EXPECT_EQ(SoundCount("shake"), 1);
  EXPECT_EQ(SoundCount("button"), 0) << "a refused press is heard as its shake alone";
  EXPECT_EQ(gp->collectTileList.size(), 1u);
  RunFor(0.2);
  EXPECT_GT((img->localPosition - rest).Length(), 0.f);
  // Together with the 0.2 s before, 0.55 s have passed since the press, and by then the shake has
  // to be over.
  RunFor(0.35);
  EXPECT_NEAR((img->localPosition - rest).Length(), 0.f, 1e-3f);
  EXPECT_EQ(gui->CurrentNotice(), "Opens at level 5") << "a locked booster says when it opens";
  // The shuffle at level 4 opens later than the undo.
  ASSERT_TRUE(Call("PropBtnClick", 2));
  EXPECT_EQ(gui->CurrentNotice(), "Opens at level 11");

  // Unlocked, but play is not running: only the shake, nothing said.
  RunFor(3.0);
  // The earlier notice has to be gone first; otherwise the empty text checked further down could
  // not show that the paused press said nothing.
  ASSERT_EQ(gui->CurrentNotice(), "");
  gd->currentLv = 6;
  gp->PropUnlockWork();
  gd->gameState = GameState::pause;
  ASSERT_TRUE(Call("PropBtnClick", 0));
  // One shake each for the locked undo, the locked shuffle and this press during the pause.
  EXPECT_EQ(SoundCount("shake"), 3);
  EXPECT_EQ(SoundCount("button"), 0);
  EXPECT_EQ(gui->CurrentNotice(), "");
  EXPECT_EQ(gp->collectTileList.size(), 1u);
  EXPECT_EQ(gd->gameSaveData->propRecDic[0], 15);
  // A press the booster takes clicks as every button does.
  RunFor(0.1);
  gd->gameState = GameState::Playing;
  ASSERT_TRUE(Call("PropBtnClick", 0));
  EXPECT_EQ(SoundCount("button"), 1);
}

TEST_F(BoostersTest, BadgeThroughAFreeVideo) {
  gd->currentLv = 9;
  gp->PropUnlockWork();
  gd->gameSaveData->propRecDic[1] = 0;
  // The stock was written straight into the record, so the badges are refreshed by hand.
  gui->RefreshPropBtnLabel();
  Play();
  EXPECT_EQ(BadgeState(0), "count 15");
  EXPECT_EQ(BadgeState(1), "freeTx");
  {
    // The word lies on the picture right behind it, and that picture hides
    // the round badge under it.
    engine::GameObject* free = Badge(1)->Find("freeTx");
    const engine::Text* word = nullptr;
    // The text may sit on "freeTx" itself or on a child named "label"; the first one found is
    // taken.
    for (engine::GameObject* o : {free, free->Find("label")})
      if (o && !word) word = o->GetComponent<engine::Text>();
    ASSERT_NE(word, nullptr);
    const engine::Image* behind = nullptr;
    // Walks up from the word through its parents; the nearest image on the way is the picture
    // behind it.
    for (engine::GameObject* o = &word->gameObject(); o && !behind; o = o->parent())
      behind = o->GetComponent<engine::Image>();
    ASSERT_NE(behind, nullptr);
    const engine::Rect w = ScreenRect(word->gameObject(), word->size);
    const engine::Rect b = ScreenRect(behind->gameObject(), behind->size);
    const engine::Image* round = Badge(1)->GetComponent<engine::Image>();
    const engine::Rect r = ScreenRect(round->gameObject(), round->size);
    // Both the word and the round badge must lie inside that picture, with half a pixel allowed
    // for rounding.
    for (const engine::Rect& inner : {w, r}) {
      EXPECT_GE(inner.x, b.x - 0.5f);
      EXPECT_GE(inner.y, b.y - 0.5f);
      EXPECT_LE(inner.x + inner.width, b.x + b.width + 0.5f);
      EXPECT_LE(inner.y + inner.height, b.y + b.height + 0.5f);
    }
  }

  ASSERT_TRUE(Call("PropBtnClick", 1));
  EXPECT_EQ(gd->gameState, GameState::pause);
  EXPECT_EQ(Panel(), PanelType::boosterShop);
  EXPECT_EQ(Shop().propType, 1);
  EXPECT_TRUE(Shop().adCell->activeSelf());
  EXPECT_EQ(Shop().tileTx->text, engine::Localization::Term("Magic Rune"));
  EXPECT_EQ(Shop().boosterNumArr[0]->text, "x 1");
  EXPECT_EQ(Shop().boosterImgArr[0]->sprite, game::Res::instance->boosterSpArr[1]);
  auto* canvas = gp->maigicBtn->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->overrideSorting);
  EXPECT_EQ(canvas->sortingLayerName, "UI");
  EXPECT_EQ(canvas->sortingOrder, 130);

  ASSERT_TRUE(WaitForVideo());
  // Read before the video, so the growth seen afterwards covers the grant.
  const int versionBefore = gd->gameSaveData->dataVersion;
  ASSERT_TRUE(Call("FreeBtnClick"));
  EXPECT_EQ(EventCount("freeItem"), 1);
  Step();
  ASSERT_TRUE(ads->isShowing());
  ASSERT_TRUE(Call(engine::LocalAdService::kCloseHandler));  // closed early: still rewarded
  Step(2);
  EXPECT_EQ(gd->gameSaveData->propRecDic[1], 1);
  EXPECT_GT(gd->gameSaveData->dataVersion, versionBefore) << "a grant saves the record";
  EXPECT_FALSE(Shop().adCell->activeSelf());
  // The type is now marked as having had its free video, which is why the badge shows a plus and
  // not the free offer once the stock is empty again.
  EXPECT_TRUE(gd->gameSaveData->showPropAdRecDic.count(1));
  EXPECT_NE(gp->gameObject().FindDeep("PropGainEffect"), nullptr);
  RunFor(0.1);
  EXPECT_EQ(SoundCount("buyProp"), 1);
  RunFor(0.65);
  EXPECT_EQ(BadgeState(1), "count 1");

  ASSERT_TRUE(Call("BoosterPanelClose"));
  // Play resumes between 0.45 s and 0.55 s after the close, so the game stays paused while the
  // panel leaves.
  RunFor(0.45);
  EXPECT_EQ(gd->gameState, GameState::pause);
  RunFor(0.1);
  EXPECT_EQ(gd->gameState, GameState::Playing);
  // The lift is taken off with its canvas, which would otherwise keep the
  // button at order 130 above every later panel.
  EXPECT_EQ(gp->maigicBtn->GetComponent<engine::Canvas>(), nullptr);

  // Two A's in the frame and one on the board give the hint something to do; a refused hint would
  // keep the unit and the badge would still show a count.
  FillFrame({A, A});
  Put(0, 5, 5, A);
  ASSERT_TRUE(Call("PropBtnClick", 1));
  EXPECT_EQ(gd->gameSaveData->propRecDic[1], 0);
  EXPECT_EQ(BadgeState(1), "plus") << "the free offer of this level is taken";
}

TEST_F(BoostersTest, EmptyStockOfflineDoesNothingAtAll) {
  gd->currentLv = 9;
  gp->PropUnlockWork();
  gd->gameSaveData->propRecDic[1] = 0;
  SetOnline(false);
  gui->RefreshPropBtnLabel();
  Play();
  // The free offer of this level has not been used, yet without a connection the badge does not
  // promise a video.
  EXPECT_EQ(BadgeState(1), "plus");
  ASSERT_TRUE(Call("PropBtnClick", 1));
  EXPECT_EQ(gd->gameState, GameState::Playing);
  EXPECT_FALSE(Panel().has_value());
  // Unlike a locked button, this one does not even shake.
  EXPECT_EQ(SoundCount("shake"), 0);
}

TEST_F(BoostersTest, FreeRowWithoutAVideoChangesNothing) {
  gd->currentLv = 9;
  gp->PropUnlockWork();
  gd->gameSaveData->propRecDic[1] = 0;
  Play();
  ASSERT_TRUE(Call("PropBtnClick", 1));
  ASSERT_FALSE(gd->applovinManager->IsRewardedReady()) << "the first load comes 3 s after start-up";
  ASSERT_TRUE(Call("FreeBtnClick"));
  EXPECT_EQ(EventCount("freeItem"), 1) << "sent whether or not a video comes";
  RunFor(1.0);
  EXPECT_FALSE(ads->isShowing());
  EXPECT_EQ(gd->gameSaveData->propRecDic[1], 0);
  // A try without a video does not use up the offer: the row stays and the type is not marked.
  EXPECT_TRUE(Shop().adCell->activeSelf());
  EXPECT_FALSE(gd->gameSaveData->showPropAdRecDic.count(1));
}

TEST_F(BoostersTest, WatchingWithoutAVideoSaysSoForAMoment) {
  using Mode = engine::LocalAdService::Mode;
  struct Case {
    const char* what;
    Mode mode;
    bool isSecondChance;  // else the booster panel's free row
  };
  const Case cases[] = {
      {"second chance, no video", Mode::None, true},
      {"second chance, the video fails to show", Mode::FailShow, true},
      {"free booster, no video", Mode::None, false},
      {"free booster, the video fails to show", Mode::FailShow, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshWorld();
    // A video that fails to show must first have loaded, so the wait comes before the mode is
    // switched; with no video at all there is nothing to wait for.
    if (c.mode == Mode::FailShow) {
      ASSERT_TRUE(WaitForVideo());
    }
    ads->SetMode(c.mode);
    if (c.isSecondChance) {
      LoseLevel();
      RunFor(1.5);  // the out-of-room panel has come down
      ASSERT_EQ(Panel(), PanelType::second);
    } else {
      gd->currentLv = 9;
      gp->PropUnlockWork();
      gd->gameSaveData->propRecDic[1] = 0;
      Play();
      ASSERT_TRUE(Call("PropBtnClick", 1));
      RunFor(0.5);
    }
    EXPECT_EQ(gui->CurrentNotice(), "");
    ClickButton(c.isSecondChance ? "WatchAdSecondChangeBtnClick" : "FreeBtnClick");
    RunFor(0.1);
    EXPECT_EQ(gui->CurrentNotice(), "No video right now, try again in a moment");
    EXPECT_TRUE(gui->noticeBox->activeInHierarchy());
    // The failed try leaves the player on the same panel, and the loading icon is gone, so the
    // button can be pressed again.
    EXPECT_EQ(Panel(), c.isSecondChance ? PanelType::second : PanelType::boosterShop);
    EXPECT_FALSE(gp->loadingIcon->activeSelf());
    RunFor(2.5);
    EXPECT_EQ(gui->CurrentNotice(), "") << "the notice goes by itself";
    // The control can be used again and says it again.
    ClickButton(c.isSecondChance ? "WatchAdSecondChangeBtnClick" : "FreeBtnClick");
    RunFor(0.1);
    EXPECT_EQ(gui->CurrentNotice(), "No video right now, try again in a moment");
  }
}

TEST_F(BoostersTest, TheBoosterPanelSaysWhatToDoOnceTheFreeBoosterIsTaken) {
  gd->currentLv = 9;
  gp->PropUnlockWork();
  gd->gameSaveData->propRecDic[1] = 0;
  Play();
  ASSERT_TRUE(Call("PropBtnClick", 1));
  EXPECT_TRUE(Shop().adCell->activeSelf());
  EXPECT_FALSE(Shop().usedUpTip->activeSelf());
  ASSERT_TRUE(WaitForVideo());
  ASSERT_TRUE(Call("FreeBtnClick"));
  ASSERT_TRUE(Call("AdCloseBtnClick"));
  Step(2);
  EXPECT_FALSE(Shop().adCell->activeSelf());
  EXPECT_TRUE(Shop().usedUpTip->activeInHierarchy()) << "no empty box where the row was";
  ASSERT_TRUE(Call("BoosterPanelClose"));
  RunFor(0.6);
  // Emptying the stock again on the same level opens the panel a second time, now without the free
  // row because the offer has been taken.
  gd->gameSaveData->propRecDic[1] = 0;
  ASSERT_TRUE(Call("PropBtnClick", 1));
  EXPECT_EQ(Panel(), PanelType::boosterShop);
  EXPECT_FALSE(Shop().adCell->activeSelf());
  const auto* tip = Shop().usedUpTip->FindDeep("message");
  ASSERT_NE(tip, nullptr);
  EXPECT_NE(tip->GetComponent<engine::Text>()->text.find("next level"), std::string::npos);
}

TEST_F(BoostersTest, TwoFreeVideosInARowEachGrantTheirOwnBooster) {
  gd->currentLv = 12;
  gd->gameSaveData->showNewSkinRecDic[12] = true;
  gp->PropUnlockWork();
  gd->gameSaveData->propRecDic[1] = 0;
  gd->gameSaveData->propRecDic[2] = 0;
  Play();
  // The second round would fail if the reward of the first video were still tied to type 1:
  // booster 2 would stay at 0 and booster 1 would reach 2.
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(Call("PropBtnClick", type));
    ASSERT_EQ(Shop().propType, type);
    ASSERT_TRUE(WaitForVideo());
    ASSERT_TRUE(Call("FreeBtnClick"));
    Step();
    ASSERT_TRUE(ads->isShowing());
    RunFor(5.1);  // watched to its end: the card closes by itself
    ASSERT_FALSE(ads->isShowing());
    Call("BoosterPanelClose");
    RunFor(0.6);
  }
  EXPECT_EQ(gd->gameSaveData->propRecDic[1], 1);
  EXPECT_EQ(gd->gameSaveData->propRecDic[2], 1);
  EXPECT_EQ(SoundCount("buyProp"), 2);
}

TEST_F(BoostersTest, FirstUseOnTheUnlockLevelEndsTheBoosterTutorial) {
  struct Case {
    int lv;
    int type;
    // A pointer to the flag lets one loop check a different member of the record for each booster.
    bool game::GameSaveData::*flag;
  };
  const Case cases[] = {{5, 0, &game::GameSaveData::isShowUndoTutorial},
                        {8, 1, &game::GameSaveData::isShowMagicTutorial},
                        {11, 2, &game::GameSaveData::isShowShuffleTutorial}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lv);
    FreshWorld();
    InstallKeyForSaves();
    gd->currentLv = c.lv;
    gp->PropUnlockWork();
    Play();
    game::Tutorial& tut = *gp->tutorial;
    tut.AddNeedClickObj(gp->GetPropBtn(c.type));
    tut.ShowTutorialUI();
    ASSERT_TRUE(tut.isOnTutorialMode);
    // The frame is still empty here, so the undo has nothing to take back and is refused; this has
    // to run before the frame is filled.
    if (c.type == 0) {
      EXPECT_FALSE(gp->UseUndoProp());
      EXPECT_TRUE(tut.isOnTutorialMode) << "a refused booster leaves the tutorial running";
    }
    // One setup serves all three boosters: the undo has a tile to take back, the hint finds the
    // missing A, and the shuffle has a tile on the board.
    FillFrame({A, A});
    Put(0, 5, 5, A);
    ASSERT_TRUE(Call("PropBtnClick", c.type));
    EXPECT_TRUE((*gd->gameSaveData).*c.flag);
    // Read from storage and not from memory, so a flag set without saving would fail here.
    EXPECT_TRUE(StoredRecord().*c.flag) << "stored at once: a crash does not bring it back";
    EXPECT_FALSE(tut.isOnTutorialMode);
    EXPECT_FALSE(tut.tutorialMask->activeSelf());
  }
  // The same booster on another level leaves its flag alone.
  FreshWorld();
  // The hint is open on level 9 but its tutorial belongs to level 8, so using it here must not
  // mark that tutorial as done.
  gd->currentLv = 9;
  Play();
  FillFrame({A, A});
  Put(0, 5, 5, A);
  ASSERT_TRUE(gp->UseHitProp());
  EXPECT_FALSE(gd->gameSaveData->isShowMagicTutorial);
}

}  // namespace
}  // namespace gametest
