// The booster flow of the play controller: undo, hint and shuffle on the
// board and the frame, the lock state of the three booster buttons, the
// booster panel and the grant of boosters with its gain effect. It works on
// the owner's board, frame and panels, which the owner hands it through
// Surroundings(); a hint's pick and the fly-in after a shuffle go back to the
// owner through the hooks below. GamePlay is built on it, so its names are
// GamePlay's.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "game/GameTile.h"
#include "game/PropType.h"

namespace game {

class Board;
class CollectFrame;
class GameData;
class GameUI;
class PanelStack;
class Res;
class Tutorial;

class BoosterFlow {
 public:
  BoosterFlow() = default;
  BoosterFlow(const BoosterFlow&) = default;
  BoosterFlow& operator=(const BoosterFlow&) = default;
  virtual ~BoosterFlow() = default;

  bool isUsingUndoProp = false;  // an undo move is travelling; the shuffle refuses meanwhile
  engine::GameObject* undoBtn = nullptr;
  engine::GameObject* maigicBtn = nullptr;
  engine::GameObject* shuffleBtn = nullptr;
  // The booster button images by type; their tag is the lock mark.
  std::array<engine::GameObject*, PropType::Count> propImageArr{};
  // The booster gain effect, copied by GrantProp (lives outside the scene).
  std::shared_ptr<engine::GameObject> propGainEffect;

  // Sends the most recently picked frame tile back to its board place.
  bool UseUndoProp();
  // Completes a run in the frame from the board, covered tiles included.
  bool UseHitProp();
  // Deals the board's kinds anew among the same places and flies the board in.
  bool UseShuffleProp();
  // Locks or unlocks the three booster buttons for currentLv.
  void PropUnlockWork();
  // Pauses and shows the booster panel for a type (nothing when offline).
  void ShowBoosterPanel(int type);
  // Brings the booster panel up; play resumes 0.5 s later.
  void BoosterPanelClose();
  // Adds boosters to the stock, saves, and flies a gain effect from source to the badge.
  void GrantProp(int type, int count, engine::GameObject* source);
  // Draws a booster's button above the panels (order 130 on "UI") so a gain
  // effect lands visibly, or takes that override off again.
  void LiftPropBtn(int type, bool isLifted);
  // The booster button of a type (undoBtn, maigicBtn, shuffleBtn), or nullptr.
  engine::GameObject* GetPropBtn(int type) const;
  // The board was cleared: an undo still travelling went with its tile and
  // will never land to clear the flag.
  void ForgetUndoMoves() {
    undoMoveList_.clear();
    isUsingUndoProp = false;
  }

  static constexpr float kUndoMoveSpeed = 2000.f;  // board units per second
  static constexpr float kShuffleLiftTime = 0.4f;
  static constexpr const char* kLockMark = "Lock";
  static constexpr const char* kUnlockMark = "Unlock";
  static constexpr int kLiftedBtnOrder = 130;  // drawing order of a button lifted above a panel

 protected:
  // What the boosters work on, all of it the owner's.
  struct Surrounding {
    Board& board;
    CollectFrame& frame;
    PanelStack& panels;
    GameData* root;  // the attempt (level, phase), the stock and the booster grants
    const Res* res;  // the booster pictures
    Tutorial* tutorial;
    GameUI* ui;
    engine::GameObject* loadingIcon;  // hidden when boosters are granted
    engine::GameObject& owner;        // gain effects are made under it
  };
  virtual Surrounding Surroundings() = 0;
  // The hint takes a board tile into the frame, as a pick does.
  virtual void PickForHint(GameTile* tile) = 0;
  // The shuffle put the tiles down with their new kinds: fly the board in.
  virtual void OnShuffled() = 0;
  // The act runs only while the owner still exists.
  virtual std::function<void()> WhileOwnerAlive(std::function<void()> act) = 0;

  std::vector<engine::Ref<GameTile>> undoMoveList_;  // tiles on their way back to the board

 private:
  void UndoLandWork(const engine::Ref<GameTile>& ref);
  // Every undo still travelling lands at once.
  void LandUndoMovesWork();
  // Board tiles for the hint: uncovered first, then the higher layers.
  std::vector<GameTile*> RankBoardTiles();
  bool IsUndoMoving(const GameTile* tile) const;
};

}  // namespace game
