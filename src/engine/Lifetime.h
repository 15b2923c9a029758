// Removes its object a fixed time of game time after the object starts; for
// effects and floating texts that nobody else clears away.
#pragma once

#include "engine/Object.h"

namespace engine {

class DestroyAfter : public ComponentOf<DestroyAfter> {
 public:
  DestroyAfter() = default;
  explicit DestroyAfter(float s) : seconds(s) {}
  float seconds = 1.f;
  void Start() override;
};

}  // namespace engine
