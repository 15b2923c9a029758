// The level editor: its state (edit mode, add or delete mode, the layer the
// designer sees), the press that paints or erases tiles one layer at a time,
// its keys, the grid overlay, saving the board as a layout, the live line of
// the level checks, and the two operations on whole level files. Play code
// hands it the frame at one place (GamePlay::Update); the editor controls of
// GameUI and the editor operations of GamePlay are facades over it. Lives on
// the play controller's object; the scene builder wires its parts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "game/BoardGrid.h"

namespace game {

class GamePlay;
class GameTile;
class GameUI;
class KeyboardPlay;

class LevelEditor : public engine::ComponentOf<LevelEditor> {
 public:
  // --- parts, wired by the scene builder ---
  GamePlay* gamePlay = nullptr;
  GameUI* gameUI = nullptr;
  KeyboardPlay* keyboardPlay = nullptr;  // put to rest while the editor has the keys
  // Holds the grid overlay's cells (children drawn over the board in edit mode).
  engine::GameObject* editGridContainer = nullptr;
  // What the designer reads beside the controls: the layer a press works on,
  // the live line (layers, kinds, the level checks' verdict) and the mode
  // button's label.
  engine::Text* editLayerTx = nullptr;
  engine::Text* editInfoTx = nullptr;
  engine::Text* editModeTx = nullptr;

  static constexpr float kEditTouchRadius = 0.01f;  // world units
  static constexpr float kEditUpperAlpha = 0.3f;    // upper layers while painting below

  // Edit mode is on (the editor has the board, the pointer and the keys).
  static bool IsEditing();
  static bool IsAddMode();
  // The editor-enabled build: edit mode can be entered, locked levels and
  // skins open, and start-up reads the working level file first.
  static bool IsEditorBuild();
  // Makes this run the editor-enabled build (before the game starts).
  static void OpenEditorBuild();

  // --- entering and leaving ---
  // Only in the editor build: edit mode with the editor's controls.
  void EnterEditMode();
  // Back to play: the play controls, and the current level dealt.
  void EnterPlayMode();
  // Clears the board, then lays the current level out for editing (edit
  // mode) or deals it for play with its booster locks.
  void ChangeEditMode();
  // The frame step while editing: keys, the press, the overlay and the live
  // line. False, doing nothing, when edit mode is off.
  bool EditWork();

  // --- controls ---
  // Add and delete mode in turn; the label names the mode now on.
  void CreateModeBtnClick(engine::Text* buttonLabel);
  void LvSaveBtnClick();
  void NextLvBtnClick();
  void PreviousBtnClick();
  // The level number field was edited: to that level when it is a number above 0.
  void LevelNumEditComplete();
  // The kinds field was edited: the current level's kind count, when it is a number.
  void LevelTileMaxTypeEditComplete();
  // The playtest control: saves the board when it differs from the stored
  // layout, then plays the level (nothing when it cannot be played).
  void TestLvBtnClick();
  // The editor's jump to a level (nothing when it is the current one).
  void GoToLv(int lv);
  // The label the mode button shows for the present mode.
  static const char* ModeLabel();

  // --- the board as a layout ---
  // Lays out the current level for editing, every tile of kind 0.
  void InitTileData();
  // The kinds field shows the current level's kind count, 12 when it has none.
  void ShowLevelKinds();
  // Refuses a tile count that is not a multiple of 3, else stores the board
  // as the current level's layout (an empty board removes it) and writes
  // the working level file.
  void SaveTileData();
  // The board's layout differs from the current level's stored one.
  bool IsBoardEdited() const;
  // Merges the levels of the combine input that the record lacks and writes
  // the record to the combine output (BSON); silent on any failure.
  void CombineBtnClick();
  // The additional-level generator on its own control.
  void AddLevelsBtnClick();

  // The cell of a board point (tileContainer units) on a layer of that kind,
  // halves rounded to even; nullopt outside the layer's grid.
  static std::optional<GridCell> GetEditCell(engine::Vec2 local, bool isAligned);
  // The layer the designer works on now: the running press's, else the one a
  // press at the pointer would take; -1 when none.
  int ShownEditLayer() const { return shownEditLayer_; }

  // --- what the designer reads ---
  // The editor's keys: A / D add and delete mode, the left and right arrows
  // the previous and next level, Ctrl+S save.
  void EditorKeyWork();
  // Rewrites the layer text and the live line from the board.
  void RefreshEditInfo();
  // The live line for the current board: layers, kinds and the checks' verdict.
  std::string EditInfoText() const;

 private:
  // One frame of a held edit press: adds or deletes under the pointer.
  void EditTileWork();
  // The end of an edit press.
  void EditReleaseWork();
  // The top tile under a world point for the editor (radius 0.01), or nullptr.
  GameTile* EditTopTile(engine::Vec2 worldPoint) const;
  // The layer an add press at the pointer would paint now.
  int EditTargetLayer(engine::Vec2 worldPoint) const;
  // Grid overlay, dimmed upper layers and the shown layer; every edit frame.
  void EditDisplayWork();
  // Takes the editor's overlay and dimming away (leaving edit mode).
  void ClearEditDisplay();

  bool isPressing_ = false;  // a board press is held
  int shownEditLayer_ = -1;
  std::string editInfoKey_;  // the board and level the live line was made for
};

}  // namespace game
