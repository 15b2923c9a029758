// A loading indicator: each time it is shown it restarts, shortly after, the
// tween animation laid out on it (a spinning ring, a pulsing dot).
#pragma once

#include "engine/Object.h"

namespace game {

class LoadingPanel : public engine::ComponentOf<LoadingPanel> {
 public:
  static constexpr float kRestartDelay = 0.05f;
  void OnEnable() override;
};

}  // namespace game
