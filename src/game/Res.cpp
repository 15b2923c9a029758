/*
 * Keeps the first registry that wakes as the shared instance.
 */
#include "game/Res.h"

#include "engine/Scene.h"

namespace game {

Res::~Res() {
  // A duplicate being destroyed must not clear the pointer to the registered one.
  if (instance == this) instance = nullptr;
}

void Res::Awake() {
  if (instance && instance != this) {
    if (auto* s = gameObject().scene()) s->Destroy(&gameObject());
    return;
  }
  instance = this;
}

}  // namespace game
