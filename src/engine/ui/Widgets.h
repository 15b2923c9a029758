// Interface widgets as data: the drawing backends render them, the game sets
// their fields. An object with a RectTransform takes its rectangle (size and
// pivot) from it; otherwise `size` is used, centred on the object.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace engine {

// What every drawn widget has: a colour and whether it catches the pointer.
class Graphic : public Component {
 public:
  Color color = Color::White();
  // When on, a press on the widget belongs to the interface (and never
  // reaches the board). Buttons, scroll lists and input fields always catch.
  bool raycastTarget = false;
  // With raycastTarget: the widget keeps presses from the widgets under it,
  // but the board still sees them (a tutorial's mask over the board).
  bool passesToBoard = false;
  Vec2 size{100, 100};  // local units
};

// A picture in the interface. Without a sprite it is a plain rectangle of its colour.
class Image : public ComponentOf<Image, Graphic> {
 public:
  SpritePtr sprite;
  // Simple stretches the picture over the rectangle; Sliced keeps the
  // sprite's nine-slice borders at their size.
  enum class Type { Simple, Sliced } type = Type::Simple;
  // Fits the picture into the rectangle without distorting it.
  bool preserveAspect = false;
};

// A picture shown through a window of texture coordinates (0..1, origin bottom-left).
class RawImage : public ComponentOf<RawImage, Graphic> {
 public:
  SpritePtr texture;
  Rect uvRect{0, 0, 1, 1};
};

// A line or block of text in DejaVu Sans. Rich-text tags <size=N>, <b> and
// <color=#RRGGBB[AA]> are understood when richText is on.
class Text : public ComponentOf<Text, Graphic> {
 public:
  Text() { size = {400, 80}; }
  std::string text;
  int fontSize = 48;  // local units
  // The player's text size (1, 1.25, 1.5): every one-line text is drawn
  // this much larger where its box has room, and above 1 it shrinks to fit,
  // so a larger size never spills it out of its box. Wrapped paragraphs keep
  // the design's size: their boxes are made for it.
  static inline float sizeScale = 1.f;
  float TextScale() const { return wrap ? 1.f : sizeScale; }
  float ScaledFontSize() const { return static_cast<float>(fontSize) * TextScale(); }
  bool ShrinksToFit() const { return shrinkToFit || TextScale() > 1.f; }
  bool bold = false;
  bool richText = true;
  enum class Align { Left, Center, Right } align = Align::Center;
  enum class VAlign { Top, Middle, Bottom } valign = VAlign::Middle;
  float lineSpacing = 1.f;
  // Breaks lines at spaces to fit the rectangle's width.
  bool wrap = false;
  // Shrinks the text to fit the rectangle instead of spilling over it.
  bool shrinkToFit = false;
  // A stroke around the glyphs (the Outline component does the same as an effect).
  bool outline = false;
  Color outlineColor = Color::Black();
  float outlineWidth = 3;  // local units
};

// An outline effect for the text on the same object; switching it off (enabled = false) removes the
// stroke.
class Outline : public ComponentOf<Outline> {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  float effectDistance = 3;  // local units
};

// Clips everything below it to its rectangle (scroll list viewports).
class RectMask : public ComponentOf<RectMask> {
 public:
  Vec2 size{100, 100};  // used without a RectTransform
};

// Marks a subtree that moves as a whole, such as a scrolling list's content:
// while it moves, the software backend keeps it drawn in strips and moves
// those instead of drawing every item again, and redraws only the pixels the
// move changes. What is drawn stays the same.
class CachedLayer : public ComponentOf<CachedLayer> {};

// Fades and disables a whole subtree of the interface.
class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
