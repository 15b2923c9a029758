// The scene draw pass: every SpriteRenderer, Image, RawImage and Text of the
// active objects, in drawing order. The same list answers the interface's
// pointer hit tests, so what is drawn on top is what gets the press.
//
// Order: sorting layer (SortingLayers), then sorting order, then hierarchy
// order (depth first, parents before children, siblings in order).
// - A SpriteRenderer uses its own layer and order.
// - Widgets use the layer and order of the nearest Canvas above them (none:
//   the first layer, order 0).
// - Under a Canvas with overrideSorting, everything (sprites too) takes the
//   canvas's layer and order; within it sprites keep their own order and
//   widgets count as order 0.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Scene;
class Screen;
class Camera;

struct DrawItem {
  enum class Kind : uint8_t { Sprite, Image, RawImage, Text, HitArea };
  Kind kind = Kind::Sprite;
  const Component* source =
      nullptr;  // the SpriteRenderer, Image, RawImage or Text (or the hit area's component)
  GameObject* object = nullptr;
  int layer = 0, order = 0, subOrder = 0, index = 0;  // the sort key, in this order
  Affine2 world;                                      // local units to world units
  Rect rect;                                          // the covered rectangle, local units
  Color color;           // the widget's colour with fades and button looks applied
  int clip = -1;         // index into DrawList::clips, -1 for none
  bool raycast = false;  // takes part in pointer hit tests
  int cached = -1;       // index into DrawList::cachedLayers, -1 for none
};

// A subtree marked with a CachedLayer: its object and world matrix.
struct CachedLayerRef {
  const GameObject* object = nullptr;
  Affine2 world;
};

class DrawList {
 public:
  // Collects and sorts the drawables of the active objects of the scene.
  void Build(const Scene& scene, const Screen& screen, const Camera& camera);
  // The same with the inactive objects too, each placed where it is now, as
  // if it were shown: what hidden panels and screens would draw.
  void BuildWithHidden(const Scene& scene, const Screen& screen, const Camera& camera);

  // The topmost raycast item under a screen point, or nullptr.
  const DrawItem* HitTest(Vec2 screenPos) const;
  // The box around everything drawn by the object and its subtree, in world
  // units or in screen pixels (origin top-left); nothing when none of it is drawn.
  std::optional<Rect> WorldBox(const GameObject& root) const;
  std::optional<Rect> ScreenBox(const GameObject& root) const;

  std::vector<DrawItem> items;
  std::vector<Rect> clips;  // screen pixels, origin top-left
  std::vector<CachedLayerRef> cachedLayers;
  Affine2 worldToScreen;  // world units to screen pixels
  int screenWidth = 0, screenHeight = 0;

 private:
  void Collect(const Scene& scene, const Screen& screen, const Camera& camera, bool hidden);
};

// A fingerprint of how an item draws: its place, colour, clip and what it
// shows. Two frames whose items have the same fingerprints look the same.
// Without `place`: all but its place (world matrix and rectangle), for a
// backend that adds the place in whole pixels as it draws there.
uint64_t DrawSignature(const DrawItem& it, bool place = true);
// The same for what the whole list shares: the camera, the screen, the clips.
uint64_t ListSignature(const DrawList& list);

// Screen pixels per local unit of an item, along its own x and y axes.
Vec2 PixelScale(const DrawItem& it, const DrawList& list);

// The camera's mapping from world units to screen pixels (origin top-left, y down).
Affine2 WorldToScreenMatrix(const Camera& camera, const Screen& screen);

}  // namespace engine
