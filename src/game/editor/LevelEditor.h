// The level editor: its state (edit mode, add or delete mode, the layer the
// designer sees), the press that paints or erases tiles one layer at a time,
// its keys, the grid overlay, saving the board as a layout, the live line of
// the level checks, and the two operations on whole level files. Play code
// hands it the frame at one place (GamePlay::Update); the editor controls of
// GameUI and the editor operations of GamePlay are facades over it. Lives on
// the play controller's object; the scene builder wires its parts.
#pragma once

#include <array>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "game/BoardGrid.h"
#include "game/editor/EditHistory.h"

namespace game {

class EditPrompt;
class LevelData;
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
  engine::Text* unsavedMarkTx = nullptr;  // "•" beside the level field while edits are unsaved
  engine::Text* dealtKindsTx = nullptr;   // beside the kinds field: what a fresh player is dealt
  engine::Text* estimateTx = nullptr;     // under the live line: the difficulty estimate
  EditPrompt* prompt = nullptr;           // the questions before work could be lost

  // --- layers, tools and the view ---
  static constexpr int kMaxLayers = 9;  // keys 1 to 9 pick layers 0 to 8
  // The layer list: a button per layer (its label and picture show the
  // active, hidden and locked layers).
  std::array<engine::Text*, kMaxLayers> layerTxArr{};
  std::array<engine::Image*, kMaxLayers> layerImgArr{};
  engine::Text* toolTx = nullptr;  // the tool and the mirror, as the designer reads them
  enum class Tool { paint, fill, select };

  void Awake() override;
  void OnDestroy() override;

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
  // The playtest control: plays what is on the board as a fresh player
  // would be dealt it, without saving; the board, its unsaved edits and
  // their history are there again when the designer comes back (Edit).
  void TestLvBtnClick();
  // The level's controls for moving away (next, previous, the level field
  // and their keys) ask first when the board has unsaved edits.
  void AskThenGoToLv(int lv);
  // Undo and redo of the board's edits (paint, erase, kinds, clear), per level.
  void UndoBtnClick();
  void RedoBtnClick();
  // Clears the board (an edit that undo takes back).
  void ClearBoardBtnClick();
  // Removes the current level from the set after a confirmation that says
  // what moves; the working level file is written at once.
  void RemoveLevelBtnClick();
  // The window's close button: true when nothing unsaved would be lost;
  // otherwise asks Save / Discard / Cancel and closes itself on the answer.
  bool AllowClose();
  // The editor's jump to a level (nothing when it is the current one).
  void GoToLv(int lv);
  // The label the mode button shows for the present mode.
  static const char* ModeLabel();
  // What pressing the mode button does now ("Switch to Delete").
  static const char* ModeActionLabel();
  engine::Text* modeActionTx = nullptr;

  // The active layer: presses paint, erase, fill and select on it alone; -1
  // takes the layer under the pointer (a press then keeps the layer it began on).
  int ActiveLayer() const { return activeLayer_; }
  void SetActiveLayer(int layer);
  // The layer list's button: picks that layer, or goes back to the pointer's
  // layer when it is the active one already.
  void LayerBtnClick(int layer);
  // Hides (or shows) and locks (or unlocks) the active layer; a hidden layer
  // is not drawn and takes no press, a locked one is drawn and takes none.
  void LayerVisibleBtnClick();
  void LayerLockBtnClick();
  bool IsLayerHidden(int layer) const { return hiddenLayers_.count(layer) > 0; }
  bool IsLayerLocked(int layer) const { return lockedLayers_.count(layer) > 0; }
  // Tools: paint (the add or delete press), fill (a dragged rectangle of free
  // places), select (a dragged rectangle of tiles to copy, cut, paste or delete).
  Tool CurrentTool() const { return tool_; }
  void SetTool(Tool tool);
  void PaintToolBtnClick() { SetTool(Tool::paint); }
  void FillToolBtnClick() { SetTool(Tool::fill); }
  void SelectToolBtnClick() { SetTool(Tool::select); }
  // Mirror painting: every tile placed or erased also at its mirror place
  // across the board's vertical centre line.
  void MirrorBtnClick();
  bool IsMirror() const { return isMirror_; }
  // The selected tiles' keys.
  const std::set<std::string>& Selection() const { return selection_; }
  // Copy, cut, paste (at the pointer's place, on the active layer when there
  // is one) and delete of the selection; one step of the history each.
  void CopySelection();
  void CutSelection();
  void PasteAtPointer();
  void DeleteSelection();
  // Zoom (about a screen point) and pan of the board while editing.
  void ZoomBy(float factor, engine::Vec2 screenPoint);
  void PanBy(engine::Vec2 screenPixels);
  void ResetView();
  float Zoom() const { return zoom_; }
  static constexpr float kMinZoom = 0.5f, kMaxZoom = 3.f;
  // The editing view shows the whole grid a little smaller than play does,
  // so that the layer list and the tools beside it leave every place free.
  static constexpr float kFitZoom = 0.8f;
  // Whether a tile can go at that place: inside the layer's grid, not taken,
  // and above the bottom over two tiles of the layer below (what the grid shows).
  bool IsFreeCell(int layer, int column, int row) const;

  // --- the board as a layout ---
  // Lays out the current level for editing, every tile of kind 0.
  void InitTileData();
  // The kinds field shows the current level's kind count, 12 when it has none.
  void ShowLevelKinds();
  // Refuses a tile count that is not a multiple of 3 and an empty board
  // (removing a level is its own command); asks first when the save would
  // break a rule of the whole set; else stores the board as the current
  // level's layout, with the kind count the field shows, and writes the
  // working level file. An additional level saved unchanged stays one.
  void SaveTileData();
  // The board's layout differs from the current level's stored one.
  bool IsBoardEdited() const;
  // The board or the kind count differs from what was last loaded or saved.
  bool IsUnsaved() const;
  // The board and the level's kind count now.
  BoardState CurrentState() const;
  // The edit history of a level (made on first use).
  EditHistory& History(int lv) { return histories_[lv]; }
  // The steps undo and redo could take on level lv now.
  size_t UndoCount(int lv) const {
    auto it = histories_.find(lv);
    return it == histories_.end() ? 0 : it->second.UndoCount();
  }
  size_t RedoCount(int lv) const {
    auto it = histories_.find(lv);
    return it == histories_.end() ? 0 : it->second.RedoCount();
  }
  // A playtest of an unsaved board runs (the editor is left for play).
  bool IsPlaytesting() const { return playtest_.has_value(); }
  // What the set's rules say of saving these entries under level lv: the
  // problems the save would add, each naming lv; empty when it keeps the set as valid.
  std::vector<std::string> SaveBreaks(int lv, const std::vector<std::string>& entries) const;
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
  // The live line for the current board: layers, kinds and the checks'
  // verdict, every broken rule on a line of its own.
  std::string EditInfoText() const;
  // The difficulty estimate of the board: the win rates of the greedy and
  // the look-ahead player of `levels difficulty` over kEstimatePlays deals
  // each, worked out on a worker thread after each edit; "…" while it runs.
  const std::string& EstimateText() const { return estimateText_; }
  static constexpr int kEstimatePlays = 300;
  // Waits until the estimate of the board as it is now is shown.
  void FinishEstimate();
  // The two win rates in whole percent for a level of a record, or nullopt
  // when it cannot be dealt (what the worker thread works out).
  struct WinRates {
    int greedy = 0, lookahead = 0;
  };
  static std::optional<WinRates> EstimateWinRates(const LevelData& record, int lv);
  // The level checks' findings on the board, as the live line words them.
  std::vector<std::string> BoardProblems() const;
  // The kinds a player with no streak is dealt at level lv with that kind count.
  static int DealtKinds(int lv, int kindBase);
  // Shows a message on the strip, red for an error and green for a success.
  static void Tell(const std::string& text, bool isError);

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

  // The kinds field's value, or the kind count the level keeps.
  int FieldKinds() const;
  // Lays a state out on the board and the kinds field (undo, redo, playtest's end).
  void ApplyState(const BoardState& state);
  // Takes an edit into the level's history when it changed the board.
  void RecordEdit(const BoardState& before);
  // What was loaded or saved last becomes the state the unsaved mark compares with.
  void MarkSaved();
  // Puts the level's kind count back to what was loaded or saved (Discard).
  void RevertKinds();
  // Runs next now when nothing is unsaved, else after Save or Discard.
  void AskBeforeLeaving(const std::function<void()>& next,
                        const std::function<void()>& onCancel = nullptr);
  // Stores entries as level lv's layout and writes the working level file;
  // says how it went.
  bool StoreLayout(int lv, std::vector<std::string> entries, int kinds);
  // The save; next runs once the work is stored (a question may come
  // first). False when it was refused or waits for an answer.
  bool SaveThen(const std::function<void()>& next);
  // The Save answer of the unsaved-changes question (the tested board during a playtest).
  bool SaveBeforeLeaving();
  // Starts an estimate for a changed board (when none runs) and shows a finished one.
  void EstimateWork(const std::string& key);
  // Returns from a playtest: the level's stored layout back in the record,
  // the tested board on the board again.
  void EndPlaytest();

  // Places a tile where IsFreeCell allows, with the cover counts and the
  // "show" of each tile it covers; nullptr when it cannot.
  GameTile* PlaceTile(int layer, int column, int row);
  void EraseTile(GameTile* tile);
  // The mirror place's column of a column on a layer.
  static int MirrorColumn(int layer, int column);
  // The top tile under a world point that a press may take: on the active
  // layer when there is one, never on a hidden or locked layer.
  GameTile* PressableTile(engine::Vec2 worldPoint) const;
  // The place under a world point on a layer, or nullopt off its grid.
  std::optional<GridCell> CellAt(engine::Vec2 worldPoint, int layer) const;
  // The rectangle tools' press: its first and last place.
  void RectPressWork(bool isFirst, bool isLast);
  void FillRect(int layer, GridCell a, GridCell b);
  void SelectRect(int layer, GridCell a, GridCell b);
  // The view's keys and wheel, and the middle button's drag.
  void ViewInputWork();
  // Puts the zoom and pan on the board's holder (its fitted scale times the zoom).
  void ApplyView();
  // The layer list, the tool line and the selection's tint.
  void ToolDisplayWork();

  int activeLayer_ = -1;
  std::set<int> hiddenLayers_, lockedLayers_;
  Tool tool_ = Tool::paint;
  bool isMirror_ = false;
  std::optional<GridCell> rectStart_;  // the rectangle tools' first place
  int rectLayer_ = -1;
  std::set<std::string> selection_;
  struct Copied {
    int layer, column, row;  // from the copied block's lowest layer and first place
  };
  std::vector<Copied> clipboard_;
  float zoom_ = kFitZoom;
  engine::Vec2 pan_;         // board holder's offset, in its parent's units
  engine::Vec2 holderRest_;  // the holder's place without pan
  bool hasHolderRest_ = false;
  bool isPanning_ = false;
  engine::Vec2 panFrom_;  // the middle button's last screen point

  bool isPressing_ = false;  // a board press is held
  int shownEditLayer_ = -1;
  std::string editInfoKey_;        // the board and level the live line was made for
  BoardState pressBefore_;         // the board when the running press began
  BoardState savedState_;          // the board and kinds as loaded or saved last
  int savedLv_ = -1;               // the level savedState_ belongs to
  std::optional<int> savedKinds_;  // the level's own kind count as loaded or saved
  std::map<int, EditHistory> histories_;
  struct Playtest {
    int level = 0;
    BoardState board;                                // what was tested
    BoardState saved;                                // the level as saved, for the unsaved mark
    std::optional<std::vector<std::string>> stored;  // the level's layout in the record
  };
  std::optional<Playtest> playtest_;
  std::shared_future<std::optional<WinRates>> estimate_;  // the one running on the worker thread
  std::string estimateKey_;  // the board the running or shown estimate is for
  std::string estimateText_;
};

}  // namespace game
