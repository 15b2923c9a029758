// What the level-failed and the out-of-room panels share: the score display
// (level, score, best score and the new-record badge), filled each time the
// panel is shown.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace game {

class ScorePanel : public engine::Component {
 public:
  engine::Text* lvTx = nullptr;
  engine::Text* scoreTx = nullptr;
  engine::Text* highScoreTx = nullptr;
  engine::GameObject* newRecordBadge = nullptr;
  void OnEnable() override;
};

}  // namespace game
