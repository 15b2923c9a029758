// Keeps a long scrolling list cheap: in the layout pass it shows only the
// children of its object that lie in view and hides the rest, and the layout
// pass then skips the hidden ones, so neither layout, frame steps, drawing nor
// hit tests pay for children off screen. "In view" is the clip rectangle of
// the nearest RectMask above, grown by `margin`, against a rectangle of
// `childSize` centred on each child's position. Meant for children placed by
// position (a layout group that arranges only active children would close the
// gaps the hidden ones leave); put it after the group that places them.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class ViewportCulling : public ComponentOf<ViewportCulling, LayoutGroup> {
 public:
  Vec2 childSize{100, 100};  // local units of the object
  float margin = 0;          // local units added on every side of the view

  void Arrange(RectTransform& self) override;
  bool LaysOutHiddenChildren() const override { return false; }
  // Children shown by the last pass.
  int shownCount() const { return shown_; }
  // The view in the object's local space, as of the last pass.
  Rect view() const { return view_; }

 private:
  int shown_ = 0;
  Rect view_;
};

}  // namespace engine
