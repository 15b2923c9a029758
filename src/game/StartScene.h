// The start screen's root: knows the level select screen it leads to.
#pragma once

#include "engine/Object.h"

namespace game {

class StartScene : public engine::ComponentOf<StartScene> {
 public:
  engine::GameObject* levelScene = nullptr;
};

}  // namespace game
