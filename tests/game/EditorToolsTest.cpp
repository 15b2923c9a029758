// The level editor's layers, tools and view, driven by the designer's keys
// and pointer: the active layer with its visibility and lock, placing only
// on free places, mirror painting, the rectangle fill, select, copy and
// paste, and zoom and pan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/EditorFixture.h"
#include "game/GameTile.h"
#include "game/levels/LevelChecks.h"

namespace gametest {
namespace {

using game::GameData;
using game::LevelEditor;

class EditorToolsTest : public EditorFixture {
 protected:
  // Level 3 in add mode: layer 0 is aligned there (nine columns), layer 1 shifted.
  void Open(const std::vector<std::string>& layout) {
    EditLevel(3, layout);
    AddMode();
  }
  bool Has(int layer, int column, int row) { return gp->RetriveTile(layer, column, row); }
  // The layer list's button of a layer, pressed where a pointer would.
  void PressLayerButton(int layer) {
    auto* b = Editor().layerImgArr[layer]->GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr);
    const std::optional<engine::Vec2> centre = engine::ButtonScreenCentre(*app, *b);
    ASSERT_TRUE(centre);
    TapAt(*centre);
  }
  engine::Vec2 Centre(int layer, int column, int row) { return CellPoint(layer, column, row); }
};

// Four tiles under the shifted place (2, 2) of layer 1, and one more to the side.
const std::vector<std::string> kBlock = {"0,2,2,0", "0,3,2,0", "0,2,3,0", "0,3,3,0", "0,6,2,0"};

TEST_F(EditorToolsTest, TheActiveLayerTakesThePressesAndOnlyFreePlacesTakeATile) {
  Open(kBlock);
  Key("2");  // layer 1
  EXPECT_EQ(Editor().ActiveLayer(), 1);
  // Over the block a tile rests on four; beside the lone tile it would rest on one.
  Paint({{2, 2}}, 1);
  EXPECT_TRUE(Has(1, 2, 2));
  Paint({{6, 2}}, 1);
  EXPECT_FALSE(Has(1, 6, 2)) << "one tile below is not a free place";
  EXPECT_FALSE(Has(1, 7, 2));
  // In delete mode the active layer's tile goes, the bottom ones stay under the press.
  DeleteMode();
  Down(Centre(0, 2, 2));
  Up();
  EXPECT_TRUE(Has(0, 2, 2)) << "layer 0 is not the active layer";
  Down(Centre(1, 2, 2));
  Up();
  EXPECT_FALSE(Has(1, 2, 2));
  // 0 goes back to the layer under the pointer.
  Key("0");
  EXPECT_EQ(Editor().ActiveLayer(), -1);
  Down(Centre(0, 2, 2));
  Up();
  EXPECT_FALSE(Has(0, 2, 2));
}

TEST_F(EditorToolsTest, AHiddenLayerIsNotDrawnNorPressedAndALockedOneIsKept) {
  Open(kBlock);
  PressLayerButton(0);
  ASSERT_EQ(Editor().ActiveLayer(), 0);
  ClickButton("LayerVisibleBtnClick");
  Step();
  EXPECT_TRUE(Editor().IsLayerHidden(0));
  EXPECT_FLOAT_EQ(gp->RetriveTile(0, 2, 2)->tileSp->color.a, 0.f);
  DeleteMode();
  Down(Centre(0, 2, 2));
  Up();
  EXPECT_TRUE(Has(0, 2, 2)) << "a hidden layer takes no press";
  Key("h");
  ClickButton("LayerLockBtnClick");
  EXPECT_TRUE(Editor().IsLayerLocked(0));
  Down(Centre(0, 2, 2));
  Up();
  EXPECT_TRUE(Has(0, 2, 2)) << "a locked layer keeps its tiles";
  AddMode();
  Paint({{5, 5}});
  EXPECT_FALSE(Has(0, 5, 5)) << "and takes none";
  Key("l");
  Paint({{5, 5}});
  EXPECT_TRUE(Has(0, 5, 5));
}

TEST_F(EditorToolsTest, MirrorPaintingPlacesAndErasesBothSides) {
  Open({"0,0,0,0", "0,1,0,0", "0,2,0,0"});
  Key("m");
  ASSERT_TRUE(Editor().IsMirror());
  // Layer 0 of level 3 is aligned: nine columns, column c mirrors onto 8 - c.
  Paint({{1, 4}, {2, 4}});
  EXPECT_TRUE(Has(0, 7, 4) && Has(0, 6, 4)) << "the mirror places";
  DeleteMode();
  Down(Centre(0, 6, 4));
  Up();
  EXPECT_FALSE(Has(0, 6, 4));
  EXPECT_FALSE(Has(0, 2, 4)) << "erased on both sides";
  // The level checks name the layer that breaks the symmetry.
  const std::vector<std::string> level =
      game::levels::CheckLevel(*gd->levelData, 3, {"0,1,1,0", "0,6,1,0", "0,2,2,0"});
  bool named = false;
  for (const std::string& m : level)
    named = named || m.find("symmetry: layer 0 does not mirror onto itself") != std::string::npos;
  EXPECT_TRUE(named) << ::testing::PrintToString(level);
}

TEST_F(EditorToolsTest, TheFillToolFillsTheFreePlacesOfADraggedRectangleInOneStep) {
  Open({"0,0,0,0", "0,1,0,0", "0,2,0,0"});
  Key("f");
  ASSERT_EQ(Editor().CurrentTool(), LevelEditor::Tool::fill);
  const size_t before = gp->gameTileDic.size();
  Down(Centre(0, 1, 3));
  Move(Centre(0, 2, 4));
  Move(Centre(0, 3, 5));
  Up();
  EXPECT_EQ(gp->gameTileDic.size(), before + 9);
  for (int c = 1; c <= 3; ++c)
    for (int r = 3; r <= 5; ++r) EXPECT_TRUE(Has(0, c, r)) << c << "," << r;
  Key("ctrl+z");
  EXPECT_EQ(gp->gameTileDic.size(), before) << "the whole fill is one step";
  // Esc leaves the tool for plain painting.
  Key("escape");
  EXPECT_EQ(Editor().CurrentTool(), LevelEditor::Tool::paint);
}

TEST_F(EditorToolsTest, ASelectionIsCopiedAndPastedOnAnotherLayerAndCutAway) {
  Open(kBlock);
  Key("s");
  Down(Centre(0, 2, 2));
  Move(Centre(0, 3, 3));
  Up();
  EXPECT_EQ(Editor().Selection().size(), 4u);
  Key("ctrl+c");
  EXPECT_EQ(Alert(), "Copied 4");
  // Pasted at the pointer; the block lands where each tile has a free place.
  Move(Centre(0, 2, 6));
  Key("ctrl+v");
  for (const auto& [c, r] : {std::pair{2, 6}, {3, 6}, {2, 7}, {3, 7}})
    EXPECT_TRUE(Has(0, c, r)) << c << "," << r;
  EXPECT_EQ(Editor().Selection().size(), 4u) << "the pasted block is selected";
  // Across layers: on the active layer 1 over the block not every place is free.
  Key("2");
  Move(Centre(1, 2, 2));
  Key("ctrl+v");
  EXPECT_TRUE(Has(1, 2, 2));
  EXPECT_TRUE(Alert().starts_with("Pasted ") &&
              Alert().ends_with(" of 4: the other places are not free"))
      << Alert();
  // Cut: the selection goes, in one step of the history.
  Key("0");
  Key("s");
  Down(Centre(0, 2, 6));
  Move(Centre(0, 3, 7));
  Up();
  const size_t before = gp->gameTileDic.size();
  Key("ctrl+x");
  EXPECT_EQ(gp->gameTileDic.size(), before - 4);
  Key("ctrl+z");
  EXPECT_EQ(gp->gameTileDic.size(), before);
}

TEST_F(EditorToolsTest, TheWheelZoomsAboutThePointerAndTheMiddleButtonPans) {
  Open(kBlock);
  const engine::Vec2 fitted = Centre(0, 6, 2);
  const engine::Vec2 at = Centre(0, 3, 3);
  app->input().PointerMove(at);
  app->input().Wheel({0, 2});
  Step();
  EXPECT_GT(Editor().Zoom(), 1.2f * LevelEditor::kFitZoom);
  const engine::Vec2 still = Centre(0, 3, 3);
  EXPECT_NEAR(still.x, at.x, 2.f) << "the place under the pointer stays under it";
  EXPECT_NEAR(still.y, at.y, 2.f);
  const engine::Vec2 other = Centre(0, 6, 2);
  app->input().MiddleDown(at);
  Step();
  app->input().PointerMove({at.x + 100, at.y + 40});
  Step();
  app->input().MiddleUp({at.x + 100, at.y + 40});
  Step();
  const engine::Vec2 panned = Centre(0, 6, 2);
  EXPECT_NEAR(panned.x - other.x, 100.f, 2.f);
  EXPECT_NEAR(panned.y - other.y, 40.f, 2.f);
  // Painting goes where the zoomed board shows it.
  Paint({{5, 5}});
  EXPECT_TRUE(Has(0, 5, 5));
  Key("ctrl+0");
  EXPECT_FLOAT_EQ(Editor().Zoom(), LevelEditor::kFitZoom);
  EXPECT_NEAR(Centre(0, 6, 2).x, fitted.x, 1.f);
  EXPECT_NEAR(Centre(0, 6, 2).y, fitted.y, 1.f);
  Key("=");
  EXPECT_GT(Editor().Zoom(), LevelEditor::kFitZoom);
  // Play sees the board as it is fitted.
  Paint({{4, 7}, {5, 7}, {6, 7}});
  ASSERT_EQ(gp->gameTileDic.size(), 9u);
  ClickButton("TestLvBtnClick");
  ASSERT_FALSE(GameData::isEditMode);
  EXPECT_FLOAT_EQ(gp->tileContainerForAdjust->localScale.x,
                  game::GamePlay::GetAdjustScale(app->screen().width, app->screen().height));
}

}  // namespace
}  // namespace gametest
