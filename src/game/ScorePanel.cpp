/*
 * Hands its four display parts to GameUI whenever it is enabled; without a GameUI they stay as
 * they were.
 */
#include "game/ScorePanel.h"

#include "game/GameUI.h"
#include "game/Helper.h"

namespace game {

void ScorePanel::OnEnable() {
  if (GameUI* gui = Helper::GUI) gui->ShowScoreWork(lvTx, scoreTx, highScoreTx, newRecordBadge);
}

}  // namespace game
