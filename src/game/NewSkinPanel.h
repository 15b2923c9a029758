// The announcement of a newly unlocked skin. Whoever brings it down gives it
// the action to run when it is closed.
#pragma once

#include <functional>

#include "engine/Object.h"

namespace game {

class NewSkinPanel : public engine::ComponentOf<NewSkinPanel> {
 public:
  engine::GameObject* skinCard = nullptr;  // shows the announced skin
  std::function<void()> closeAct;          // run once on close, then cleared

  // The close button: runs and forgets closeAct.
  void CloseBtnClick();
};

}  // namespace game
