// Dealing: the kind-count rule, triples of kinds, the prepared tiles of the
// first two levels, the level label and the failure cases.
#include <map>
#include <optional>
#include <set>

#include "PlayFixture.h"
#include "engine/Localization.h"
#include "game/NeedClickObj.h"

namespace gametest {
namespace {

using game::GameState;

// n entries on the grid, layer by layer, without covers.
std::vector<std::string> Layout(int n) {
  // Cells fill a row of nine columns before the next row starts, and 90 cells (ten rows) before
  // the next layer. Entry 100 gives layer 1 and cell 10, so "1,1,1,0". The last number, the pile
  // count, stays 0 even past 90 entries.
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    const int layer = i / 90, cell = i % 90;
    out.push_back(std::to_string(layer) + "," + std::to_string(cell % 9) + "," +
                  std::to_string(cell / 9) + ",0");
  }
  return out;
}

class DealTest : public PlayFixture {};

// The expected limits follow from a base of 12, or the level's own entry, plus one per win in a
// row and less one per three losses in a row. Ten wins at level 15 give 22, capped at 21. At level
// 10 the three for an early level come off after the cap, so 21 - 3 = 18 and not 19. Three wins
// with six losses give 12 + 3 - 2 = 13.
TEST_F(DealTest, KindLimitFollowsLevelStreaksAndSessionWins) {
  struct Case {
    const char* what;
    int lv;
    std::optional<int> base;
    int winCnt, failedCnt, totalWinCnt;
    int limit;  // kinds 1 .. limit - 1
  };
  // The rows at INT32_MAX hold the sum to its range: a base and a win run both at the maximum must
  // still end at 21, and a failure run at the maximum must end at the floor of 6. A 32-bit sum of
  // the first two would overflow before the cap applied.
  const Case cases[] = {
      {"above 14 without entry", 15, {}, 0, 0, 0, 12},
      {"14 and below give three fewer", 14, {}, 0, 0, 0, 9},
      {"ten wins in a row are capped at 21", 15, {}, 10, 0, 0, 21},
      {"ten wins on an early level", 10, {}, 10, 0, 0, 18},
      {"four losses with few session wins", 15, {}, 0, 4, 29, 11},
      {"four losses after 30 session wins are ignored", 15, {}, 0, 4, 30, 12},
      {"two losses round down to nothing", 15, {}, 0, 2, 0, 12},
      {"the level's own entry", 20, 16, 0, 0, 0, 16},
      {"wins and losses together", 15, {}, 3, 6, 0, 13},
      {"never fewer than kinds 1 to 5", 3, 5, 0, 9, 0, 6},
      {"a win run at the counter's maximum", 15, {}, INT32_MAX, 0, 0, 21},
      {"a kind base and a win run at their maximum", 15, INT32_MAX, INT32_MAX, 0, 0, 21},
      {"a failure run at the counter's maximum", 15, {}, 0, INT32_MAX, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gd->currentLv = c.lv;
    // The cases share one world and several use level 15, so a base left behind would change the
    // next case. The INT32_MAX base, for one, would reach the failure-run case after it.
    gd->levelData->tileTypeMaxCnt.clear();
    // Without a base the level has no entry at all, which is a different case from an entry of 0.
    if (c.base) gd->levelData->tileTypeMaxCnt[c.lv] = *c.base;
    gd->gameSaveData->continueWinCnt = c.winCnt;
    gd->gameSaveData->continueFailedCnt = c.failedCnt;
    gd->totalWinCnt = c.totalWinCnt;
    EXPECT_EQ(gp->GetTileTypeLimit(), c.limit);
  }
}

// Level 60 replays level 7's layout but not its kind count: having no entry of its own it gets the
// plain 12. Level 7 itself gets 18 - 3 = 15, as it is one of the levels up to 14.
TEST_F(DealTest, LevelReusingALayoutLooksUpItsOwnNumber) {
  gd->levelData->tileTypeMaxCnt[7] = 18;
  gd->levelData->tileDataAdditional[60] = 7;
  gd->currentLv = 60;
  EXPECT_EQ(gp->GetTileTypeLimit(), 12);
  gd->currentLv = 7;
  EXPECT_EQ(gp->GetTileTypeLimit(), 15);
}

TEST_F(DealTest, EveryKindIsDealtInTriplesWithinTheLimit) {
  gd->currentLv = 20;  // kinds 1 to 11
  gd->levelData->tileData[20] = Layout(60);
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    // A fixed seed makes each deal repeatable, and the seed in the failure message is enough to
    // run a failing deal again.
    engine::Random::Seed(seed);
    // The board is emptied by hand between deals, so that the 60 counted below are this deal's
    // tiles alone.
    gp->gameTileDic.clear();
    gp->CreateGameTiles(gd->levelData->tileData[20]);
    ASSERT_EQ(gp->gameTileDic.size(), 60u);
    for (auto& [kind, n] : BoardKindCounts()) {
      EXPECT_EQ(n % 3, 0) << "kind " << kind << " seed " << seed;
      // Sixty tiles are just 20 triples, so a single deal may miss the lowest or the highest kind.
      // The kinds of all twenty deals are gathered before the two ends are checked.
      seen.insert(kind);
    }
  }
  // The set is ordered, so its first and last elements are the lowest and highest kinds dealt: 1
  // and limit - 1, here 12 - 1 = 11.
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 11);
  // Dealing alone leaves the state at prepare. No frame has run here, so the opening that leads to
  // Playing has not moved on.
  EXPECT_EQ(gd->gameState, GameState::prepare);
}

TEST_F(DealTest, TilesTakePlacePileCountAndDrawOrderFromTheirEntry) {
  gd->currentLv = 3;
  gp->CreateGameTiles({"0,4,4,2", "1,5,4,0", "1,4,3,0"});
  // A shifted layer lies half a cell further right and up, with cells 125 wide and 130 high:
  // column 5 gives 5 * 125 + 62.5 = 687.5 and row 4 gives 4 * 130 + 65 = 585.
  const game::GameTile* t = gp->RetriveTile(1, 5, 4);
  ASSERT_NE(t, nullptr);
  // Level 3 is odd: layer 1 is shifted.
  EXPECT_EQ(t->gameObject().localPosition, (engine::Vec3{687.5f, 585.f, 0}));
  EXPECT_EQ(t->tileSp->sortingOrder, 11);
  // The pile count is taken from the entry as written and not worked out from the layout. Of the
  // two layer-1 tiles just the one at (4, 3) lies over cell (4, 4), yet the count is the entry's
  // 2, and a count above zero gives the covered tint.
  EXPECT_EQ(gp->RetriveTile(0, 4, 4)->PileCnt(), 2);
  EXPECT_EQ(gp->RetriveTile(0, 4, 4)->tileSp->color, game::GameTile::kCoveredTint);
  EXPECT_EQ(gui->GetTileCnt(), 3);
}

// The six prepared places get fixed kinds, three of kind 2 and three of kind 3, so they are whole
// triples in themselves and the 24 drawn tiles can be dealt in triples on their own.
TEST_F(DealTest, LevelOneDealsTwentyFourDrawnTilesAndSixPreparedOnes) {
  gd->currentLv = 1;
  std::vector<std::string> layout = {"0,3,4,0", "0,4,4,0", "1,5,4,0",
                                     "0,5,6,0", "1,6,6,0", "0,7,6,0"};
  // Eight columns by three rows, rows 0 to 2, which keeps these places clear of the prepared ones
  // in rows 4 and 6.
  for (int i = 0; i < 24; ++i)
    layout.push_back("0," + std::to_string(i % 8) + "," + std::to_string(i / 8) + ",0");
  gd->levelData->tileData[1] = layout;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    engine::Random::Seed(seed);
    gp->gameTileDic.clear();
    // The tutorial's list is emptied along with the board, so that the size of six and the slot
    // order below belong to this deal and not to an earlier one.
    gp->tutorial->needClickObjsList.clear();
    gp->CreateGameTiles(layout);
    ASSERT_EQ(gp->gameTileDic.size(), 30u);
    for (auto& [kind, n] : BoardKindCounts()) EXPECT_EQ(n % 3, 0) << "kind " << kind;
    EXPECT_EQ(gp->RetriveTile(0, 3, 4)->Type(), 2);
    EXPECT_EQ(gp->RetriveTile(1, 5, 4)->Type(), 2);
    EXPECT_EQ(gp->RetriveTile(1, 6, 6)->Type(), 3);
    // The tutorial asks for the three kind-2 tiles, then the three kind-3 ones.
    const std::vector<const game::GameTile*> expected = {
        gp->RetriveTile(0, 3, 4), gp->RetriveTile(0, 4, 4), gp->RetriveTile(1, 5, 4),
        gp->RetriveTile(0, 5, 6), gp->RetriveTile(1, 6, 6), gp->RetriveTile(0, 7, 6)};
    ASSERT_EQ(gp->tutorial->needClickObjsList.size(), 6u);
    // The list refers to the tiles' game objects and not to the tiles, so the addresses of the
    // objects are compared. The size was asserted first because the loop indexes six slots.
    for (size_t i = 0; i < 6; ++i)
      EXPECT_EQ(gp->tutorial->needClickObjsList[i].get(), &expected[i]->gameObject())
          << "slot " << i;
  }
}

// The layout names the prepared places in exactly the reverse of the slot order. The slots
// therefore cannot come from the order of the entries: they run from the top layer down, and a
// tile comes after those that lie on it.
TEST_F(DealTest, LevelTwoPreparesItsSixTilesInSlotOrder) {
  gd->currentLv = 2;
  std::vector<std::string> layout = {"0,5,5,0", "1,5,5,0", "1,4,5,0",
                                     "2,4,4,0", "2,3,4,0", "3,4,4,0"};
  // Six fillers in row 0, away from the prepared places, bring the level to twelve tiles, of which
  // six are drawn.
  for (int i = 0; i < 6; ++i) layout.push_back("0," + std::to_string(i) + ",0,0");
  gp->CreateGameTiles(layout);
  // Each row is layer, column, row and kind. Kind 21 stands in slots 0, 1 and 4 and kind 14 in
  // slots 2, 3 and 5, so each makes one triple.
  const int slots[6][4] = {{3, 4, 4, 21}, {2, 3, 4, 21}, {2, 4, 4, 14},
                           {1, 4, 5, 14}, {1, 5, 5, 21}, {0, 5, 5, 14}};
  ASSERT_EQ(gp->tutorial->needClickObjsList.size(), 6u);
  for (int s = 0; s < 6; ++s) {
    const game::GameTile* t = gp->RetriveTile(slots[s][0], slots[s][1], slots[s][2]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Type(), slots[s][3]);
    EXPECT_EQ(gp->tutorial->needClickObjsList[s].get(), &t->gameObject()) << "slot " << s;
  }
  for (auto& [kind, n] : BoardKindCounts()) EXPECT_EQ(n % 3, 0) << "kind " << kind;
}

// Every value that the set-up must reset is first given one it would not have on a new level, so
// an omitted reset shows.
TEST_F(DealTest, InitResetsTheLevelDisplayAndStartsTheOpening) {
  gd->currentLv = 7;
  gd->levelData->tileData[7] = Layout(9);
  gd->currentScore = 900;
  gd->currentLvStarNum = 3;
  gp->isUsedSecondChangce = true;
  gui->StarProgress(0.9f);
  gp->InitGameTileData();
  EXPECT_EQ(gui->currentLvTx->text, "Level 07");
  EXPECT_EQ(gui->scoreTx->text, "00000");
  EXPECT_EQ(gd->currentScore, 0);
  EXPECT_EQ(gd->currentLvStarNum, 0);
  EXPECT_EQ(gui->StarProgress(), 0.f);
  EXPECT_FALSE(gp->isUsedSecondChangce);
  // The three-star score depends on the number of tiles: nine at 275 each make 2475.
  EXPECT_EQ(gd->currentThreeScore, 9 * 275);
  // Right after the set-up the level is still in prepare. The opening needs frames to run, and one
  // second of them brings it to Playing.
  EXPECT_EQ(gd->gameState, GameState::prepare);
  RunFor(1.0);
  EXPECT_EQ(gd->gameState, GameState::Playing);
}

// The number is padded to at least two digits and never cut, so 123 keeps all three.
TEST_F(DealTest, LevelLabelUsesTheTermAsAFormatPaddedToTwoDigits) {
  struct Case {
    int lv;
    const char* label;
  };
  for (const Case& c :
       {Case{1, "Level 01"}, Case{9, "Level 09"}, Case{10, "Level 10"}, Case{123, "Level 123"}}) {
    gd->currentLv = c.lv;
    gp->InitGameTileData();
    EXPECT_EQ(gui->currentLvTx->text, c.label);
  }
  // The French term has text after the placeholder, which shows that the number goes in where {0}
  // stands and is not just added at the end.
  engine::Localization::SetTables({{"Level2", "Niveau {0} !"}}, {{"Level2", "Level {0}"}}, "fr");
  gd->currentLv = 5;
  gp->InitGameTileData();
  EXPECT_EQ(gui->currentLvTx->text, "Niveau 05 !");
}

TEST_F(DealTest, EntriesWithSpacesOrAFifthNumberAreDealt) {
  // All six spellings mean layer 0, column 2, row 0 and pile count 0: blanks around a number are
  // skipped, and numbers after the fourth have no effect on the deal.
  for (const char* entry : {"0,2,0,0 ", " 0,2,0,0", "0, 2 ,0,\t0", "0,2,0,0,1", "0,2,0,0,7,9"}) {
    SCOPED_TRACE(entry);
    // The same world serves all six entries, so the level dealt before has to be cleared away
    // first.
    gp->ClearLv();
    gd->currentLv = 3;
    gd->levelData->tileData[3] = {"0,0,0,0", "0,1,0,0", entry};
    gp->InitGameTileData();
    EXPECT_EQ(gp->gameTileDic.size(), 3u);
    EXPECT_NE(gp->RetriveTile(0, 2, 0), nullptr);
    RunFor(1.0);
    EXPECT_EQ(gd->gameState, GameState::Playing);
    EXPECT_EQ(gui->CurrentNotice(), "");
  }
}

// A layout is checked as a whole before any tile is made, so one bad entry leaves the board empty
// rather than partly dealt. The player gets a short notice and ends on the start screen.
TEST_F(DealTest, ALayoutThatCannotBePlayedIsNeverOpened) {
  struct Case {
    const char* name;
    int lv;
    std::vector<std::string> layout;  // for level 8
    const char* problem;              // the log's whole story
    const char* notice;               // the player's short line
  };
  // Entries are counted from 1 in both texts, so "tile 2" is the one at index 1. The cases with a
  // bad entry have three entries each, which passes the count rule and lets the entry's own
  // problem be reported. 2147483000 still fits in 32 bits and is turned down by the bound of 1000.
  const Case cases[] = {
      {"no entries",
       8,
       {},
       "level 8 has 0 tile entries, not a positive multiple of 3",
       "Level 8 cannot be played: 0 tiles, not a multiple of 3"},
      {"four entries", 8, Layout(4), "level 8 has 4 tile entries, not a positive multiple of 3",
       "Level 8 cannot be played: 4 tiles, not a multiple of 3"},
      {"a word for a number",
       8,
       {"0,0,0,0", "0,1,x,0", "0,2,0,0"},
       "level 8: tile entry 2 \"0,1,x,0\" is not numbers joined by commas",
       "Level 8 cannot be played: tile 2 is damaged"},
      {"three numbers",
       8,
       {"0,0,0,0", "0,1,0", "0,2,0,0"},
       "level 8: tile entry 2 \"0,1,0\" has fewer than four numbers",
       "Level 8 cannot be played: tile 2 is damaged"},
      {"a coordinate near the 32-bit limit",
       8,
       {"0,0,0,0", "0,2147483000,0,0", "0,2,0,0"},
       "level 8: tile entry 2 \"0,2147483000,0,0\" has a number beyond 1000",
       "Level 8 cannot be played: tile 2 is damaged"},
      {"one place twice",
       8,
       {"0,0,0,0", "0,1,0,0", "0,0,0,0"},
       "level 8: tile entry 3 \"0,0,0,0\" takes a place an earlier entry holds",
       "Level 8 cannot be played: tile 3 is damaged"},
      {"an additional level replaying such a layout", 30, Layout(4),
       "level 30 (which replays level 8) has 4 tile entries, not a positive multiple of 3",
       "Level 30 cannot be played: 4 tiles, not a multiple of 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so that neither the notice nor the screen can be left over from
    // the case before.
    Build(1080, 1920);
    gd->levelData->tileData[8] = c.layout;
    gd->levelData->tileDataAdditional[30] = 8;
    gd->currentLv = c.lv;
    // The state starts as Playing on purpose: if the refusal left it alone, the check for another
    // state below would fail.
    gd->gameState = GameState::Playing;
    EXPECT_EQ(gd->levelData->FindLayoutProblem(c.lv), c.problem);
    // As after Next or a restart: the play screen is shown and the level dealt.
    gp->InitGameTileData();
    EXPECT_TRUE(gp->gameTileDic.empty());
    EXPECT_EQ(gui->CurrentNotice(), c.notice);
    RunFor(1.0);
    EXPECT_NE(gd->gameState, GameState::Playing);
    EXPECT_STREQ(gp->CurrentScreenName(), "start");
  }
}

TEST_F(DealTest, FirstLevelWithoutItsPreparedPlacesStopsWhenTheKindsRunOut) {
  // Six drawn places are missing their prepared kinds: the pool is six short.
  gd->currentLv = 1;
  std::vector<std::string> layout = Layout(9);
  gp->CreateGameTiles(layout);
  // Six of the nine places are set aside for prepared kinds, so the pool holds 9 - 6 = 3 kinds,
  // one triple. Dealing ends with three tiles and does not draw from an empty pool.
  EXPECT_EQ(gp->gameTileDic.size(), 3u);
  for (auto& [kind, n] : BoardKindCounts()) EXPECT_EQ(n % 3, 0);
}

TEST_F(DealTest, EditorLayoutHasKindZeroAndTheLevelsKindField) {
  ASSERT_NE(gui->lvTileMaxCntInputField, nullptr);  // the editor's kinds field
  gd->currentLv = 4;
  gd->levelData->tileData[4] = {"0,0,0,1", "1,0,0,0", "0,1,0,0"};
  gd->levelData->tileTypeMaxCnt[4] = 15;
  // The pause state serves as a marker: the play set-up would replace it with prepare, while the
  // editor's set-up has to leave it as it is.
  gd->gameState = GameState::pause;
  gp->InitTileData();
  ASSERT_EQ(gp->gameTileDic.size(), 3u);
  for (auto& [key, ref] : gp->gameTileDic) EXPECT_EQ(ref->Type(), 0);
  EXPECT_EQ(gp->RetriveTile(0, 0, 0)->PileCnt(), 1);
  // The field shows the stored entry itself. The three fewer that play takes off for levels up to
  // 14 do not appear, as saving a reduced number would lower it again each time.
  EXPECT_EQ(gui->lvTileMaxCntInputField->text, "15");
  EXPECT_EQ(gd->gameState, GameState::pause);
  RunFor(1.0);
  EXPECT_EQ(gd->gameState, GameState::pause);  // no opening in the editor
}

}  // namespace
}  // namespace gametest
