// The level flow of the play controller: one attempt at a level from its deal
// to its end. Dealing (LevelFlowDeal.cpp: the kind count, the deal code, the
// first two levels' fixed tiles and tutorial lists), the opening
// (LevelFlowOpening.cpp: the layers fly in, then play starts with the
// level-start extras) and the lifecycle (LevelFlow.cpp: win and its records,
// loss and its panels, the one second chance, restart, the next level, pause,
// help and clearing the board). It works on the owner's board, frame, panels
// and boosters, which the owner hands it through FlowSurroundings(); the play
// screen's slides and the score display are the owner's, reached through the
// hooks below. GamePlay is built on it, so its names are GamePlay's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "game/DealCode.h"
#include "game/GameTile.h"

namespace game {

class Board;
class BoosterFlow;
class CollectFrame;
class GameData;
class GameUI;
class PanelStack;
class Res;
class Tutorial;

class LevelFlow {
 public:
  LevelFlow() = default;
  LevelFlow(const LevelFlow&) = default;
  LevelFlow& operator=(const LevelFlow&) = default;
  virtual ~LevelFlow() = default;

  // --- dealing (LevelFlowDeal.cpp) ---
  int eachTileThreeStarScore = 275;  // three-star points per tile of the layout
  Tutorial* tutorial = nullptr;
  bool isUsedSecondChangce = false;  // the second chance of this deal was offered
  // The deals ignore the player's streaks, as for a player who has just
  // started (the level editor's playtest).
  bool isFreshPlayerDeal = false;
  // The code of the board dealt last (nullopt before the first deal).
  std::optional<DealCode> currentDealCode;
  // A deal to repeat (--deal): the next deal of its level uses it, once.
  std::optional<DealCode> nextDealCode;
  // Every tile made since the level editor last cleared it, by tile key (the
  // editor's tiles of the running stroke).
  std::unordered_map<std::string, engine::Ref<GameTile>> currentAddGameTile;

  // Waits until the root and the UI root exist, then deals the current level.
  void Init();
  // Resets the level display and deals GameData::currentLv.
  void InitGameTileData();
  // Whether level lv can be played. When it cannot (no level data, or a
  // layout that cannot be dealt), says which level and why in a notice on
  // screen and in the log, and returns false.
  bool CanOpenLevel(int lv);
  // Deals a layout (tile entries); creates no tile for a count of 0 or one
  // that is not a multiple of 3, and stops at a malformed entry.
  void CreateGameTiles(const std::vector<std::string>& currentLvData);
  GameTile* CreateATile(int layer, int column, int row, int type, int pileCnt);
  // The kind limit m of the current level: dealt kinds are 1 .. m - 1.
  int GetTileTypeLimit() const;

  // --- opening (LevelFlowOpening.cpp) ---
  // Flies the board in layer by layer, then starts play. isDelay: a fresh
  // deal (0.2 s lead-in and the level-start extras); false after a shuffle.
  void RunOpenAnim(bool isDelay);
  void StartTheGame(bool isDelay);

  // --- lifecycle (LevelFlow.cpp) ---
  // Board and frame are empty: record the result and show the win panel.
  void WinSequence();
  // The frame overflowed: grey the frame and offer the second chance or a restart.
  void LoseSequence();
  // The out-of-room panel's watch control: a video, then three undos and a shuffle.
  void WatchAdSecondChangeBtnClick();
  // The out-of-room panel's give-up control: on to the level-failed panel.
  void GiveUpBtnClick();
  // Brings the panel up and deals the current level again (the argument is not used).
  void RestartBtnClick();
  void RestartBtnClick(int limit);
  // Slides the play screen out and in and deals currentLv again; counts a
  // given-up attempt as a failure. Ignored while a screen move is under way.
  void RestartCurrentLevel();
  // The win panel's next control: the following level (50 after the last).
  void NextLevelBtnClick();
  // Only while Playing: pause and bring the pause panel down.
  void PauseBtnClick();
  // Brings the pause panel up; play resumes 0.5 s later.
  void ResumeGame();
  // Only while Playing: pause and show the how-to-play pages.
  void HelpBtnClick();
  // Removes every tile from the board and the frame.
  void ClearLv();
  // The steps still waiting for the attempt on the board (the opening's
  // start, the win and loss panels) will not act: the editor took the board.
  void AbandonRun() { ++runCnt_; }

  static constexpr float kWinPanelDelay = 0.8f;
  static constexpr float kLoseTintDelay = 0.5f;
  static constexpr float kLosePanelDelay = 0.5f;
  static constexpr int kLevelFailEventCnt = 7;  // failures in a row from which "level fail" is sent

 protected:
  // What the flow works on, all of it the owner's.
  struct FlowSurrounding {
    Board& board;
    CollectFrame& frame;
    PanelStack& panels;
    BoosterFlow& boosters;
    GameData* root;  // the attempt under way (play/LevelRun.h), the levels and the record
    const Res* res;  // the tile template
    GameUI* ui;
    engine::GameObject* loadingIcon;             // shown while a rewarded video is requested
    engine::GameObject* tileCollectorForAdjust;  // lifted above a tile tutorial's mask
    bool& isSceneTransition;                     // a screen switch is running
    engine::GameObject& owner;                   // waits are tied to it
  };
  virtual FlowSurrounding FlowSurroundings() = 0;
  // The score display shows the attempt's score.
  virtual void ShowScore() = 0;
  // A level that cannot be played was about to open: leave the play screen.
  virtual void OnUnplayableLevel() = 0;
  // The play screen's parts slide out and back in (a restart).
  virtual void SlidePlayScreenOut() = 0;
  virtual void SlidePlayScreenIn() = 0;
  // The act runs only while the owner still exists.
  virtual std::function<void()> WhileOwnerAlive(std::function<void()> act) = 0;

 private:
  void WinFollowUpWork(int lv);
  void LosePanelWork();
  void SecondChanceWork();
  // WhileOwnerAlive, and only while the attempt it was made for is still on the board.
  std::function<void()> ThisRun(std::function<void()> act);

  int runCnt_ = 0;             // AbandonRun's count
  int openRunCnt_ = 0;         // the fly-in runs started (the last one counts)
  int loadingRequestCnt_ = 0;  // tells a late "video gone" from the current request
};

}  // namespace game
