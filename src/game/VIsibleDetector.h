// Shows `bg` only while the picture on its own object is on screen: checked
// once per frame against the camera's view.
#pragma once

#include "engine/Object.h"

namespace game {

class VIsibleDetector : public engine::ComponentOf<VIsibleDetector> {
 public:
  engine::GameObject* bg = nullptr;

  void Update() override;
  void OnDisable() override;
  // The picture (image, raw image or text) on the object is drawn and lies at
  // least partly inside the camera's view.
  bool IsVisible() const;
};

}  // namespace game
