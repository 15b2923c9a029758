// Draws a picture at its object's transform: tint, sorting layer and draw
// order decide how it stacks with the others.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  SpritePtr sprite;
  Color color = Color::White();
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  // Size in the object's local units; the picture is stretched to fit.
  Vec2 size{100, 100};
};

// Gives an object and its subtree their own drawing layer, above the usual
// order of their parents when overrideSorting is on.
class Canvas : public ComponentOf<Canvas> {
 public:
  bool overrideSorting = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
};

}  // namespace engine
