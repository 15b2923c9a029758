// Keeps the interface panel clear of notches and rounded corners. When its
// scene starts it fits the panel once and tells the root (isApplySafeArea),
// which the play controller waits for before it records rest positions.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class SafeArea : public engine::ComponentOf<SafeArea> {
 public:
  engine::Rect LastSafeArea;

  void Start() override;
  void Update() override;

 private:
  void Refresh();
  bool isReported = false;
};

}  // namespace game
