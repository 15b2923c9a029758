#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {
// The object's RectTransform, found by its layout kind (no type test).
RectTransform* RectOf(const GameObject& obj) {
  for (const auto& c : obj.components())
    if (c->layoutKind() == Component::LayoutKind::Rect) return static_cast<RectTransform*>(c.get());
  return nullptr;
}
const RectTransform* ParentRect(const GameObject* obj) {
  return obj && obj->parent() ? RectOf(*obj->parent()) : nullptr;
}
}  // namespace

Vec2 RectTransform::size() const {
  Vec2 s = sizeDelta;
  if (const RectTransform* p = ParentRect(owner())) {
    // With a parent 1000 wide, anchors at 0.1 and 0.9 and sizeDelta -20, the width is 800 - 20 =
    // 780.
    const Vec2 ps = p->size();
    s.x += ps.x * (anchorMax.x - anchorMin.x);
    s.y += ps.y * (anchorMax.y - anchorMin.y);
  }
  s = {std::max(s.x, 0.f), std::max(s.y, 0.f)};
  if (maxAspect > 0) s.x = std::min(s.x, s.y * maxAspect);
  if (coverAspect > 0) {
    // Grows one side only: with coverAspect 2, a span of 300 x 100 becomes 300 x 150 and one of
    // 100 x 100 becomes 200 x 100.
    s.x = std::max(s.x, s.y * coverAspect);
    s.y = s.x / coverAspect;
  }
  return s;
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
  const RectTransform* p = ParentRect(owner());
  if (!p) return {};
  const Rect pr = p->rect();
  // For stretched anchors the reference lies within their span at the pivot's own fraction, so a
  // pivot of 0.5 follows the middle of the span.
  return {pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
          pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

void RectTransform::Sync() {
  if (!owner()) return;
  GameObject& o = gameObject();
  // Until the object first sits in a rectangle, its position is simply kept.
  if (!placed_ && !ParentRect(owner())) return;
  const Vec2 ref = AnchorReference();
  if (!placed_) {
    // The position a designer gave before the first layout is the anchored position.
    o.localPosition.x += ref.x;
    o.localPosition.y += ref.y;
    placed_ = true;
  } else if (refParent_ == o.parent()) {
    // Adding only the change preserves what tweens did: when the anchor point goes from 100 to
    // 120, an object at 130 moves to 150.
    o.localPosition.x += ref.x - ref_.x;
    o.localPosition.y += ref.y - ref_.y;
  }
  // Re-parented: the object keeps the place it was given and only rebases.
  ref_ = ref;
  refParent_ = o.parent();
}

Vec2 RectTransform::anchoredPosition() const {
  if (!owner()) return {};
  const Vec2 lp = gameObject().localPosition.xy();
  // Before the first placement localPosition still holds the anchored position itself.
  return placed_ ? lp - ref_ : lp;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  Sync();
  gameObject().localPosition.x = ref_.x + p.x;
  gameObject().localPosition.y = ref_.y + p.y;
}

void RectTransform::SetLocalPivotPosition(Vec2 p) {
  // Without this, a pending anchor shift or the first placement would be added on top of p at the
  // next pass.
  Sync();
  gameObject().localPosition.x = p.x;
  gameObject().localPosition.y = p.y;
}

void RectTransform::SetSize(Vec2 s) {
  sizeDelta = s;
  if (const RectTransform* p = ParentRect(owner())) {
    const Vec2 ps = p->size();
    // Undoes the span that size() adds: 780 wanted in a parent 1000 wide with anchors 0 and 1
    // gives -220.
    sizeDelta.x -= ps.x * (anchorMax.x - anchorMin.x);
    sizeDelta.y -= ps.y * (anchorMax.y - anchorMin.y);
  }
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Settles the place under the old anchors; the next Sync then moves the object by the step to
  // the new ones.
  if (owner()) Sync();
  anchorMin = min;
  anchorMax = max;
}

void RectTransform::Stretch(Insets o) {
  SetAnchors({0, 0}, {1, 1});
  // Offsets of 20 and 30 at the sides make the rectangle 50 narrower than its parent.
  sizeDelta = {-(o.left + o.right), -(o.bottom + o.top)};
  // Anchored position that puts the edges at the offsets, whatever the pivot.
  SetAnchoredPosition(
      {o.left * (1 - pivot.x) - o.right * pivot.x, o.bottom * (1 - pivot.y) - o.top * pivot.y});
}

Rect WidgetRect(const GameObject& obj, Vec2 size) {
  if (const auto* rt = RectOf(obj)) return rt->rect();
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

namespace {

// Hidden objects are laid out too (the game reads where the parts of a
// hidden screen rest), except under a group that leaves its hidden children.
void LayoutObject(GameObject& o, const Screen& screen, const Camera& camera) {
  if (o.isDestroyPending()) return;
  RectTransform* rt = nullptr;
  CanvasScaler* scaler = nullptr;
  bool hasGroup = false, skipHidden = false;
  for (const auto& c : o.components()) {
    switch (c->layoutKind()) {
      case Component::LayoutKind::Rect:
        if (!rt) rt = static_cast<RectTransform*>(c.get());
        break;
      case Component::LayoutKind::Scaler:
        if (!scaler && c->enabled) scaler = static_cast<CanvasScaler*>(c.get());
        break;
      case Component::LayoutKind::Group:
        hasGroup = true;
        break;
      case Component::LayoutKind::None:
        break;
    }
  }
  if (rt) {
    if (scaler) {
      const float refW = std::max(scaler->referenceResolution.x, 1.f);
      const float refH = std::max(scaler->referenceResolution.y, 1.f);
      const float aspect =
          screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height)
                            : 1.f;
      // The reference rectangle always fits whole: a wider screen adds room
      // at the sides, a narrower one above and below.
      const bool isNarrow = aspect < refW / refH;
      const float unit =
          2.f * camera.orthographicSize / refH * (isNarrow ? aspect * refH / refW : 1);
      rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
      rt->sizeDelta = isNarrow ? Vec2{refW, refW / aspect} : Vec2{refH * aspect, refH};
      o.localScale = {unit, unit, 1};
      o.localRotation = 0;
      o.localPosition = {camera.position.x, camera.position.y, o.localPosition.z};
    } else {
      rt->Sync();
    }
    if (hasGroup)
      for (const auto& c : o.components())
        if (c->layoutKind() == Component::LayoutKind::Group && c->enabled) {
          auto* g = static_cast<LayoutGroup*>(c.get());
          g->Arrange(*rt);
          if (!g->LaysOutHiddenChildren()) skipHidden = true;
        }
  }
  // Nothing here re-parents: the children are walked in place.
  const auto& kids = o.children();
  for (size_t i = 0; i < kids.size(); ++i)
    if (!skipHidden || kids[i]->activeSelf()) LayoutObject(*kids[i], screen, camera);
}

}  // namespace

void UpdateLayout(Scene& scene, const Screen& screen, const Camera& camera) {
  const auto& kids = scene.root()->children();
  for (size_t i = 0; i < kids.size(); ++i) LayoutObject(*kids[i], screen, camera);
}

}  // namespace engine
