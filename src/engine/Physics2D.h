// 2D picking: box colliders that can be switched off, and the query of all
// colliders overlapping a circle. Sizes are in the object's local units.
#pragma once

#include <vector>

#include "engine/Object.h"

namespace engine {

class BoxCollider2D : public ComponentOf<BoxCollider2D> {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 size_, Vec2 offset_ = {}) : size(size_), offset(offset_) {}
  Vec2 size{1, 1};
  Vec2 offset;
  void Awake() override;
};

class Physics2D {
 public:
  // Every enabled collider of an active object whose box overlaps the circle
  // (world units), in registration order.
  static std::vector<BoxCollider2D*> OverlapCircleAll(Scene& scene, Vec2 point, float radius);
  // True when the world-space circle touches the collider's (possibly rotated) box.
  static bool Overlaps(const BoxCollider2D& box, Vec2 point, float radius);
  // The same, with the box's world matrix already at hand.
  static bool Overlaps(const BoxCollider2D& box, const Affine2& world, Vec2 point, float radius);
};

}  // namespace engine
