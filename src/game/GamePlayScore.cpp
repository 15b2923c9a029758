// Points of a cleared triple, the combo window and the star bar's value.
#include <cstdio>

#include "engine/Application.h"
#include "engine/Tween.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"

namespace game {

namespace {
constexpr int kPointsPerHit = 300;
constexpr float kStarBarTweenTime = 0.2f;
}  // namespace

void GamePlay::ScoreWork(engine::Vec2 worldPos) {
  GameData* gd = root.get();
  if (!gd) return;
  gd->currentScoreHitCnt += 1;
  // The hit count is raised first, so a lone triple earns 300; a second and third inside the combo
  // window earn 600 and 900, 1800 in all.
  const int gained = gd->currentScoreHitCnt * kPointsPerHit;
  gd->currentScore += gained;
  SynchronizeGameScore();
  SynchronizeStarProgress();
  if (ui) ui->ShowScoreUnitAt(worldPos, gained, gd->currentScoreHitCnt);
  TileComboCountDownWork();
}

void GamePlay::SynchronizeGameScore() {
  const GameData* gd = root.get();
  if (!gd || !ui || !ui->scoreTx) return;
  char buf[16];
  // Pads to five digits, so 300 shows as 00300; a longer score keeps its digits, and 16 bytes hold
  // any 32-bit int.
  std::snprintf(buf, sizeof buf, "%05d", gd->currentScore);
  ui->scoreTx->text = buf;
}

void GamePlay::SynchronizeStarProgress() {
  const GameData* gd = root.get();
  GameUI* gui = ui;
  if (!gd || !gui) return;
  // Both casts keep the fraction: 600 points against a three-star score of 2400 give 0.25, where
  // integer division would give 0.
  const float target =
      static_cast<float>(gd->currentScore) / static_cast<float>(gd->currentThreeScore);
  // A tween still running is left alone: the one started last ends last.
  engine::DOFloat(
      gui->gameObject().weak_from_this(), [gui] { return gui->StarProgress(); },
      [gui](float v) { gui->StarProgress(v); }, target, kStarBarTweenTime);
}

void GamePlay::TileComboCountDownWork() {
  // The previous wait must end first, or it would reset the combo in the middle of the window this
  // triple has just opened.
  engine::App().scheduler().Stop(comboCountDown_);
  comboCountDown_ = DoCountDownWork();
}

engine::RoutineHandle GamePlay::DoCountDownWork() {
  return engine::App().scheduler().Wait(gameObject().weak_from_this(), countDownTime, false,
                                        [gameRoot = root] {
                                          // Runs when countDownTime passes without another triple;
                                          // the next one then starts again at 300.
                                          if (GameData* gd = gameRoot.get())
                                            gd->currentScoreHitCnt = 0;
                                        });
}

}  // namespace game
