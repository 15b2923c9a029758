/*
 * Hands its four score widgets to the UI root on every enable; without a root nothing changes.
 */
#include "game/ScorePanel.h"

#include "game/GameUI.h"
#include "game/Helper.h"

namespace game {

void ScorePanel::OnEnable() {
  if (GameUI* gui = links.Ui()) gui->ShowScoreWork(lvTx, scoreTx, highScoreTx, newRecordBadge);
}

}  // namespace game
