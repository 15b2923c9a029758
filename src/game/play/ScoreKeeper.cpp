/*
 * Turns each cleared triple into points and shows them. ScoreWork raises the hit count, adds the
 * points to the attempt, refreshes the text and the star bar, then restarts the combo window. When
 * that window runs out, the hit count falls back to zero and the next triple scores the base
 * points again.
 */
#include "game/play/ScoreKeeper.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/Tween.h"
#include "game/GameData.h"
#include "game/GameUI.h"

namespace game {

namespace {
constexpr int kPointsPerHit = 300;
constexpr float kStarBarTweenTime = 0.2f;
}  // namespace

// Three clears within the window give 300, 600 and 900 points, 1800 in all. The count is raised
// before the multiplication, so the first clear already counts as one.
void ScoreKeeper::ScoreWork(engine::Vec2 worldPos) {
  const ScoreSurrounding at = ScoreSurroundings();
  GameData* gd = at.root.get();
  if (!gd) return;
  LevelRun& run = gd->run();
  run.currentScoreHitCnt += 1;
  const int gained = run.currentScoreHitCnt * kPointsPerHit;
  run.currentScore += gained;
  SynchronizeGameScore();
  SynchronizeStarProgress();
  if (at.ui) at.ui->ShowScoreUnitAt(worldPos, gained, run.currentScoreHitCnt);
  TileComboCountDownWork();
}

void ScoreKeeper::SynchronizeGameScore() {
  const ScoreSurrounding at = ScoreSurroundings();
  const GameData* gd = at.root.get();
  if (!gd || !at.ui || !at.ui->scoreTx) return;
  // Five digits is a minimum width: 300 is written as 00300, and longer scores are not cut. The
  // buffer holds any 32-bit int with its sign.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%05d", gd->run().currentScore);
  at.ui->scoreTx->text = buf;
}

void ScoreKeeper::SynchronizeStarProgress() {
  const ScoreSurrounding at = ScoreSurroundings();
  const GameData* gd = at.root.get();
  GameUI* gui = at.ui;
  if (!gd || !gui) return;
  const LevelRun& run = gd->run();
  // The casts keep the fraction: 600 of 2400 gives 0.25, where integer division would give 0.
  const float target =
      static_cast<float>(run.currentScore) / static_cast<float>(run.currentThreeScore);
  // A tween still running is left alone: the one started last ends last.
  engine::DOFloat(
      gui->gameObject().weak_from_this(), [gui] { return gui->StarProgress(); },
      [gui](float v) { gui->StarProgress(v); }, target, kStarBarTweenTime);
}

void ScoreKeeper::TileComboCountDownWork() {
  // The old window must stop first, or it would end the combo too early, counted from an earlier
  // clear.
  engine::App().scheduler().Stop(comboCountDown_);
  comboCountDown_ = DoCountDownWork();
}

engine::RoutineHandle ScoreKeeper::DoCountDownWork() {
  const ScoreSurrounding at = ScoreSurroundings();
  return engine::App().scheduler().Wait(at.owner.weak_from_this(), countDownTime, false,
                                        [gameRoot = at.root] {
                                          if (GameData* gd = gameRoot.get())
                                            gd->run().currentScoreHitCnt = 0;
                                        });
}

}  // namespace game
