#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"

namespace engine {

void BoxCollider2D::Awake() {
  if (Scene* s = gameObject().scene())
    s->RegisterCollider(std::static_pointer_cast<BoxCollider2D>(shared_from_this()));
}

bool Physics2D::Overlaps(const BoxCollider2D& box, Vec2 point, float radius) {
  return Overlaps(box, box.gameObject().WorldMatrix(), point, radius);
}

bool Physics2D::Overlaps(const BoxCollider2D& box, const Affine2& m, Vec2 point, float radius) {
  const Vec2 half{std::fabs(box.size.x) * 0.5f, std::fabs(box.size.y) * 0.5f};
  // Quick reject: the circle misses the box's bounding circle.
  const float reach = half.x * std::hypot(m.a, m.c) + half.y * std::hypot(m.b, m.d);
  if ((m.Apply(box.offset) - point).Length() > reach + radius) return false;
  // Work in the box's local frame; the circle becomes an ellipse under
  // non-uniform scale, so measure the nearest box point back in world space.
  const Vec2 local = m.Inverse().Apply(point);
  const Vec2 nearestLocal{std::clamp(local.x, box.offset.x - half.x, box.offset.x + half.x),
                          std::clamp(local.y, box.offset.y - half.y, box.offset.y + half.y)};
  const Vec2 nearestWorld = m.Apply(nearestLocal);
  return (nearestWorld - point).Length() <= radius;
}

std::vector<BoxCollider2D*> Physics2D::OverlapCircleAll(Scene& scene, Vec2 point, float radius) {
  std::vector<BoxCollider2D*> hits;
  // Colliders usually share their parent (a board of tiles): its matrix and
  // visibility are worked out once per run of colliders under it.
  bool haveParent = false;
  const GameObject* parent = nullptr;
  bool parentActive = false;
  Affine2 parentMatrix;
  scene.ForEachCollider([&](BoxCollider2D& c) {
    const GameObject& o = c.gameObject();
    if (!c.enabled || o.isDestroyPending() || !o.activeSelf()) return;
    if (!haveParent || o.parent() != parent) {
      haveParent = true;
      parent = o.parent();
      parentActive = !parent || parent->activeInHierarchy();
      parentMatrix = parent ? parent->WorldMatrix() : Affine2{};
    }
    if (!parentActive) return;
    if (Overlaps(c, parentMatrix * o.LocalMatrix(), point, radius)) hits.push_back(&c);
  });
  return hits;
}

}  // namespace engine
