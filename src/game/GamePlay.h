// The play controller: conducts one level on the play screen. It is built on
// its components, whose names are its own: the board (src/game/play/Board.h),
// the board scale (play/BoardScale.h: the holders' scale for the window's
// shape), the screens and their sliding parts (play/ScreenParts.h), the
// collect frame (play/CollectFrame.h, which reports a full frame, each
// cleared triple and the cleared level back here), the panel stack
// (play/PanelStack.h), the booster flow (play/BoosterFlow.h: undo, hint,
// shuffle, the booster locks, the booster panel and the grant), the level
// flow (play/LevelFlow.h: the deal, the fly-in, win, loss, second chance,
// restart, pause and help) and the score (play/ScoreKeeper.h: points, combo,
// the star bar). What it does itself lives in GamePlayFrame.cpp (a pick, and
// the frame's reports), GamePlayInput.cpp (start-up and the touch loop) and
// GamePlayScreens.cpp (screen switches and the Esc key).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/GameTile.h"
#include "game/PlayShape.h"
#include "game/play/Board.h"
#include "game/play/BoardScale.h"
#include "game/play/BoosterFlow.h"
#include "game/play/CollectFrame.h"
#include "game/play/LevelFlow.h"
#include "game/play/PanelStack.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/ScreenParts.h"

namespace game {

class GameUI;
class LevelCell;
class LevelEditor;
class Tutorial;

class GamePlay : public engine::ComponentOf<GamePlay>,
                 public Board,
                 public BoardScale,
                 public ScreenParts,
                 public CollectFrame,
                 public PanelStack,
                 public BoosterFlow,
                 public LevelFlow,
                 public ScoreKeeper {
 public:
  GamePlay() = default;
  GamePlay(const GamePlay&) = default;
  ~GamePlay() override;

  // The UI root (its score text, star bar, badges, notices), wired by the UI root builder.
  GameUI* ui = nullptr;
  // The game root (the attempt under way, the levels, the record), wired by the UI root builder.
  engine::Ref<GameData> root;

  // --- collect frame ---
  // Moves a board tile into the frame next to its kind and checks for a loss.
  void PickUpTileWork(GameTile* currentTouchTile);

  // --- screens ---
  // (the screens, their parts and rest positions: play/ScreenParts.h)
  engine::GameObject* loadingIcon = nullptr;  // shown while a rewarded video is requested

  // Start screen -> play screen at the last level.
  void PlayBtnClick();
  // Start screen -> level select screen.
  void LevelSceneBtnClick();
  // Level select screen -> start screen.
  void LevelSceneBackBtnClick();
  // Level select screen -> play screen at the cell's level; a locked cell shakes.
  void LevelBtnClick(LevelCell* cell);
  // Raises the current panel and, unless a switch is running, clears the
  // board and goes back to the start screen.
  void HomeBtnClick();
  // A level that cannot be played was about to open on the play screen:
  // back to the start screen.
  void LeaveUnplayableLevel();
  // The part motions of the start and play screens (0.6 s each).
  void StartSceneHide();
  void StartSceneShow();
  void PlaySceneShow();
  void PlaySceneHide();
  // Applies the play screen's fixed layout and records the bottom part's rest position.
  void RefreshPlayBottomPartOriginPos();
  // Opens level lv at once, as a chosen level cell does, without the slide
  // (the --level start); waits until the rest positions are recorded.
  void PlayLevelDirectly(int lv);

  // --- input ---
  bool isMouseDown = false;
  engine::Ref<GameTile> currentSelectTile;

  // Registration, board scale (play/BoardScale.h), and the rest positions once the layout is
  // fitted.
  void Start() override;
  // The touch step, then the frame layout and the triple clearing.
  void Update() override;
  // Levels whose tutorial restricts which tiles can be picked.
  static bool IsTutorialLevel(int lv);

  // Picks a free board tile as a tap on it would (the keyboard's pick):
  // only while Playing (never in the editor) and not while a finger is down.
  bool PickTileByKey(GameTile* tile);

  static constexpr float kTouchRadius = 0.2f;  // world units
  static constexpr float kLayerHitWeight = 10.f;

  // --- skins ---
  engine::GameObject* skinPanel = nullptr;  // carries SkinsPanel
  // The skin button: pauses and slides the skins panel in from the right
  // (ignored while it slides); closing it returns to Playing.
  void SkinBtnClick();

  // The Esc key, as on a desktop: closes the topmost panel that can be
  // closed, pauses during play, goes back from the level map; anything else
  // (the start screen, a result panel that waits for a choice, a video)
  // ignores it.
  void EscapeWork();

  // --- level editor (src/game/editor/LevelEditor.h does the work) ---
  // The layer the running edit press works on; -1 between presses.
  int currentEditLayer = -1;
  // The editor, wired by the scene builder; GamePlay::Update hands it the
  // frame, and the operations below are its facade.
  LevelEditor* levelEditor = nullptr;

  // Lays out the current level for the level editor, every tile of kind 0.
  void InitTileData();
  // The level editor's jump to a level (nothing when it is the current one).
  void GoToLv(int lv);

  // Clears the board, then lays the current level out for editing (edit
  // mode) or deals it for play with its booster locks.
  void ChangeEditMode();
  // The editor's save: refuses a tile count that is not a multiple of 3,
  // else stores the board as the current level's layout (an empty board
  // removes it) and writes the working level file.
  void SaveTileData();
  // Merges the levels of the combine input that the record lacks and writes
  // the record to the combine output (BSON); silent on any failure.
  void CombineBtnClick();

 protected:
  // The collect frame's reports.
  bool IsBoardCleared() const override;
  void OnFrameFull() override;
  void OnLevelCleared() override;
  void OnTripleCleared(engine::Vec2 worldPos) override;
  void OnAllTilesGone() override;
  // What the booster flow works on, and its reports.
  Surrounding Surroundings() override;
  void PickForHint(GameTile* tile) override { PickUpTileWork(tile); }
  void OnShuffled() override { RunOpenAnim(false); }
  // What the level flow works on, and its hooks.
  FlowSurrounding FlowSurroundings() override;
  void ShowScore() override { SynchronizeGameScore(); }
  void OnUnplayableLevel() override { LeaveUnplayableLevel(); }
  void SlidePlayScreenOut() override { PlaySceneHide(); }
  void SlidePlayScreenIn() override { PlaySceneShow(); }
  // The play screen the board scale fills.
  const engine::GameObject* PlayScreen() const override { return gamePlayScene; }
  // What the score works on.
  ScoreSurrounding ScoreSurroundings() override { return {root, ui, gameObject()}; }
  // The booster flow's and the level flow's: runs act only while this play
  // controller still exists.
  std::function<void()> WhileOwnerAlive(std::function<void()> act) override;

 private:
  // The touch loop of play: lift the tile under the finger, pick it on release.
  void PlayInputWork();
  void SelectTileWork();
  void ReleaseTileWork();
  // The pick of a released or keyed tile: the tutorial's restriction, then
  // the pick and the undo tutorial's free booster. False when nothing is picked.
  bool TakeTileWork(GameTile* tile);

  bool isHomePending_ = false;  // Home was pressed; its switch starts 0.4 s later
};

}  // namespace game
