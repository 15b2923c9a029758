// A scrolling list: its object's rectangle is the viewport; `content` (a
// child with a RectTransform) moves under it when dragged or wheeled, glides
// on with inertia after release and springs back inside its bounds. The
// event system feeds it pointer drags and wheel notches.
#pragma once

#include "engine/Object.h"

namespace engine {

class RectTransform;

class ScrollRect : public ComponentOf<ScrollRect> {
 public:
  Ref<GameObject> content;
  bool horizontal = false, vertical = true;
  enum class MovementType { Unrestricted, Elastic, Clamped } movementType = MovementType::Elastic;
  bool inertia = true;
  // Share of the speed left after one second of gliding.
  float decelerationRate = 0.135f;
  // Time to spring back inside the bounds, seconds.
  float elasticity = 0.1f;
  // Design units one wheel notch glides.
  float scrollSensitivity = 120;
  Vec2 velocity;  // local units per second

  void Update() override;

  // Pointer events in screen pixels, from the event system.
  void OnBeginDrag(Vec2 screenPos);
  void OnDrag(Vec2 screenPos);
  void OnEndDrag();
  void OnScroll(Vec2 notches);
  bool dragging() const { return dragging_; }

  // 0 at the bottom (or left), 1 at the top (or right) of the scrollable range.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  // How far the content lies outside its bounds (zero when inside).
  Vec2 OutOfBounds() const;
  // Starts a glide that carries the content by about delta (local units),
  // then stops against the bounds as a flick would (keys, page jumps).
  void GlideBy(Vec2 delta);
  // Places the content at once so that a point of it is at the viewport's
  // centre, as near as the bounds allow.
  void CenterOn(Vec2 contentPoint);
  // The viewport's size in the content's parent space.
  Vec2 ViewSize() const;

 private:
  RectTransform* Content() const;
  Vec2 PointerLocal(Vec2 screenPos) const;
  void SetContentPosition(Vec2 p);
  Vec2 ContentPosition() const;
  Vec2 Offset(Vec2 delta) const;

  bool dragging_ = false;
  Vec2 dragStartPointer_, dragStartContent_, prevPosition_;
  bool hasPrev_ = false;
};

}  // namespace engine
