// Interface widgets as data: the drawing backend renders them, the game sets
// their fields. RectTransform-like layout lives with the drawing code.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace engine {

// A picture in the interface.
class Image : public ComponentOf<Image> {
 public:
  SpritePtr sprite;
  Color color = Color::White();
  Vec2 size{100, 100};  // local units
};

// A line or block of text; rich-text <size=N>...</size> tags are allowed.
class Text : public ComponentOf<Text> {
 public:
  std::string text;
  int fontSize = 48;
  Color color = Color::White();
  Vec2 size{400, 80};  // layout box, local units
  enum class Align { Left, Center, Right } align = Align::Center;
  bool outline = false;
  Color outlineColor = Color::Black();
};

}  // namespace engine
