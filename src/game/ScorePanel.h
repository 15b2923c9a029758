// What the level-failed and the out-of-room panels share: the score display
// (level, score, best score and the new-record badge), filled each time the
// panel is shown.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "game/play/PlayLinks.h"

namespace game {

class ScorePanel : public engine::Component {
 public:
  // Wired by its builder: the play controller and its UI root, which shows the score.
  PlayLinks links;
  engine::Text* lvTx = nullptr;
  engine::Text* scoreTx = nullptr;
  engine::Text* highScoreTx = nullptr;
  engine::GameObject* newRecordBadge = nullptr;
  void OnEnable() override;
};

}  // namespace game
