// The score of the attempt under way: the points of a cleared triple (300
// times the running hit count), the combo window that keeps the count
// running, and the score text and star bar that show them. It works on the
// attempt (the root's LevelRun) and the UI root that the owner hands it
// through ScoreSurroundings(). GamePlay is built on it, so its names are
// GamePlay's.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Scheduler.h"

namespace game {

class GameData;
class GameUI;

class ScoreKeeper {
 public:
  ScoreKeeper() = default;
  ScoreKeeper(const ScoreKeeper&) = default;
  ScoreKeeper& operator=(const ScoreKeeper&) = default;
  virtual ~ScoreKeeper() = default;

  float countDownTime = 4.f;  // the combo window, seconds of game time

  // The scoring step of one cleared triple, at its centre tile's world position.
  void ScoreWork(engine::Vec2 worldPos);
  // Writes the score, zero-padded to five digits.
  void SynchronizeGameScore();
  // Tweens the star bar to currentScore / currentThreeScore over 0.2 s.
  void SynchronizeStarProgress();
  // Restarts the combo window.
  void TileComboCountDownWork();
  engine::RoutineHandle DoCountDownWork();

 protected:
  // What the score works on, all of it the owner's.
  struct ScoreSurrounding {
    const engine::Ref<GameData>& root;  // the attempt under way
    GameUI* ui;                         // the score text, the star bar, the floating points
    engine::GameObject& owner;          // the combo window runs while it exists
  };
  virtual ScoreSurrounding ScoreSurroundings() = 0;

 private:
  engine::RoutineHandle comboCountDown_;  // the one running combo window
};

}  // namespace game
