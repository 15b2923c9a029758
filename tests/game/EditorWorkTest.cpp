// The level editor keeps the designer's work: undo and redo across a
// playtest, the unsaved mark and the question before leaving a level or
// closing the window, removing a level with its confirmation, the set's
// rules on a save, and the kinds a fresh player is dealt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Resources.h"
#include "engine/storage/Files.h"
#include "game/Cript.h"
#include "game/EditorFixture.h"
#include "game/GameSaveData.h"
#include "game/Helper.h"
#include "game/LevelData.h"
#include "game/PlayFixture.h"
#include "game/PlayRules.h"
#include "game/editor/EditAlert.h"
#include "game/editor/EditPrompt.h"
#include "game/editor/LevelEditor.h"
#include "game/levels/LevelChecks.h"
#include "game/levels/LevelSetEdit.h"

namespace gametest {
namespace {

using game::GameData;
using game::GamePlay;
using game::LevelData;
using game::LevelEditor;

class EditorWorkTest : public EditorFixture {
 protected:
  // Edit mode on level lv in add mode.
  void EditLevel(int lv, const std::vector<std::string>& layout) {
    EditorFixture::EditLevel(lv, layout);
    AddMode();
  }
};

const std::vector<std::string> kThree = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};

TEST_F(EditorWorkTest, UndoAndRedoTakeBackPaintEraseKindsAndClearByKeyAndButton) {
  EditLevel(3, kThree);
  const auto loaded = Board();
  Paint({{4, 4}, {5, 4}, {6, 4}});  // one press, one step
  const auto painted = Board();
  ASSERT_EQ(painted.size(), 6u);
  ClickButton("CreateModeBtnClick");  // delete mode
  Down(CellPoint(0, 0, 0));
  Up();
  const auto erased = Board();
  ASSERT_EQ(erased.size(), 5u);
  gui->lvTileMaxCntInputField->text = "15";
  gui->LevelTileMaxTypeEditComplete();
  ASSERT_EQ(gd->levelData->tileTypeMaxCnt[3], 15);
  ClickButton("ClearBoardBtnClick");
  ASSERT_TRUE(Board().empty());

  Key("ctrl+z");
  EXPECT_EQ(Board(), erased) << "the clear is undone";
  Key("ctrl+z");
  EXPECT_EQ(gd->levelData->tileTypeMaxCnt.count(3), 0u) << "the kinds are undone";
  EXPECT_EQ(gui->lvTileMaxCntInputField->text, "12");
  ClickButton("UndoBtnClick");
  EXPECT_EQ(Board(), painted);
  Key("ctrl+z");
  EXPECT_EQ(Board(), loaded);
  Key("ctrl+z");
  EXPECT_EQ(Alert(), "Nothing to undo");
  Key("ctrl+shift+z");
  EXPECT_EQ(Board(), painted);
  Key("ctrl+y");
  EXPECT_EQ(Board(), erased);
  ClickButton("RedoBtnClick");
  EXPECT_EQ(gd->levelData->tileTypeMaxCnt[3], 15);
  // A new edit drops what could be redone.
  ClickButton("CreateModeBtnClick");
  Paint({{0, 0}});
  Key("ctrl+y");
  EXPECT_EQ(Alert(), "Nothing to redo");
  // Each pile count comes back with its tile.
  for (const std::string& e : Board()) EXPECT_EQ(e.back(), '0') << e;
}

TEST_F(EditorWorkTest, TwoHundredStepsComeBackAndTheHistoryOutlivesAPlaytest) {
  EditLevel(3, kThree);
  // 210 presses that each add or take away one tile at (4, 4).
  for (int i = 0; i < 210; ++i) {
    if ((i % 2 == 0) != GameData::isAddMode) ClickButton("CreateModeBtnClick");
    Down(CellPoint(0, 4, 4));
    Up();
  }
  ASSERT_EQ(Editor().History(3).UndoCount(), 210u);
  ASSERT_EQ(Board(), kThree);
  ClickButton("CreateModeBtnClick");
  ASSERT_TRUE(GameData::isAddMode);
  Paint({{5, 5}, {6, 5}, {7, 5}});  // step 211: six tiles that can be played
  const auto tested = Board();
  ASSERT_EQ(tested.size(), 6u);
  ClickButton("TestLvBtnClick");
  ASSERT_FALSE(GameData::isEditMode);
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == game::GameState::Playing; }, 3.0));
  ClickButton("EnterEditMode");
  EXPECT_EQ(Board(), tested) << "the tested board is back";
  for (int i = 0; i < 205; ++i) ClickButton("UndoBtnClick");
  // 211 - 205 = 6 steps from the start: tiles added in steps 0, 2, 4 were taken away again.
  EXPECT_EQ(Board(), kThree);
  ClickButton("UndoBtnClick");
  EXPECT_EQ(Board().size(), 4u) << "step 5 had added the tile";
}

TEST_F(EditorWorkTest, TheUnsavedMarkAndTheQuestionBeforeAnotherLevel) {
  gd->levelData->tileData[4] = kThree;
  EditLevel(3, kThree);
  EXPECT_EQ(Editor().unsavedMarkTx->text, "");
  Paint({{4, 4}, {5, 4}, {6, 4}});
  Step();
  EXPECT_EQ(Editor().unsavedMarkTx->text, "\xE2\x80\xA2");
  // Cancel stays on the level with its edits.
  ClickButton("NextLvBtnClick");
  ASSERT_TRUE(Prompt().IsOpen());
  EXPECT_EQ(Prompt().ShownText(), "Level 3 has unsaved changes");
  EXPECT_EQ(Prompt().AnswerLabels(), (std::vector<std::string>{"Save", "Discard", "Cancel"}));
  Answer("Cancel");
  EXPECT_EQ(gd->currentLv, 3);
  EXPECT_EQ(Board().size(), 6u);
  // Esc is Cancel too; the arrow key asks the same question.
  Key("right");
  ASSERT_TRUE(Prompt().IsOpen());
  Key("escape");
  EXPECT_FALSE(Prompt().IsOpen());
  EXPECT_EQ(gd->currentLv, 3);
  // Discard moves on and drops the edits, the kinds' too.
  gui->lvTileMaxCntInputField->text = "14";
  gui->LevelTileMaxTypeEditComplete();
  ClickButton("NextLvBtnClick");
  Answer("Discard");
  EXPECT_EQ(gd->currentLv, 4);
  EXPECT_EQ(gd->levelData->tileData[3], kThree);
  EXPECT_EQ(gd->levelData->tileTypeMaxCnt.count(3), 0u);
  EXPECT_FALSE(engine::Files::Exists(WorkingFile()));
  // Save moves on once the work is stored.
  ClickButton("PreviousBtnClick");
  EXPECT_FALSE(Prompt().IsOpen()) << "nothing unsaved on level 4";
  ASSERT_EQ(gd->currentLv, 3);
  Paint({{4, 4}, {5, 4}, {6, 4}});
  ClickButton("NextLvBtnClick");
  Answer("Save");
  EXPECT_EQ(gd->currentLv, 4);
  EXPECT_EQ(gd->levelData->tileData[3].size(), 6u);
  EXPECT_TRUE(engine::Files::Exists(WorkingFile()));
}

TEST_F(EditorWorkTest, ClosingTheWindowWithNothingUnsavedClosesIt) {
  EditLevel(3, kThree);
  app->RequestClose();
  EXPECT_TRUE(app->quitRequested()) << "nothing unsaved: the window closes";
}

TEST_F(EditorWorkTest, ClosingWithUnsavedWorkOffersSaveDiscardCancel) {
  EditLevel(3, kThree);
  Paint({{4, 4}, {5, 4}, {6, 4}});
  app->RequestClose();
  EXPECT_FALSE(app->quitRequested());
  ASSERT_TRUE(Prompt().IsOpen());
  Answer("Cancel");
  EXPECT_FALSE(app->quitRequested());
  // In a playtest the tested board is what the question is about.
  ClickButton("TestLvBtnClick");
  ASSERT_FALSE(GameData::isEditMode);
  app->RequestClose();
  ASSERT_TRUE(Prompt().IsOpen()) << "the question stands over the playtest";
  Answer("Save");
  EXPECT_TRUE(app->quitRequested());
  const auto text = engine::Files::ReadAll(WorkingFile());
  ASSERT_TRUE(text);
  EXPECT_EQ(LevelData::FromStoredText(*text).tileData.at(3).size(), 6u);
}

TEST_F(EditorWorkTest, ThePlaytestDealsAsAFreshPlayerAndSavesNothing) {
  gd->levelData->tileTypeMaxCnt[20] = 14;
  gd->gameSaveData->continueWinCnt = 9;  // the designer's own streak
  gd->gameSaveData->continueFailedCnt = 4;
  EditLevel(20, {"0,0,0,0", "0,1,0,0", "0,2,0,0", "0,3,0,0", "0,4,0,0", "0,5,0,0"});
  ClickButton("TestLvBtnClick");
  ASSERT_TRUE(gp->currentDealCode);
  EXPECT_EQ(gp->currentDealCode->kindLimit, game::PlayRules::KindLimit(20, 14, 0, 0, 0));
  EXPECT_FALSE(engine::Files::Exists(WorkingFile()));
  ClickButton("EnterEditMode");
  EXPECT_FALSE(gp->isFreshPlayerDeal) << "play outside the playtest keeps the streaks";
}

TEST_F(EditorWorkTest, TheKindsFieldShowsWhatAFreshPlayerIsDealt) {
  gd->levelData->tileTypeMaxCnt[1] = 9;
  EditLevel(1, kThree);
  Step();
  // Level 1 keeps 9, and a player is dealt 1 .. limit - 1 with 3 fewer below level 15.
  EXPECT_EQ(gui->lvTileMaxCntInputField->text, "9");
  EXPECT_EQ(Editor().dealtKindsTx->text,
            "players get " + std::to_string(game::PlayRules::KindLimit(1, 9, 0, 0, 0) - 1));
  EXPECT_EQ(LevelEditor::DealtKinds(1, 9), 5);
  // A level with no kind count of its own: the field and the live check agree on 12.
  gd->levelData->tileTypeMaxCnt.erase(30);
  gp->GoToLv(30);
  Step();
  EXPECT_EQ(gui->lvTileMaxCntInputField->text, "12");
  for (const std::string& p : Editor().BoardProblems())
    EXPECT_EQ(p.find("kind base"), std::string::npos) << p;
  Paint({{3, 3}, {4, 3}, {5, 3}});
  ClickButton("LvSaveBtnClick");
  if (Prompt().IsOpen()) Answer("Save anyway");
  EXPECT_EQ(gd->levelData->tileTypeMaxCnt.at(30), 12) << "the save stores the shown count";
}

// A record of five authored levels and two additional ones (6 replays 3, 7 replays 2).
LevelData SmallSet() {
  LevelData d;
  for (int n = 1; n <= 5; ++n) {
    d.tileData[n] = {"0," + std::to_string(n) + ",0,0", "0,0,1,0", "0,0,2,0"};
    d.tileTypeMaxCnt[n] = 6 + n;
  }
  d.tileDataAdditional[6] = 3;
  d.tileDataAdditional[7] = 2;
  d.tileTypeMaxCnt[7] = 20;
  return d;
}

TEST(LevelSetEdit, RemovingALevelMovesTheLaterOnesDownAndTakesItsReplays) {
  struct Case {
    int removed;
    std::map<int, int> authoredFrom;  // new number -> old number of its layout
    std::map<int, int> additional;
    std::map<int, int> kinds;
  } cases[] = {
      {3, {{1, 1}, {2, 2}, {3, 4}, {4, 5}}, {{5, 2}}, {{1, 7}, {2, 8}, {3, 10}, {4, 11}, {5, 20}}},
      {1,
       {{1, 2}, {2, 3}, {3, 4}, {4, 5}},
       {{5, 2}, {6, 1}},
       {{1, 8}, {2, 9}, {3, 10}, {4, 11}, {6, 20}}},
      {6,
       {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}},
       {{6, 2}},
       {{1, 7}, {2, 8}, {3, 9}, {4, 10}, {5, 11}, {6, 20}}},
  };
  const LevelData original = SmallSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    LevelData d = original;
    ASSERT_TRUE(game::levels::RemoveLevel(d, c.removed));
    std::map<int, int> authoredFrom;
    for (const auto& [n, entries] : d.tileData)
      for (const auto& [m, old] : original.tileData)
        if (old == entries) authoredFrom[n] = m;
    EXPECT_EQ(authoredFrom, c.authoredFrom);
    EXPECT_EQ(d.tileDataAdditional, c.additional);
    EXPECT_EQ(d.tileTypeMaxCnt, c.kinds);
    for (const std::string& m : game::levels::CheckLevelSet(d))
      EXPECT_EQ(m.find("numbering"), std::string::npos) << m;
  }
  LevelData d = original;
  EXPECT_FALSE(game::levels::RemoveLevel(d, 9)) << "no such level";
  const game::levels::LevelRemoval plan = game::levels::PlanRemoval(original, 3);
  EXPECT_EQ(plan.lostAdditional, std::vector<int>{6});
  EXPECT_EQ(game::levels::DescribeRemoval(plan),
            "Remove level 3 and its layout?\nAdditional levels that replay it go too: 6\n"
            "Levels 4 to 7 move down by one; levels in the set then: 5");
}

TEST_F(EditorWorkTest, RemoveLevelAsksWhatMovesThenWritesTheSet) {
  *gd->levelData = SmallSet();
  gd->currentLv = 3;
  ClickButton("EnterEditMode");
  ClickButton("RemoveLevelBtnClick");
  ASSERT_TRUE(Prompt().IsOpen());
  EXPECT_NE(Prompt().ShownText().find("Additional levels that replay it go too: 6"),
            std::string::npos);
  Answer("Cancel");
  EXPECT_EQ(gd->levelData->LevelCount(), 7);
  ClickButton("RemoveLevelBtnClick");
  Answer("Remove");
  EXPECT_EQ(gd->levelData->LevelCount(), 5);
  EXPECT_EQ(Alert(), "Level 3 removed; levels in the set: 5");
  EXPECT_EQ(Board(), (std::vector<std::string>{"0,0,1,0", "0,0,2,0", "0,4,0,0"}))
      << "level 3 is now what was level 4";
  const auto text = engine::Files::ReadAll(WorkingFile());
  ASSERT_TRUE(text);
  EXPECT_EQ(LevelData::FromStoredText(*text).LevelCount(), 5);
}

TEST_F(EditorWorkTest, ASaveThatBreaksTheNumberingSaysSoNamingTheEditedLevel) {
  *gd->levelData = SmallSet();
  const struct {
    int lv;
    const char* says;
  } cases[] = {
      {10, "level 10 lies beyond the last level 7: levels run without gaps, the next new one is 8"},
      {8,
       "level 8 follows the additional levels: an authored level there breaks the numbering "
       "(authored levels are 1 to 5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lv);
    const std::vector<std::string> breaks = Editor().SaveBreaks(c.lv, kThree);
    ASSERT_FALSE(breaks.empty());
    EXPECT_EQ(breaks.front(), c.says);
    for (const std::string& b : breaks) EXPECT_NE(b.find(std::to_string(c.lv)), std::string::npos);
  }
  // A change to an authored level keeps the numbering.
  EXPECT_TRUE(Editor().SaveBreaks(2, kThree).empty());
}

TEST_F(EditorWorkTest, TheLiveLineEstimatesTheWinRatesOfTheBoardAfterEachEdit) {
  // Level 20: twelve tiles in two layers, every pile count right.
  const std::vector<std::string> board = {"0,2,2,1", "0,3,2,2", "0,4,2,1", "0,2,3,1",
                                          "0,3,3,2", "0,4,3,1", "0,0,6,0", "0,1,6,0",
                                          "0,7,6,0", "0,8,6,0", "1,2,2,0", "1,3,2,0"};
  gd->levelData->tileTypeMaxCnt[20] = 8;
  EditLevel(20, board);
  Step();
  Editor().FinishEstimate();
  LevelData one;
  one.tileData[20] = Board();
  one.tileTypeMaxCnt[20] = 8;
  const auto rates = LevelEditor::EstimateWinRates(one, 20);
  ASSERT_TRUE(rates);
  EXPECT_EQ(Editor().EstimateText(), "win rates: greedy " + std::to_string(rates->greedy) +
                                         " % \xC2\xB7 look-ahead " +
                                         std::to_string(rates->lookahead) + " %");
  EXPECT_EQ(Editor().estimateTx->text, Editor().EstimateText());
  EXPECT_GE(rates->lookahead, rates->greedy - 10) << "looking ahead plays no worse";
  // An edit starts a new estimate, which shows "…" until it is done.
  Paint({{5, 7}, {6, 7}, {7, 7}});
  Step();
  EXPECT_TRUE(Editor().EstimateText() == "win rates: \xE2\x80\xA6" ||
              Editor().EstimateText().starts_with("win rates: greedy"));
  Editor().FinishEstimate();
  one.tileData[20] = Board();
  const auto after = LevelEditor::EstimateWinRates(one, 20);
  ASSERT_TRUE(after);
  EXPECT_EQ(Editor().EstimateText(), "win rates: greedy " + std::to_string(after->greedy) +
                                         " % \xC2\xB7 look-ahead " +
                                         std::to_string(after->lookahead) + " %");
}

}  // namespace
}  // namespace gametest
