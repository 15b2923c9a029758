// Layout groups: place the active children (those with a RectTransform) of
// their object in a row, a column or a grid, with padding and spacing.
// They run in the layout pass, so children follow as they come and go.
#pragma once

#include "engine/Object.h"
#include "engine/render/Bitmap.h"

namespace engine {

class RectTransform;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class LayoutGroup : public Component {
 public:
  LayoutKind layoutKind() const override { return LayoutKind::Group; }
  Insets padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Grows or shrinks the group's own rectangle to hold its children along
  // the axis it stacks on (for scroll list contents).
  bool fitContent = false;
  // Places the children of `self` (the group's RectTransform).
  virtual void Arrange(RectTransform& self) = 0;
  // False: the layout pass skips the hidden children of this group's object.
  virtual bool LaysOutHiddenChildren() const { return true; }
};

class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, LayoutGroup> {
 public:
  float spacing = 0;
  // Gives every child the group's inner height.
  bool controlChildHeight = false;
  void Arrange(RectTransform& self) override;
};

class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup, LayoutGroup> {
 public:
  float spacing = 0;
  // Gives every child the group's inner width.
  bool controlChildWidth = false;
  void Arrange(RectTransform& self) override;
};

// Cells of one size in rows, left to right, top to bottom.
class GridLayoutGroup : public ComponentOf<GridLayoutGroup, LayoutGroup> {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  // Columns; 0 fits as many as the width holds.
  int constraintCount = 0;
  void Arrange(RectTransform& self) override;
  // Columns the grid uses at its current width.
  int ColumnCount(const RectTransform& self) const;
};

}  // namespace engine
