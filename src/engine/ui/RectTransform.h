// Anchored rectangles: how interface objects are laid out.
//
// The interface lives in the same world as the board. A UI root object with a
// CanvasScaler sits at the camera and is scaled so that one of its local units
// is one design pixel of the 1080 x 1920 canvas; its rectangle is the whole
// screen and always holds the reference rectangle whole: 1920 design pixels
// high (0.01 world units each) and wider on screens wider than 9:16, 1080
// wide and taller on narrower ones. Every RectTransform below it places its pivot
// relative to an anchor point inside its parent's rectangle, as a designer
// would: anchors (0..1 of the parent), pivot (0..1 of itself), sizeDelta and
// anchoredPosition, all in design pixels. A stretched anchor follows its
// parent's edges, which is how panels follow the safe area.
//
// The object's localPosition stays the source of truth for its place, so
// tweens on local positions work as on any object: the layout pass only
// shifts an object when its anchor point moves (a resize, new anchors).
#pragma once

#include "engine/Object.h"
#include "engine/render/Bitmap.h"

namespace engine {

class Scene;
class Screen;
class Camera;

class RectTransform : public ComponentOf<RectTransform> {
 public:
  LayoutKind layoutKind() const override { return LayoutKind::Rect; }
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // Size added to the anchors' span (with collapsed anchors: the size).
  Vec2 sizeDelta{100, 100};
  // When above 0: the rectangle is at most this many times as wide as it is
  // high, narrowed about its pivot (a portrait column on a wide screen).
  float maxAspect = 0;
  // When above 0: the rectangle has exactly this shape (width over height)
  // and is the smallest such rectangle that covers the anchors' span, grown
  // about its pivot (a picture that fills any screen without distorting).
  float coverAspect = 0;

  // The rectangle in local units around the pivot (x, y: its lower-left corner).
  Rect rect() const;
  Vec2 size() const;
  // The pivot's offset from the anchor point.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  // Sets sizeDelta so that the rectangle has this size under the current anchors.
  void SetSize(Vec2 s);
  void SetAnchors(Vec2 min, Vec2 max);
  // Stretches over the parent, keeping the given distances to its edges.
  void Stretch(Insets offsets = {});
  // Places the pivot at a point of the parent's local space.
  void SetLocalPivotPosition(Vec2 p);
  // Brings this object's place up to date with its anchors now (the layout
  // pass does this every frame).
  void Sync();

 private:
  Vec2 AnchorReference() const;
  Vec2 ref_;
  const GameObject* refParent_ = nullptr;
  bool placed_ = false;
};

// Makes its object the interface root: at the camera, one local unit per
// design pixel, its RectTransform as large as the screen.
class CanvasScaler : public ComponentOf<CanvasScaler> {
 public:
  LayoutKind layoutKind() const override { return LayoutKind::Scaler; }
  Vec2 referenceResolution{1080, 1920};
};

// The rectangle a widget covers in its object's local units: the
// RectTransform's when there is one, else `size` centred on the object.
Rect WidgetRect(const GameObject& obj, Vec2 size);

// The layout pass: scalers, anchors and layout groups of the whole scene,
// inactive objects included (their places are read while they are hidden),
// except the children a culling group hides (ViewportCulling).
void UpdateLayout(Scene& scene, const Screen& screen, const Camera& camera);

}  // namespace engine
