// Draws a picture at its object's transform: tint, sorting layer and draw
// order decide how it stacks with the others.
#pragma once

#include <optional>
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

// Gets or adds the object's canvas and turns its override on: the object and
// its subtree draw on `sortingLayer`, at `order` when given, else at the
// canvas's own order.
inline Canvas& OverrideSorting(GameObject& obj, const std::string& sortingLayer,
                               std::optional<int> order = std::nullopt) {
  Canvas* canvas = obj.GetComponent<Canvas>();
  if (!canvas) canvas = obj.AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingLayerName = sortingLayer;
  if (order) canvas->sortingOrder = *order;
  return *canvas;
}

}  // namespace engine
