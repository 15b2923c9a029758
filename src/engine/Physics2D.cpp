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
  const Affine2 m = box.gameObject().WorldMatrix();
  // Work in the box's local frame; the circle becomes an ellipse under
  // non-uniform scale, so measure the nearest box point back in world space.
  const Vec2 local = m.Inverse().Apply(point);
  const Vec2 half{std::fabs(box.size.x) * 0.5f, std::fabs(box.size.y) * 0.5f};
  const Vec2 nearestLocal{std::clamp(local.x, box.offset.x - half.x, box.offset.x + half.x),
                          std::clamp(local.y, box.offset.y - half.y, box.offset.y + half.y)};
  const Vec2 nearestWorld = m.Apply(nearestLocal);
  return (nearestWorld - point).Length() <= radius;
}

std::vector<BoxCollider2D*> Physics2D::OverlapCircleAll(Scene& scene, Vec2 point, float radius) {
  std::vector<BoxCollider2D*> hits;
  scene.ForEachCollider([&](BoxCollider2D& c) {
    if (!c.enabled || c.gameObject().isDestroyPending() || !c.gameObject().activeInHierarchy()) return;
    if (Overlaps(c, point, radius)) hits.push_back(&c);
  });
  return hits;
}

}  // namespace engine
