/*
 * Activates the children whose boxes touch the nearest enabled mask above and deactivates the
 * others. Arrange climbs the parents to find the mask, brings its rectangle into the object's own
 * space and tests each child's position there, keeping the count and the view for the getters.
 */
#include "engine/ui/ViewportCulling.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine {

void ViewportCulling::Arrange(RectTransform& self) {
  GameObject& o = self.gameObject();
  const GameObject* maskObj = nullptr;
  const RectMask* mask = nullptr;
  // The search begins at the parent, so a mask on the object itself is not considered.
  for (const GameObject* p = o.parent(); p && !mask; p = p->parent())
    if (auto* m = p->GetComponent<RectMask>(); m && m->enabled) {
      mask = m;
      maskObj = p;
    }
  shown_ = 0;
  if (!mask) {
    // Nothing clips the list: every child is in view.
    for (auto& ch : o.children()) {
      ch->SetActive(true);
      ++shown_;
    }
    return;
  }
  const Rect r = WidgetRect(*maskObj, mask->size);
  const Affine2 toLocal = o.WorldMatrix().Inverse() * maskObj->WorldMatrix();
  const Vec2 corners[4] = {toLocal.Apply({r.x, r.y}), toLocal.Apply({r.x + r.width, r.y}),
                           toLocal.Apply({r.x, r.y + r.height}),
                           toLocal.Apply({r.x + r.width, r.y + r.height})};
  // Under rotation or mirroring any corner may be the extreme one, so the box is grown over all
  // four.
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  view_ = {lo.x - margin, lo.y - margin, hi.x - lo.x + 2 * margin, hi.y - lo.y + 2 * margin};
  const float hw = childSize.x * 0.5f, hh = childSize.y * 0.5f;
  for (auto& ch : o.children()) {
    const Vec2 p = ch->localPosition.xy();
    // Edges count as inside, so a child that just touches the view is shown.
    const bool inView = p.x + hw >= view_.x && p.x - hw <= view_.x + view_.width &&
                        p.y + hh >= view_.y && p.y - hh <= view_.y + view_.height;
    ch->SetActive(inView);
    if (inView) ++shown_;
  }
}

}  // namespace engine
