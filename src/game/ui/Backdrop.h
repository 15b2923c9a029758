// The dark backdrop of the UI root: the picture that lies directly behind
// the panel shown now, fading to 60 % black when a panel comes down and out
// again when it leaves. One fade runs at a time. GameUI is built on it, so
// its names are GameUI's.
#pragma once

#include <memory>

#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"

namespace game {

class Backdrop {
 public:
  engine::Image* darkBg = nullptr;  // the dark backdrop behind the current panel
  static constexpr float kDarkAlpha = 0.6f;
  static constexpr float kDarkFadeTime = 0.5f;

  // Puts the backdrop directly behind the panel and fades it to 60 % black.
  void ShowDarkBG(engine::GameObject* panel);
  // Fades the backdrop out, then hides it.
  void CloseDarkBG();

 private:
  std::shared_ptr<engine::Tween> darkBgTween;  // the one backdrop fade that runs
};

}  // namespace game
