/*
 * Moves a content object under a fixed viewport by writing the content's local position. GetBounds
 * measures both rectangles in the content's parent space, and Offset turns them into the
 * correction that brings a proposed position back inside; the placing methods build on this pair.
 * During a drag OnDrag places the content from anchors saved by OnBeginDrag, while Update only
 * samples the speed. Once OnEndDrag clears the flag, Update glides, springs or clamps from the
 * shared velocity, which wheel notches and GlideBy also feed.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct Bounds {
  Vec2 min, max;
  Vec2 size() const { return max - min; }
};

// A critically damped spring towards the target.
float SmoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) without overshooting on long frames: x = 1 gives 1 / 2.715 = 0.368, as
  // the exponential does.
  const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (vel + omega * change) * dt;
  vel = (vel - omega * temp) * e;
  float out = target + (change + temp) * e;
  // A step that passes the target lands on it and loses its speed, so the spring cannot swing to
  // the other side.
  if ((target - current > 0.f) == (out > target)) {
    out = target;
    vel = 0;
  }
  return out;
}

float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result grows ever more slowly and stays below viewSize: a stretch of 200 in a view of 400
  // gives (1 - 1 / 1.275) * 400, about 86. The sign follows the stretch.
  return (1.f - 1.f / (std::fabs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize *
         (overStretch < 0 ? -1.f : 1.f);
}

}  // namespace

RectTransform* ScrollRect::Content() const {
  GameObject* c = content.get();
  return c ? c->GetComponent<RectTransform>() : nullptr;
}

Vec2 ScrollRect::ContentPosition() const {
  GameObject* c = content.get();
  return c ? c->localPosition.xy() : Vec2{};
}

void ScrollRect::SetContentPosition(Vec2 p) {
  if (GameObject* c = content.get()) {
    // A locked axis keeps its present coordinate, so callers may pass a full vector without
    // checking the axes.
    if (!horizontal) p.x = c->localPosition.x;
    if (!vertical) p.y = c->localPosition.y;
    c->localPosition.x = p.x;
    c->localPosition.y = p.y;
  }
}

Vec2 ScrollRect::PointerLocal(Vec2 screenPos) const {
  Application* app = Application::Current();
  GameObject* c = content.get();
  if (!app || !c || !c->parent()) return screenPos;
  // The parent's space is used because it stays put while the content moves, and it has the same
  // units as localPosition, so pointer differences add straight to it.
  const Vec2 world = app->camera().ScreenToWorld(screenPos, app->screen());
  return c->parent()->InverseTransformPoint(world);
}

// Viewport and content rectangles in the content's parent space, the content moved by delta.
static void GetBounds(const GameObject& view, const GameObject& content, const RectTransform& crt,
                      Vec2 delta, Bounds& vb, Bounds& cb) {
  const Rect vr = WidgetRect(view, {0, 0});
  const GameObject* space = content.parent();
  auto toSpace = [&](Vec2 p) {
    return space ? space->InverseTransformPoint(view.TransformPoint(p)) : view.TransformPoint(p);
  };
  const Vec2 a = toSpace({vr.x, vr.y}), b = toSpace({vr.x + vr.width, vr.y + vr.height});
  // The transform may mirror an axis, so the corners are sorted again.
  vb = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  const Rect r = crt.rect();
  const Vec2 s = content.localScale.xy();
  const Vec2 p = content.localPosition.xy() + delta;
  // The rectangle is scaled around the content's position. These corners are not sorted, so the
  // scale has to be positive.
  cb = {{p.x + r.x * s.x, p.y + r.y * s.y},
        {p.x + (r.x + r.width) * s.x, p.y + (r.y + r.height) * s.y}};
}

// Tests a position before it is set: delta is the move still to be made, and the result is what
// must be added to it. With a view of 0..400 and a content of -700..300 in y, the top is 100
// short, so off.y is 100. A locked axis yields 0.
Vec2 ScrollRect::Offset(Vec2 delta) const {
  RectTransform* crt = Content();
  if (!crt) return {};
  Bounds v, c;
  GetBounds(gameObject(), crt->gameObject(), *crt, delta, v, c);
  Vec2 off;
  if (horizontal) {
    // A narrow content rests against the left edge, as does one pulled right.
    if (c.size().x <= v.size().x || c.min.x > v.min.x)
      off.x = v.min.x - c.min.x;
    else if (c.max.x < v.max.x)
      off.x = v.max.x - c.max.x;
  }
  if (vertical) {
    // A short list rests against the top of the viewport, as does one pulled down.
    if (c.size().y <= v.size().y || c.max.y < v.max.y)
      off.y = v.max.y - c.max.y;
    else if (c.min.y > v.min.y)
      off.y = v.min.y - c.min.y;
  }
  return off;
}

Vec2 ScrollRect::OutOfBounds() const {
  return Offset({});
}

void ScrollRect::Update() {
  if (!Content()) return;
  Application* app = Application::Current();
  const float dt = app ? app->time().unscaledDeltaTime() : 0.f;
  // This also covers a missing application, and keeps the division by dt below valid.
  if (dt <= 0) return;
  Vec2 pos = ContentPosition();
  if (!dragging_) {
    const Vec2 off = Offset({});
    if (off.x != 0 || off.y != 0 || velocity.x != 0 || velocity.y != 0) {
      float* p[2] = {&pos.x, &pos.y};
      float* v[2] = {&velocity.x, &velocity.y};
      const float o[2] = {off.x, off.y};
      const bool axisOn[2] = {horizontal, vertical};
      for (int a = 0; a < 2; ++a) {
        if (!axisOn[a]) {
          *v[a] = 0;
          continue;
        }
        if (movementType == MovementType::Elastic && o[a] != 0) {
          // The spring starts with the glide's own speed, so a flick past the edge slows down and
          // returns without a jolt.
          const float target = *p[a] + o[a];
          *p[a] = SmoothDamp(*p[a], target, *v[a], elasticity, dt);
          if (std::fabs(*p[a] - target) < 0.5f) {
            *p[a] = target;
            *v[a] = 0;
          }
        } else if (inertia) {
          *v[a] *= std::pow(decelerationRate, dt);
          // Decay alone never reaches zero, so a crawl below one unit per second is ended here.
          // Raising the rate to the power dt makes the loss independent of the frame rate: two
          // half-second steps leave the same share as one whole second.
          if (std::fabs(*v[a]) < 1.f) *v[a] = 0;
          *p[a] += *v[a] * dt;
        } else {
          *v[a] = 0;
        }
      }
      if (movementType == MovementType::Clamped) {
        // pos is not written yet, so Offset gets its distance from the current position. An axis
        // that needed correcting has hit an edge and loses its speed.
        const Vec2 c = Offset(pos - ContentPosition());
        if (c.x != 0) velocity.x = 0;
        if (c.y != 0) velocity.y = 0;
        pos = pos + c;
      }
      SetContentPosition(pos);
    }
  } else if (hasPrev_) {
    // Speed while dragging, smoothed, for the glide after release.
    const Vec2 now = ContentPosition();
    const Vec2 inst = (now - prevPosition_) * (1.f / dt);
    // Each sample counts by dt * 10: a fifth at 0.02 s, in full from 0.1 s on. This evens out
    // jerky pointer input.
    const float k = std::min(dt * 10.f, 1.f);
    velocity = velocity + (inst - velocity) * k;
  }
  // Recorded after every move, so the next drag sample measures one frame's travel only.
  prevPosition_ = ContentPosition();
  hasPrev_ = true;
}

void ScrollRect::OnBeginDrag(Vec2 screenPos) {
  if (!Content()) return;
  dragging_ = true;
  // Grabbing a gliding list stops it.
  velocity = {};
  // Each drag event is measured from these two anchors instead of the previous event, so rounding
  // and clamping do not add up.
  dragStartPointer_ = PointerLocal(screenPos);
  dragStartContent_ = ContentPosition();
  prevPosition_ = dragStartContent_;
  hasPrev_ = true;
}

void ScrollRect::OnDrag(Vec2 screenPos) {
  RectTransform* crt = Content();
  if (!dragging_ || !crt) return;
  Vec2 pos = dragStartContent_ + (PointerLocal(screenPos) - dragStartPointer_);
  const Vec2 off = Offset(pos - ContentPosition());
  // The position is first fully clamped. Elastic then gives back a damped part of the excess,
  // Unrestricted all of it, and Clamped none.
  pos = pos + off;
  if (movementType == MovementType::Elastic) {
    Bounds v, c;
    GetBounds(gameObject(), crt->gameObject(), *crt, {}, v, c);
    // Dragged 200 too far in a view of 400, off is -200 and RubberDelta about -86, so the content
    // shows 86 past its edge.
    if (off.x != 0) pos.x -= RubberDelta(off.x, v.size().x);
    if (off.y != 0) pos.y -= RubberDelta(off.y, v.size().y);
  } else if (movementType == MovementType::Unrestricted) {
    pos = pos - off;
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag() {
  dragging_ = false;
  if (!inertia) velocity = {};
}

void ScrollRect::GlideBy(Vec2 delta) {
  if (!Content()) return;
  // The inertial glide covers v / ln(1 / rate): the speed that covers delta.
  const float k = std::log(1.f / std::clamp(decelerationRate, 0.01f, 0.99f));
  // Without inertia Update would zero the velocity, so the whole move is made here.
  if (!inertia) {
    Vec2 pos = ContentPosition() + delta;
    if (movementType != MovementType::Unrestricted) pos = pos + Offset(pos - ContentPosition());
    SetContentPosition(pos);
    return;
  }
  // Replaces the old speed, so repeated calls do not build up. At the default rate k is about 2,
  // so a delta of 300 starts at about 600 units per second.
  velocity = {horizontal ? delta.x * k : 0.f, vertical ? delta.y * k : 0.f};
}

void ScrollRect::CenterOn(Vec2 contentPoint) {
  RectTransform* crt = Content();
  if (!crt) return;
  Bounds v, c;
  GetBounds(gameObject(), crt->gameObject(), *crt, {}, v, c);
  const GameObject& content = crt->gameObject();
  const Vec2 s = content.localScale.xy();
  // contentPoint is in the content's own space; scale and position bring it to the space of the
  // bounds.
  const Vec2 point = content.localPosition.xy() + Vec2{contentPoint.x * s.x, contentPoint.y * s.y};
  const Vec2 centre = (v.min + v.max) * 0.5f;
  Vec2 pos = ContentPosition() + (centre - point);
  // The bounds apply here whatever the movement type.
  pos = pos + Offset(pos - ContentPosition());
  // A glide left running would carry the point away again.
  velocity = {};
  SetContentPosition(pos);
}

Vec2 ScrollRect::ViewSize() const {
  RectTransform* crt = Content();
  if (!crt) return {};
  Bounds v, c;
  GetBounds(gameObject(), crt->gameObject(), *crt, {}, v, c);
  return v.size();
}

void ScrollRect::OnScroll(Vec2 notches) {
  if (!Content()) return;
  // Up (positive) shows what lies above: the content moves down.
  Vec2 d{notches.x, -notches.y};
  // A list that scrolls only sideways also obeys an ordinary vertical wheel.
  if (!vertical && horizontal && d.x == 0) d.x = notches.y;
  if (inertia) {
    // An impulse that glides about scrollSensitivity per notch.
    const float k = scrollSensitivity * std::log(1.f / std::clamp(decelerationRate, 0.01f, 0.99f));
    // Notches add up, so quick turns scroll faster; by default each adds about 240 units per
    // second.
    if (horizontal) velocity.x += d.x * k;
    if (vertical) velocity.y += d.y * k;
  } else {
    Vec2 pos = ContentPosition() + d * scrollSensitivity;
    if (movementType != MovementType::Unrestricted) pos = pos + Offset(pos - ContentPosition());
    SetContentPosition(pos);
  }
}

float ScrollRect::verticalNormalizedPosition() const {
  RectTransform* crt = Content();
  if (!crt) return 0;
  Bounds v, c;
  GetBounds(gameObject(), crt->gameObject(), *crt, {}, v, c);
  const float range = c.size().y - v.size().y;
  // With nothing to scroll there is no range to divide by, so the answer is one end or the other.
  if (range <= 0) return c.min.y > v.min.y ? 1.f : 0.f;
  // Not clamped: an overstretched list reads below 0 or above 1. With a range of 600 and the
  // content's bottom 150 below the view's, the result is 0.25.
  return (v.min.y - c.min.y) / range;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  RectTransform* crt = Content();
  if (!crt) return;
  Bounds v, c;
  GetBounds(gameObject(), crt->gameObject(), *crt, {}, v, c);
  const float range = c.size().y - v.size().y;
  if (range <= 0) return;
  // The inverse of the getter: 0.25 of a range of 600 puts the content's bottom 150 below the
  // view's.
  const float wantMin = v.min.y - std::clamp(value, 0.f, 1.f) * range;
  Vec2 pos = ContentPosition();
  pos.y += wantMin - c.min.y;
  velocity = {};
  SetContentPosition(pos);
}

}  // namespace engine
