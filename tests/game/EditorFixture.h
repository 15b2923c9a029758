// The scene of the editor build on the real play screen, with the editor's
// files in the test's own data folder, and the ways a designer's pointer
// reaches its controls. Shared by the editor's test suites.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Resources.h"
#include "game/Cript.h"
#include "game/Helper.h"
#include "game/PlayFixture.h"
#include "game/editor/EditAlert.h"
#include "game/editor/EditPrompt.h"
#include "game/editor/LevelEditor.h"

namespace gametest {

class EditorFixture : public PlayFixture {
 protected:
  void SetUp() override {
    game::GameData::isOpenEditMode = true;
    std::string error;
    ASSERT_TRUE(app::InstallCipherKey(&error)) << error;  // the working level file is encrypted
    PlayFixture::SetUp();
    // The editor's files belong to this test's own data folder.
    ASSERT_TRUE(app::ChooseDataFolder(*app, dataDir, &error)) << error;
    events = engine::InstallEventSystem(*app);
  }
  void TearDown() override {
    PlayFixture::TearDown();
    game::GameData::isOpenEditMode = false;
    game::GameData::isEditMode = false;
    game::GameData::isAddMode = false;
    game::Crypt::ClearKey();
  }

  // Edit mode on level lv, with the given layout stored for it.
  void EditLevel(int lv, const std::vector<std::string>& layout) {
    gd->levelData->tileData[lv] = layout;
    gd->currentLv = lv;
    ClickButton("EnterEditMode");
    ASSERT_TRUE(game::GameData::isEditMode);
  }
  void AddMode() {
    if (!game::GameData::isAddMode) ClickButton("CreateModeBtnClick");
    ASSERT_TRUE(game::GameData::isAddMode);
  }
  void DeleteMode() {
    if (game::GameData::isAddMode) ClickButton("CreateModeBtnClick");
    ASSERT_FALSE(game::GameData::isAddMode);
  }
  // Screen point of a cell's centre on a layer of the current level.
  engine::Vec2 CellPoint(int layer, int column, int row) {
    const engine::Vec3 p =
        game::GamePlay::GetTilePosition(column, row, game::Helper::GetLayerType(layer));
    return BoardToScreen({p.x, p.y});
  }
  std::string Alert() { return game::EditAlert::instance->ShownText(); }
  game::LevelEditor& Editor() { return *gp->levelEditor; }
  game::EditPrompt& Prompt() { return *gp->levelEditor->prompt; }
  // Presses the open question's answer with that label where a pointer would.
  void Answer(const std::string& label) {
    game::EditPrompt& prompt = Prompt();
    const std::vector<std::string> labels = prompt.AnswerLabels();
    const auto it = std::find(labels.begin(), labels.end(), label);
    ASSERT_NE(it, labels.end()) << label << " is not an answer of: " << prompt.ShownText();
    auto* b = prompt.answerBtnArr[it - labels.begin()]->GetComponent<engine::Button>();
    const std::optional<engine::Vec2> centre = engine::ButtonScreenCentre(*app, *b);
    ASSERT_TRUE(centre);
    TapAt(*centre);
  }
  // Paints (or erases) one tile per cell of the layer in a single stroke.
  void Paint(std::initializer_list<std::pair<int, int>> cells, int layer = 0) {
    bool first = true;
    for (const auto& [c, r] : cells) {
      if (first)
        Down(CellPoint(layer, c, r));
      else
        Move(CellPoint(layer, c, r));
      first = false;
    }
    Up();
  }
  void Key(const std::string& name) {
    app->input().Key(name);
    Step();
  }
  // The board's entries, sorted.
  std::vector<std::string> Board() { return Sorted(gp->ConvertGameTilesToData()); }
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  std::string WorkingFile() { return game::Helper::GetTileDataPath(); }
};

}  // namespace gametest
