// The level editor: entering and leaving edit mode, the press that paints and
// erases tiles layer by layer, the save and its refusal, the fields and keys,
// the playtest, the combine (its input written here by a BSON writer of the
// test's own) and the additional-level generator's control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/Resources.h"
#include "engine/Localization.h"
#include "engine/render/DrawList.h"
#include "engine/storage/Files.h"
#include "engine/ui/RectTransform.h"
#include "game/Cript.h"
#include "game/EditorFixture.h"
#include "game/Helper.h"
#include "game/LevelData.h"
#include "game/PlayFixture.h"
#include "game/Tutorial.h"
#include "game/editor/EditAlert.h"
#include "game/editor/EditPrompt.h"
#include "game/editor/LevelEditor.h"
#include "game/levels/LevelChecks.h"

namespace gametest {
namespace {

using game::GameData;
using game::GamePlay;
using game::GameState;
using game::GameTile;
using game::LevelEditor;

// A minimal BSON writer (documents of strings, arrays and 32-bit integers),
// independent of the game's own, for the combine input.
class BsonDoc {
 public:
  // An element is a type byte, the name ended by a zero byte, then the value; 0x10 marks a 32-bit
  // integer. Returning the document lets calls be chained.
  BsonDoc& Int(const std::string& name, int32_t v) {
    body_.push_back('\x10');
    Name(name);
    Le32(v);
    return *this;
  }
  BsonDoc& Str(const std::string& name, const std::string& v) {
    body_.push_back('\x02');
    Name(name);
    // The length counts the closing zero byte: "0,0,0,0" has seven characters and is stored with
    // length 8.
    Le32(static_cast<int32_t>(v.size() + 1));
    body_ += v;
    body_.push_back('\0');
    return *this;
  }
  // Embeds d as a complete document, with its own size and closing byte. The bytes are copied at
  // this call, so d must be filled before it is passed in. Arrays and documents differ only in the
  // type byte.
  BsonDoc& Doc(const std::string& name, const BsonDoc& d, bool isArray = false) {
    body_.push_back(isArray ? '\x04' : '\x03');
    Name(name);
    body_ += d.Bytes();
    return *this;
  }
  std::string Bytes() const {
    std::string out;
    // The size counts itself (four bytes) and the closing zero byte as well as the body, so an
    // empty document has size 5.
    const auto size = static_cast<int32_t>(body_.size() + 5);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((size >> (8 * i)) & 0xff));
    return out + body_ + std::string(1, '\0');
  }

 private:
  void Name(const std::string& n) {
    body_ += n;
    body_.push_back('\0');
  }
  // Appends the lowest byte first, as BSON requires on every machine: 9 becomes 09 00 00 00.
  void Le32(int32_t v) {
    for (int i = 0; i < 4; ++i) body_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  std::string body_;
};

// A BSON array is a document whose names are the indexes "0", "1" and so on, in order. The caller
// still has to pass isArray to Doc so that the right type byte goes in front.
BsonDoc Strings(const std::vector<std::string>& items) {
  BsonDoc a;
  for (size_t i = 0; i < items.size(); ++i) a.Str(std::to_string(i), items[i]);
  return a;
}

class EditorTest : public EditorFixture {
 protected:
  // Gives -1 for a cell without a tile, so that a missing tile cannot be taken for an uncovered
  // one, whose count is 0.
  int Pile(int layer, int column, int row) {
    const GameTile* t = gp->RetriveTile(layer, column, row);
    return t ? t->PileCnt() : -1;
  }
};

TEST_F(EditorTest, EditModeSwapsTheControlsAndLaysTheLevelOutBlank) {
  gd->levelData->tileTypeMaxCnt[5] = 15;
  // An entry reads layer, column, row, pile count.
  EditLevel(5, {"0,0,0,1", "1,0,0,0", "0,1,0,0"});
  EXPECT_TRUE(gui->levelEditUI->activeSelf());
  EXPECT_FALSE(gui->playingUI->activeSelf());
  EXPECT_EQ(engine::FindButtonByHandler(app->scene(), "PauseBtnClick"), nullptr);
  ASSERT_EQ(gp->gameTileDic.size(), 3u);
  // Kind 0 is the blank face: the editor lays out positions only, and kinds come with the deal
  // further down.
  for (auto& [key, ref] : gp->gameTileDic) EXPECT_EQ(ref->Type(), 0);
  // No tile lies over this one, so the 1 can only come from the entry's fourth number: loading
  // takes the stored count as it is.
  EXPECT_EQ(Pile(0, 0, 0), 1);
  EXPECT_EQ(gui->lvInputField->text, "5");
  EXPECT_EQ(gui->lvTileMaxCntInputField->text, "15");
  EXPECT_EQ(gui->tileCntTx->text, "3");
  RunFor(1.0);
  EXPECT_NE(gd->gameState, GameState::Playing) << "no opening runs on the editor's board";

  // Back to play: the same level dealt with kinds, the play controls back.
  ClickButton("TestLvBtnClick");
  EXPECT_FALSE(GameData::isEditMode);
  EXPECT_TRUE(gui->playingUI->activeSelf());
  EXPECT_FALSE(gui->levelEditUI->activeSelf());
  // The dealt board needs some frames before play starts; the wait gives up after three seconds.
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::Playing; }, 3.0));
  for (auto& [key, ref] : gp->gameTileDic) EXPECT_GT(ref->Type(), 0);
}

TEST_F(EditorTest, OnlyTheEditorBuildHasTheWayIn) {
  // The same scene as the game build makes it.
  GameData::isOpenEditMode = false;
  // The fixture has already built the scene with the editor switched on, so it is taken down and
  // built again. PlayFixture's own SetUp is called because EditorFixture's would switch the editor
  // back on.
  PlayFixture::TearDown();
  PlayFixture::SetUp();
  ASSERT_TRUE(app::ChooseDataFolder(*app, dataDir));
  EXPECT_EQ(engine::FindButtonByHandler(app->scene(), "EnterEditMode"), nullptr);
  // Called directly, past the missing button: the handler itself has to refuse as well.
  gui->EnterEditMode();
  EXPECT_FALSE(GameData::isEditMode);
  EXPECT_FALSE(gui->levelEditUI->activeSelf());
  EXPECT_TRUE(gui->playingUI->activeSelf());
}

TEST_F(EditorTest, TheModeButtonNamesTheModeNowOn) {
  // An empty layout will do, since only the flag and its label are looked at.
  EditLevel(3, {});
  EXPECT_FALSE(GameData::isAddMode) << "edit mode starts in delete mode";
  EXPECT_EQ(gp->levelEditor->editModeTx->text, "Delete");
  ClickButton("CreateModeBtnClick");
  EXPECT_TRUE(GameData::isAddMode);
  EXPECT_EQ(gp->levelEditor->editModeTx->text, "Add");
  ClickButton("CreateModeBtnClick");
  EXPECT_FALSE(GameData::isAddMode);
  EXPECT_EQ(gp->levelEditor->editModeTx->text, "Delete");
}

TEST_F(EditorTest, ATileOverFourRaisesEachCoverAndDeletingItLowersThemAgain) {
  // Level 3: layer 0 aligned, layer 1 shifted; the shifted cell (2, 2) lies
  // over the aligned cells (2..3, 2..3).
  EditLevel(3, {"0,2,2,0", "0,3,2,0", "0,2,3,0", "0,3,3,0"});
  AddMode();
  const int shows = SoundCount("show");
  // Layer 1 is shifted by half a cell, so this point is the corner where the four aligned tiles
  // meet. The tile is placed on the press itself, and the checks up to the release run with the
  // pointer still down.
  Down(CellPoint(1, 2, 2));
  EXPECT_EQ(SoundCount("show") - shows, 4) << "one \"show\" per covered tile, in that frame";
  ASSERT_NE(gp->RetriveTile(1, 2, 2), nullptr);
  EXPECT_EQ(Pile(1, 2, 2), 0);
  for (auto [c, r] : {std::pair{2, 2}, {3, 2}, {2, 3}, {3, 3}}) EXPECT_EQ(Pile(0, c, r), 1);
  // The layer is held for as long as the press lasts. The release sets it to -1 and empties the
  // list of tiles added, which leaves the next press free to choose its layer.
  EXPECT_EQ(gp->currentEditLayer, 1);
  Up();
  EXPECT_EQ(gp->currentEditLayer, -1);
  EXPECT_TRUE(gp->currentAddGameTile.empty());
  // Four loaded and one painted make 5, which is no multiple of 3, hence the bad colour.
  EXPECT_EQ(gui->GetTileCnt(), 5);
  EXPECT_EQ(gui->tileCntTx->color, game::GameUI::kTileCntBad);

  DeleteMode();
  // All five tiles lie under this point. One press takes the top one only, and the four below go
  // from cover 1 back to 0.
  Down(CellPoint(1, 2, 2));
  Up();
  EXPECT_EQ(gp->RetriveTile(1, 2, 2), nullptr) << "the top tile goes first";
  for (auto [c, r] : {std::pair{2, 2}, {3, 2}, {2, 3}, {3, 3}}) EXPECT_EQ(Pile(0, c, r), 0);
  EXPECT_EQ(gui->GetTileCnt(), 4);
  EXPECT_EQ(gp->gameTileDic.size(), 4u);
}

TEST_F(EditorTest, AnAddPressPaintsOneLayerAndNeverStacksOntoItsOwnTiles) {
  EditLevel(3, {"0,5,2,0"});
  AddMode();
  Down(CellPoint(0, 2, 2));  // starts on empty board: layer 0
  Move(CellPoint(0, 3, 2));
  Move(CellPoint(0, 5, 2));  // over a tile of another press: would be layer 1
  Move(CellPoint(0, 4, 2));
  Move(CellPoint(0, 2, 2));  // back over its own first tile
  Up();
  std::vector<std::string> keys;
  for (auto& [key, ref] : gp->gameTileDic) keys.push_back(key);
  // The stroke met columns 2, 3, 5, 4 and 2 again. Column 5 was already filled and column 2 was
  // its own work, so only 2, 3 and 4 are new, and nothing landed on layer 1.
  EXPECT_EQ(Sorted(keys), (std::vector<std::string>{"0,2,2", "0,3,2", "0,4,2", "0,5,2"}));
  // The next press begins anew: on the tile it stacks.
  Down(CellPoint(1, 2, 2));
  Up();
  EXPECT_NE(gp->RetriveTile(1, 2, 2), nullptr);
}

TEST_F(EditorTest, TheFirstPressAfterLoadingStacksOntoTheLoadedTiles) {
  EditLevel(3, {"0,2,2,0", "0,3,2,0", "0,2,3,0", "0,3,3,0"});
  AddMode();
  // No press has painted anything since the layout was loaded, so these tiles count as ground to
  // stack on and not as the stroke's own.
  Down(CellPoint(1, 2, 2));
  Up();
  EXPECT_NE(gp->RetriveTile(1, 2, 2), nullptr);
}

TEST_F(EditorTest, ADeletePressKeepsToTheLayerItStartedOn) {
  // The four lower tiles carry cover 1 because of the layer-1 tile. No switch of mode is needed,
  // as edit mode starts in delete mode.
  EditLevel(3, {"0,2,2,1", "0,3,2,1", "0,2,3,1", "0,3,3,1", "1,2,2,0", "0,6,2,0"});
  Down(CellPoint(1, 2, 2));  // the layer-1 tile: this press deletes on layer 1
  Move(CellPoint(0, 6, 2));  // a layer-0 tile stays
  Up();
  EXPECT_EQ(gp->RetriveTile(1, 2, 2), nullptr);
  EXPECT_NE(gp->RetriveTile(0, 6, 2), nullptr);
  // Six were loaded and one was erased.
  EXPECT_EQ(gui->GetTileCnt(), 5);
}

TEST_F(EditorTest, CellsRoundHalvesToEvenAndKeepToTheirLayersGrid) {
  // A point in board units, where a cell is 125 wide and 130 high, and the cell it should fall in.
  // Column and row count only when inside is true; the other rows just hold zeros there.
  struct Case {
    engine::Vec2 local;
    bool aligned;
    bool inside;
    int column, row;
  };
  const Case cases[] = {
      {{2.5f * 125, 0}, true, true, 2, 0},
      {{3.5f * 125, 0}, true, true, 4, 0},
      {{0, 4.5f * 130}, true, true, 0, 4},
      {{8 * 125, 9 * 130}, true, true, 8, 9},                      // the aligned grid's corner
      {{9 * 125, 0}, true, false, 0, 0},                           // column 9
      {{0, 10 * 130}, true, false, 0, 0},                          // row 10
      {{-125, 0}, true, false, 0, 0},                              // a negative column
      {{7.5f * 125, 65}, false, true, 7, 0},                       // shifted column 7
      {{8.5f * 125, 65}, false, false, 0, 0},                      // shifted column 8
      {{62.5f, 9.5f * 130}, false, false, 0, 0},                   // shifted row 9
      {{3.0f * 125 + 62.5f, 2.5f * 130 + 65}, false, true, 3, 2},  // 3 and 2.5 -> 2
  };
  for (const Case& c : cases) {
    // The point is divided by the cell size and rounded, halves going to the even number: 2.5
    // gives column 2, but 3.5 gives column 4. On a shifted layer half a cell comes off first, so x
    // = 937.5 gives (937.5 - 62.5) / 125 = 7, the last shifted column.
    const auto cell = LevelEditor::GetEditCell(c.local, c.aligned);
    // Must stop the test on a mismatch, because the lines below read the cell.
    ASSERT_EQ(cell.has_value(), c.inside) << c.local.x << "," << c.local.y;
    if (!cell) continue;
    EXPECT_EQ(cell->column, c.column) << c.local.x;
    EXPECT_EQ(cell->row, c.row) << c.local.y;
  }
}

TEST_F(EditorTest, TheSaveRefusesTenTilesAndStoresTwelve) {
  // The auto makes before a copy of the layout and not a reference to it, so the comparison after
  // the refused save can show a change.
  const auto before = gd->levelData->tileData[3] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
  gd->currentLv = 3;
  ClickButton("EnterEditMode");
  // Paint ten tiles with two presses of five.
  AddMode();
  // Rows 4 and 5, columns 0 to 4. With the three loaded tiles that makes 13.
  for (int r = 0; r < 2; ++r) {
    Down(CellPoint(0, 0, r + 4));
    for (int c = 1; c < 5; ++c) Move(CellPoint(0, c, r + 4));
    Up();
  }
  ASSERT_EQ(gui->GetTileCnt(), 13);
  DeleteMode();
  // Erasing the three loaded tiles leaves 10, one more than a multiple of 3, so the save has to
  // refuse.
  Down(CellPoint(0, 0, 0));
  Move(CellPoint(0, 1, 0));
  Move(CellPoint(0, 2, 0));
  Up();
  ASSERT_EQ(gui->GetTileCnt(), 10);
  EXPECT_EQ(gui->tileCntTx->text, "10");
  EXPECT_EQ(gui->tileCntTx->color, game::GameUI::kTileCntBad);
  ClickButton("LvSaveBtnClick");
  EXPECT_EQ(Alert(), "the tile number is not multiple of 3");
  // A refused save leaves both the record in memory and the working file alone.
  EXPECT_EQ(gd->levelData->tileData[3], before);
  EXPECT_FALSE(engine::Files::Exists(WorkingFile()));
  EXPECT_EQ(game::EditAlert::instance->ShownTone(), game::EditAlert::Tone::error);
  RunFor(1.1);
  EXPECT_EQ(Alert(), "the tile number is not multiple of 3") << "long enough to read";
  // 1.1 and 1.5 seconds add up to 2.6, just past the time the message stays.
  RunFor(1.5);
  EXPECT_EQ(Alert(), "") << "the message goes after 2.5 s";

  AddMode();
  // Two more tiles bring the count from 10 to 12.
  Down(CellPoint(0, 6, 0));
  Move(CellPoint(0, 7, 0));
  Up();
  ASSERT_EQ(gui->GetTileCnt(), 12);
  EXPECT_EQ(gui->tileCntTx->color, game::GameUI::kTileCntGood);
  ClickButton("LvSaveBtnClick");
  EXPECT_EQ(gd->levelData->tileData[3].size(), 12u);
  // Both sides are sorted because the order of the entries carries no meaning and need not be the
  // same.
  EXPECT_EQ(Sorted(gd->levelData->tileData[3]), Sorted(gp->ConvertGameTilesToData()));
  const auto text = engine::Files::ReadAll(WorkingFile());
  ASSERT_TRUE(text);
  // Read back from disk, so this checks what was written and not just the record in memory.
  EXPECT_EQ(Sorted(game::LevelData::FromStoredText(*text).tileData.at(3)),
            Sorted(gd->levelData->tileData[3]));
  // Saved, and the strip says that this board still fails level checks.
  EXPECT_EQ(Alert(), "Level 3 saved, but level checks fail: " +
                         std::to_string(Editor().BoardProblems().size()));
}

TEST_F(EditorTest, EntriesCarryThePileCountsTheBoardKeeps) {
  EditLevel(3, {"0,2,2,0", "0,3,2,0", "0,2,3,0"});
  AddMode();
  Down(CellPoint(1, 2, 2));
  Up();
  // The entries were loaded with cover 0. The new tile rests on three tiles, its fourth cell (3,
  // 3) being empty, and each of the three is now written with 1.
  EXPECT_EQ(Sorted(gp->ConvertGameTilesToData()),
            (std::vector<std::string>{"0,2,2,1", "0,2,3,1", "0,3,2,1", "1,2,2,0"}));
}

TEST_F(EditorTest, AnAdditionalLevelSavedAsItIsStaysOneAndAnEmptyBoardIsNotSaved) {
  // Level 21 gets no layout of its own here, only the number of the level it replays.
  gd->levelData->tileDataAdditional[21] = 4;
  gd->levelData->tileData[4] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
  const int count = gd->levelData->LevelCount();
  gd->currentLv = 21;
  ClickButton("EnterEditMode");
  ASSERT_EQ(gp->gameTileDic.size(), 3u) << "level 21 replays level 4";
  // Saved unchanged, it goes on replaying level 4: the set stays as it was.
  ClickButton("LvSaveBtnClick");
  EXPECT_EQ(gd->levelData->tileData.count(21), 0u);
  EXPECT_EQ(gd->levelData->tileDataAdditional.at(21), 4);
  EXPECT_EQ(Alert(), "Level 21 saved, still replaying level 4");
  // Changed, it would break the numbering: the question names level 21.
  AddMode();
  // Three more tiles make six. The count stays a multiple of 3, so the save gets past that refusal
  // and reaches the question about the numbering.
  Paint({{4, 4}, {5, 4}, {6, 4}});
  ClickButton("LvSaveBtnClick");
  ASSERT_TRUE(Prompt().IsOpen());
  EXPECT_NE(Prompt().ShownText().find("Saving level 21 breaks"), std::string::npos);
  EXPECT_NE(Prompt().ShownText().find("level 21 replays level 4"), std::string::npos)
      << Prompt().ShownText();
  Answer("Cancel");
  EXPECT_EQ(gd->levelData->tileData.count(21), 0u) << "nothing stored on Cancel";
  // Cancel settles nothing for later: the same save asks again.
  ClickButton("LvSaveBtnClick");
  Answer("Save anyway");
  ASSERT_EQ(gd->levelData->tileData.count(21), 1u);
  // Level 21 now has a layout of its own, yet the total is the one taken at the start, so it is
  // not counted twice.
  EXPECT_EQ(gd->levelData->LevelCount(), count);
  EXPECT_EQ(gd->levelData->GetLayoutLevel(21), 4) << "painted on level 4's layer kinds";

  // An empty board is refused: removing a level is a command of its own.
  ClickButton("ClearBoardBtnClick");
  ASSERT_TRUE(gp->gameTileDic.empty());
  // Zero is divisible by 3, so the tile count alone would not stop this save; the empty board has
  // a refusal of its own, and the layout stored before stays.
  ClickButton("LvSaveBtnClick");
  EXPECT_EQ(gd->levelData->tileData.count(21), 1u);
  EXPECT_EQ(Alert(), "An empty board is not saved: Remove level takes a level out");
  EXPECT_EQ(game::EditAlert::instance->ShownTone(), game::EditAlert::Tone::error);
}

TEST_F(EditorTest, TheFieldsMoveBetweenLevelsAndSetTheKinds) {
  gd->levelData->tileTypeMaxCnt[3] = 9;
  // Level 4 is taken out of all three maps, so that it has neither a layout, a level to replay nor
  // a kind count.
  gd->levelData->tileData.erase(4);
  gd->levelData->tileDataAdditional.erase(4);
  gd->levelData->tileTypeMaxCnt.erase(4);
  EditLevel(3, {"0,0,0,0", "0,1,0,0", "0,2,0,0"});
  EXPECT_EQ(gui->lvTileMaxCntInputField->text, "9");
  ClickButton("NextLvBtnClick");
  EXPECT_EQ(gd->currentLv, 4);
  EXPECT_TRUE(gp->gameTileDic.empty()) << "a level with no layout is an empty board";
  // 12 is what the field shows when the level has no entry in tileTypeMaxCnt.
  EXPECT_EQ(gui->lvTileMaxCntInputField->text, "12") << "and has no kind count of its own";
  ClickButton("PreviousBtnClick");
  EXPECT_EQ(gd->currentLv, 3);
  EXPECT_EQ(gui->lvTileMaxCntInputField->text, "9");
  gd->currentLv = 1;
  gp->GoToLv(1);
  ClickButton("PreviousBtnClick");
  EXPECT_EQ(gd->currentLv, 1) << "nothing before level 1";

  // Typed into a field and ended with return, as at the keyboard.
  auto typeInto = [&](engine::InputField* f, const std::string& text) {
    // A tap takes screen points, so the field's world position goes through the camera first.
    const engine::Vec2 at =
        app->camera().WorldToScreen(f->gameObject().position().xy(), app->screen());
    TapAt(at);
    ASSERT_TRUE(f->isFocused());
    // Empties the field without telling its listeners. Otherwise clearing it could already act as
    // an input before the new text is typed.
    f->SetTextWithoutNotify("");
    app->input().TextInput(text);
    Step();
    app->input().Key("return");
    Step();
  };
  typeInto(gui->lvInputField, "7");
  EXPECT_EQ(gd->currentLv, 7);
  EXPECT_EQ(gp->gameTileDic.size(), 3u);
  // Zero and negative numbers are turned down, and the level stays at 7.
  typeInto(gui->lvInputField, "0");
  EXPECT_EQ(gd->currentLv, 7) << "level 0 does not exist";
  typeInto(gui->lvInputField, "-2");
  EXPECT_EQ(gd->currentLv, 7);
  typeInto(gui->lvTileMaxCntInputField, "17");
  EXPECT_EQ(gd->levelData->tileTypeMaxCnt[7], 17);
  typeInto(gui->lvTileMaxCntInputField, "");
  EXPECT_EQ(gd->levelData->tileTypeMaxCnt[7], 17) << "an empty field changes nothing";
}

TEST_F(EditorTest, TheEditorKeysWorkInEditModeOnly) {
  gd->currentLv = 5;
  app->input().Key("right");
  Step();
  EXPECT_EQ(gd->currentLv, 5) << "play keeps its own keys";
  EditLevel(5, {"0,0,0,0", "0,1,0,0", "0,2,0,0"});
  // Each row is a key with the mode and level expected after it. The state carries over from row
  // to row. The second "a" shows that the key sets add mode and does not toggle it.
  const struct {
    const char* key;
    bool isAddMode;
    int lv;
  } steps[] = {{"a", true, 5},      {"a", true, 5},     {"d", false, 5},
               {"right", false, 6}, {"left", false, 5}, {"escape", false, 5}};
  for (const auto& s : steps) {
    app->input().Key(s.key);
    Step();
    EXPECT_EQ(GameData::isAddMode, s.isAddMode) << s.key;
    EXPECT_EQ(gd->currentLv, s.lv) << s.key;
    EXPECT_EQ(gp->levelEditor->editModeTx->text, s.isAddMode ? "Add" : "Delete") << s.key;
  }
  EXPECT_FALSE(gp->currentBringDownPanelType) << "Esc brings no pause panel over the editor";
  // The board still has its three tiles, a count the save accepts, so the file must be there
  // afterwards.
  app->input().Key("ctrl+s");
  Step();
  EXPECT_TRUE(engine::Files::Exists(WorkingFile()));
}

TEST_F(EditorTest, ThePlaytestSavesTheEditsAndTheEditButtonComesBack) {
  EditLevel(3, {"0,0,0,0", "0,1,0,0", "0,2,0,0"});
  AddMode();
  // Two tiles on top of the three loaded make five, which the playtest turns down; edit and add
  // mode both stay on, so the next press can paint the sixth.
  Down(CellPoint(0, 0, 2));
  Move(CellPoint(0, 1, 2));
  Up();
  ClickButton("TestLvBtnClick");
  EXPECT_TRUE(GameData::isEditMode) << "five tiles cannot be played";
  EXPECT_EQ(Alert(), "level 3 has 5 tile entries, not a positive multiple of 3");
  Down(CellPoint(0, 2, 2));
  Up();
  ClickButton("TestLvBtnClick");
  EXPECT_FALSE(GameData::isEditMode);
  // For the playtest the record holds the edited board of six, though no save was made. The stored
  // three come back when edit mode is entered again, as checked at the end.
  EXPECT_EQ(gd->levelData->tileData[3].size(), 6u) << "the board is what is dealt";
  ASSERT_TRUE(StepUntil([&] { return gd->gameState == GameState::Playing; }, 3.0));
  EXPECT_EQ(gp->gameTileDic.size(), 6u);
  // Left while a panel is down, the playtest leaves nothing behind.
  LoseLevel();
  RunFor(1.5);
  ASSERT_TRUE(gp->currentBringDownPanelType);
  ClickButton("EnterEditMode");  // drawn over the panels
  EXPECT_TRUE(GameData::isEditMode);
  // Gives the panel time to leave before the board is looked at.
  RunFor(1.5);
  EXPECT_FALSE(gp->currentBringDownPanelType);
  // All six tiles return, blank again, including the three that were never saved.
  EXPECT_EQ(gp->gameTileDic.size(), 6u) << "the tested board is back";
  for (auto& [key, ref] : gp->gameTileDic) EXPECT_EQ(ref->Type(), 0);
  // Nothing was saved: the record keeps the stored layout, no file was written.
  EXPECT_EQ(gd->levelData->tileData[3].size(), 3u);
  EXPECT_FALSE(engine::Files::Exists(WorkingFile()));
  EXPECT_TRUE(Editor().IsUnsaved());
  // The three bytes are the UTF-8 form of a bullet, shown while there are unsaved edits.
  EXPECT_EQ(Editor().unsavedMarkTx->text, "\xE2\x80\xA2");
}

TEST_F(EditorTest, ARunningTutorialGivesWayToEditModeAndComesBackWithThePlaytest) {
  // Level 1's tile tutorial and level 8's booster tutorial, both running
  // when the Edit button is pressed through their mask.
  const std::vector<std::string> first = {"0,3,4,0", "0,4,4,0", "0,5,4,0", "0,5,6,0", "0,6,6,0",
                                          "0,7,6,0", "0,0,0,0", "0,1,0,0", "0,2,0,0"};
  for (int lv : {1, 8}) {
    SCOPED_TRACE(lv);
    // Each level gets a world of its own, so nothing from the first tutorial reaches the second.
    FreshWorld();
    gd->currentLv = lv;
    gd->levelData->tileData[lv] =
        lv == 1 ? first : std::vector<std::string>{"0,2,6,0", "0,3,6,0", "0,4,6,0"};
    gp->InitGameTileData();
    RunFor(1.2);
    game::Tutorial& tut = *gp->tutorial;
    // Without a running tutorial the checks after the Edit button would pass for nothing, so the
    // test stops here.
    ASSERT_TRUE(tut.isOnTutorialMode);
    ASSERT_TRUE(tut.tutorialMask->activeSelf());
    ClickButton("EnterEditMode");
    EXPECT_TRUE(GameData::isEditMode);
    EXPECT_FALSE(tut.isOnTutorialMode);
    EXPECT_FALSE(tut.tutorialMask->activeSelf());
    EXPECT_FALSE(tut.tutorialHand->activeSelf());
    EXPECT_FALSE(tut.tutorialCaption->activeSelf());
    // The editor's own controls take presses again.
    ClickButton("CreateModeBtnClick");
    EXPECT_TRUE(GameData::isAddMode);
    // Only the mode was changed and nothing was painted. The boards still have nine and three
    // tiles, which the playtest accepts.
    ClickButton("TestLvBtnClick");
    EXPECT_FALSE(GameData::isEditMode);
    RunFor(1.2);
    EXPECT_TRUE(tut.isOnTutorialMode) << "the playtest deals the level with its tutorial";
  }
}

TEST_F(EditorTest, TheLiveLineGivesLayersKindsAndTheLevelChecksVerdict) {
  gd->levelData->tileTypeMaxCnt[13] = 12;
  // Level 13: an aligned block of eleven with four shifted tiles on it,
  // mirror-symmetric, every pile count right.
  EditLevel(13,
            {"0,2,2,1", "0,3,2,2", "0,4,2,2", "0,5,2,2", "0,6,2,1", "0,2,3,1", "0,3,3,2", "0,4,3,2",
             "0,5,3,2", "0,6,3,1", "0,4,4,0", "1,2,2,0", "1,3,2,0", "1,4,2,0", "1,5,2,0"});
  Step();
  EXPECT_EQ(gp->levelEditor->editInfoTx->text,
            "2 layers \xC2\xB7 12 kinds\npasses the level checks");
  DeleteMode();
  // Column 4 is the middle of the nine aligned columns, so this tile mirrors onto itself. Taking
  // it away breaks the count (15 to 14) and leaves the symmetry whole.
  Down(CellPoint(0, 4, 4));
  Up();
  EXPECT_EQ(
      gp->levelEditor->editInfoTx->text,
      "2 layers \xC2\xB7 12 kinds\nfails: tile count: 14 tiles, not a positive multiple of 3");
  // Shifted columns mirror as c to 7 - c, so column 5 belongs with column 2. Without it layer 1 is
  // lopsided, and the count drops to 13.
  Down(CellPoint(1, 5, 2));  // one shifted tile of the mirrored pair
  Up();
  // Every broken rule is listed, each on its own line.
  EXPECT_EQ(gp->levelEditor->editInfoTx->text,
            "2 layers \xC2\xB7 12 kinds\nfails: tile count: 13 tiles, not a positive multiple of 3"
            "\n\xC2\xB7 symmetry: layer 1 does not mirror onto itself");
  // In another language the verdict and the broken rule are both its own.
  engine::Localization::Load(app::ResourceDir() + "/i18n", "de");
  AddMode();
  // Column 0 mirrors onto column 8, which is empty in this row, so layer 0 is now lopsided too.
  // Layer 1 still is, but the line names only the first such layer.
  Down(CellPoint(0, 0, 8));
  Up();
  EXPECT_EQ(gp->levelEditor->editInfoTx->text,
            "2 Ebenen \xC2\xB7 12 Sorten\nFehler: Plättchenanzahl: 14 Plättchen, kein positives "
            "Vielfaches von 3\n\xC2\xB7 Symmetrie: Ebene 0 ist nicht spiegelgleich");
  // The loaded language is shared by the whole process. Left in German, it would change the texts
  // that later tests compare.
  engine::Localization::Load(app::ResourceDir() + "/i18n", "en");
}

TEST_F(EditorTest, TheLiveLineAgreesWithItsCountsInEveryLanguage) {
  // One mirror-symmetric layer of three: the only rule it breaks is the layer count.
  gd->levelData->tileData[12] = {"0,4,4,0", "0,4,5,0", "0,4,6,0"};
  // 21 is picked for Russian, which uses the singular form after it, unlike after 11 or 12.
  gd->levelData->tileTypeMaxCnt[13] = 21;
  EditLevel(13, {"0,3,2,0", "0,4,2,0", "0,5,2,0"});
  const std::pair<const char*, const char*> cases[] = {
      {"en", "1 layer \xC2\xB7 21 kinds\nfails: layer count: 1 layer, the set uses 2 to 8"},
      {"de", "1 Ebene \xC2\xB7 21 Sorten\nFehler: Ebenenzahl: 1 Ebene, die Level nutzen 2 bis 8"},
      {"fr",
       "1 couche \xC2\xB7 21 sortes\néchec : nombre de couches : 1 couche, les niveaux en ont de 2 "
       "à 8"},
      {"ru", "1 слой \xC2\xB7 21 вид\nошибка: число слоёв: 1 слой, а в уровнях их от 2 до 8"},
  };
  for (const auto& [code, line] : cases) {
    engine::Localization::Load(app::ResourceDir() + "/i18n", code);
    // EditInfoText builds the line in the language now loaded, so no frame has to pass as it would
    // for the label.
    EXPECT_EQ(gp->levelEditor->EditInfoText(), line) << code;
  }
  // Russian takes the few form at 22 kinds and the many form at 12.
  for (const auto& [kinds, shown] : {std::pair{22, "22 вида"}, std::pair{12, "12 видов"}}) {
    gd->levelData->tileTypeMaxCnt[13] = kinds;
    // Only the start is compared: the kind count changes its noun, while the verdict after it is
    // covered above.
    EXPECT_TRUE(
        gp->levelEditor->EditInfoText().starts_with(std::string("1 слой \xC2\xB7 ") + shown))
        << gp->levelEditor->EditInfoText();
  }
  engine::Localization::Load(app::ResourceDir() + "/i18n", "en");
}

TEST_F(EditorTest, TheGridShowsTheFreeCellsOfTheLayerBeingPainted) {
  EditLevel(3, {"0,2,2,0", "0,3,2,0", "0,2,3,0", "0,3,3,0"});
  AddMode();
  auto shownCells = [&] {
    int n = 0;
    // Cells that are not offered stay in the container switched off, so the active ones are
    // counted and not the children.
    for (auto& c : gp->levelEditor->editGridContainer->children()) n += c->activeSelf();
    return n;
  };
  Move(CellPoint(0, 6, 6));  // over the empty board: a press would paint layer 0
  EXPECT_EQ(gp->levelEditor->ShownEditLayer(), 0);
  // The aligned grid has 9 columns and 10 rows, and the block fills four of its cells.
  EXPECT_EQ(shownCells(), 9 * 10 - 4);
  Move(CellPoint(1, 2, 2));  // over the block: layer 1, where it rests on two or more
  EXPECT_EQ(gp->levelEditor->ShownEditLayer(), 1);
  // Shifted cell (2, 2) rests on all four tiles; (1, 2), (3, 2), (2, 1) and (2, 3) rest on two
  // each. The diagonal ones, such as (1, 1), touch a single tile and are not shown.
  EXPECT_EQ(shownCells(), 1 + 4);  // the cell over all four and the four over two
  // Painting below dims what lies above.
  gd->levelData->tileData[3] = {"0,2,2,1", "0,3,2,1", "0,2,3,1", "0,3,3,1", "1,2,2,0"};
  // Lays the board out again from the record just changed; the layer-1 tile is not on the board
  // before this.
  gp->ChangeEditMode();
  // Cell (7, 7) is empty, so the press works on layer 0 and the tile on layer 1 is dimmed for as
  // long as it is held.
  Down(CellPoint(0, 7, 7));
  EXPECT_FLOAT_EQ(gp->RetriveTile(1, 2, 2)->tileSp->color.a, LevelEditor::kEditUpperAlpha);
  Up();
  Step();
  EXPECT_FLOAT_EQ(gp->RetriveTile(1, 2, 2)->tileSp->color.a, 1.f);
}

TEST_F(EditorTest, TheMessageStripDrawsOverTheTilesAndTheGrid) {
  EditLevel(3, {"0,0,0,0"});
  AddMode();
  Move(CellPoint(0, 4, 9));  // the grid shows up to the top row, under the strip
  // One tile is no multiple of 3, so the save is refused and the strip shows its message.
  ClickButton("LvSaveBtnClick");
  ASSERT_EQ(Alert(), "the tile number is not multiple of 3");
  engine::UpdateLayout(app->scene(), app->screen(), app->camera());
  engine::DrawList list;
  list.Build(app->scene(), app->screen(), app->camera());
  // Where the items drawn by an object's subtree begin or end in the drawing order.
  auto drawnAt = [&](const engine::GameObject& root, bool isLast) {
    int found = -1;
    for (size_t i = 0; i < list.items.size() && (isLast || found < 0); ++i)
      for (const engine::GameObject* o = list.items[i].object; o; o = o->parent())
        if (o == &root) found = static_cast<int>(i);
    return found;
  };
  // The strip's first item is compared with the last item of the others, so the whole strip lies
  // above them and not just part of it.
  const int strip = drawnAt(*game::EditAlert::instance->content, false);
  ASSERT_GE(strip, 0);
  // A grid that is not drawn gives -1, which every index beats, so the comparison below would
  // prove nothing without this.
  ASSERT_GE(drawnAt(*gp->levelEditor->editGridContainer, true), 0) << "the grid is shown";
  EXPECT_GT(strip, drawnAt(*gp->levelEditor->editGridContainer, true));
  EXPECT_GT(strip, drawnAt(*gp->tileContainer, true));
}

TEST_F(EditorTest, CombineAddsOnlyTheLevelsTheRecordLacks) {
  SetLevels({{2, {"0,0,0,0", "0,1,0,0", "0,2,0,0"}}});
  gd->levelData->tileTypeMaxCnt[2] = 7;
  // Level 2 is in the record too, with another layout, so overwriting it would show. Levels 1 and
  // 3 are new.
  const std::map<int, std::vector<std::string>> input = {
      {1, {"0,4,4,0", "0,5,4,0", "0,6,4,0"}},
      {2, {"0,7,7,0", "0,8,7,0", "0,6,7,0"}},
      {3, {"0,1,1,0", "0,2,1,0", "0,3,1,0", "0,4,1,0", "0,5,1,0", "0,6,1,0"}}};
  BsonDoc tiles, kinds, additional;
  for (const auto& [lv, list] : input) tiles.Doc(std::to_string(lv), Strings(list), true);
  // Level 2 has 7 kinds in the record and 15 here, so the 7 must stay. Level 3 gets no count here
  // and must have none afterwards.
  kinds.Int("1", 9).Int("2", 15);
  additional.Int("4", 1);
  // The three parts are filled before this chain, because Doc copies their bytes at once.
  const std::string bytes = BsonDoc()
                                .Doc("tileData", tiles)
                                .Doc("tileTypeMaxCnt", kinds)
                                .Doc("tileDataAdditional", additional)
                                .Bytes();
  const std::string in = game::Helper::GetNewTileDataPath();
  const std::string out = game::Helper::GetCombineTileDataPath();

  gp->CombineBtnClick();  // no input yet: nothing happens
  EXPECT_FALSE(engine::Files::Exists(out));
  // Input that cannot be read must leave the record as it was and write no output.
  ASSERT_TRUE(engine::Files::WriteAtomic(in, "not bson"));
  gp->CombineBtnClick();
  EXPECT_FALSE(engine::Files::Exists(out));
  EXPECT_EQ(gd->levelData->tileData.size(), 1u);

  ASSERT_TRUE(engine::Files::WriteAtomic(in, bytes));
  ClickButton("EnterEditMode");
  ClickButton("CombineBtnClick");
  const game::LevelData& r = *gd->levelData;
  EXPECT_EQ(r.tileData.at(1), input.at(1));
  EXPECT_EQ(r.tileData.at(2), (std::vector<std::string>{"0,0,0,0", "0,1,0,0", "0,2,0,0"}));
  EXPECT_EQ(r.tileData.at(3), input.at(3));
  // Level 1 brings its 9, level 2 keeps its 7, and level 3 has no entry.
  EXPECT_EQ(r.tileTypeMaxCnt, (std::map<int, int>{{1, 9}, {2, 7}}));
  EXPECT_TRUE(r.tileDataAdditional.empty()) << "the input's additional levels are not used";
  const auto written = engine::Files::ReadAll(out);
  ASSERT_TRUE(written);
  // The output goes through the game's own reader and has to match the record after the merge.
  EXPECT_EQ(game::LevelData::FromBson(*written).ToJson(), r.ToJson());
  EXPECT_FALSE(engine::Files::Exists(WorkingFile())) << "the working level file is not written";
}

TEST_F(EditorTest, TheGeneratorHasItsOwnControl) {
  EditLevel(3, {"0,0,0,0", "0,1,0,0", "0,2,0,0"});
  ClickButton("AddLevelsBtnClick");
  EXPECT_EQ(gd->levelData->tileDataAdditional.size(), 1433u);
  // The generator writes the working file by itself, with no press of the save button.
  EXPECT_TRUE(engine::Files::Exists(WorkingFile()));
}

TEST(EditorLevelData, ALevelSavedOverAnAdditionalOneCountsOnceAndKeepsItsLayerKinds) {
  game::LevelData d;
  d.tileData = {{1, {"0,0,0,0"}}, {2, {"0,0,0,0"}}};
  d.tileDataAdditional = {{3, 2}, {4, 1}};
  // Two levels with layouts of their own and two that replay one.
  EXPECT_EQ(d.LevelCount(), 4);
  d.tileData[4] = {"0,1,1,0"};  // the editor saved level 4 as a level of its own
  // Level 4 is now in both maps and still counts once.
  EXPECT_EQ(d.LevelCount(), 4);
  // The additional entry still decides the layer kinds for level 4, even though it has its own
  // layout: 4 points to 1.
  EXPECT_EQ(d.GetLayoutLevel(4), 1);
  EXPECT_EQ(d.GetLayoutLevel(3), 2) << "three authored levels leave level 3 as it was";
  // A level with no additional entry is its own layout level; one found in neither map gives -1.
  EXPECT_EQ(d.GetLayoutLevel(2), 2);
  EXPECT_EQ(d.GetLayoutLevel(9), -1);
}

}  // namespace
}  // namespace gametest
