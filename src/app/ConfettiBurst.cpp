/*
 * Showing the object spawns a set of pieces with random direction, speed, spin and size, and each
 * frame moves, fades and finally destroys them. OnEnable and OnDisable both start from Clear, so
 * pieces of an earlier showing never mix with a new one. Update does the rest alone, on unscaled
 * time, so a changed game time scale doesn't slow the burst.
 */
#include "app/ConfettiBurst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Application.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/render/Pictures.h"
#include "engine/ui/Widgets.h"

namespace app {

namespace {
// Every burst shown gets a sequence of its own, so no two look alike.
uint32_t burstCnt = 0;
}  // namespace

ConfettiBurst::ConfettiBurst()
    // Bright colours of the interface.
    : colors{{1.f, 0.36f, 0.42f, 1},  {1.f, 0.8f, 0.2f, 1},  {0.3f, 0.78f, 1.f, 1},
             {0.45f, 0.9f, 0.45f, 1}, {0.75f, 0.5f, 1.f, 1}, {1.f, 0.6f, 0.25f, 1}} {}

ConfettiBurst ConfettiBurst::ForTripleClear() {
  ConfettiBurst b;
  b.pieceCnt = 14;
  b.life = 0.55f;
  b.gravity = 900.f;
  b.speed = 950.f;
  b.drag = 0.02f;
  b.fanFrom = 0.f;
  b.fanSpan = 360.f;
  b.pieceScale = 0.65f;
  // Even indices become stars: 7 of the 14 pieces.
  b.starEvery = 2;
  b.pieceSprite = "circle";
  // Warm sparks: gold, cream and a little orange.
  b.colors = {{1.f, 0.86f, 0.3f, 1}, {1.f, 0.97f, 0.8f, 1}, {1.f, 0.66f, 0.25f, 1}};
  return b;
}

// Steps a generator that wraps at 32 bits and keeps the top 24, which a float holds exactly, so
// the result is at least 0 and always below 1.
float ConfettiBurst::Next() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ConfettiBurst::OnEnable() {
  Clear();
  engine::Scene* scene = gameObject().scene();
  if (!scene || engine::ReducedMotion()) return;  // no shower under reduced motion
  seed_ += 2654435761u * ++burstCnt;
  for (int i = 0; i < pieceCnt; ++i) {
    engine::GameObject* o = scene->CreateObject("confetti", &gameObject());
    auto* img = o->AddComponent<engine::Image>();
    // A starEvery of 0 or less means no stars, and the test also keeps the modulo from dividing by
    // zero.
    const bool isStar = starEvery > 0 && i % starEvery == 0;
    img->sprite = engine::Pictures::Get(isStar ? "star" : pieceSprite);
    img->size = (isStar ? engine::Vec2{44, 44} : engine::Vec2{22 + 14 * Next(), 34 + 16 * Next()}) *
                pieceScale;
    if (!isStar && !colors.empty()) img->color = colors[static_cast<size_t>(i) % colors.size()];
    const float angle = (fanFrom + fanSpan * Next()) * engine::kPi / 180.f;
    // Between 45% and 100% of speed: 675 to 1500 with the defaults.
    const float v = speed * (0.45f + 0.55f * Next());
    Piece p;
    p.obj = o->ref();
    p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
    p.spin = (Next() - 0.5f) * 1400.f;
    o->localRotation = 360.f * Next();
    pieces_.push_back(p);
  }
}

void ConfettiBurst::OnDisable() {
  Clear();
}

void ConfettiBurst::Clear() {
  engine::Scene* scene = gameObject().scene();
  for (Piece& p : pieces_)
    if (engine::GameObject* o = p.obj.get(); o && scene) scene->Destroy(o);
  pieces_.clear();
}

void ConfettiBurst::Update() {
  const float dt = engine::App().time().unscaledDeltaTime();
  engine::Scene* scene = gameObject().scene();
  size_t kept = 0;
  for (Piece& p : pieces_) {
    engine::GameObject* o = p.obj.get();
    // A piece whose object is already gone is dropped from the list.
    if (!o) continue;
    p.age += dt;
    if (p.age >= life) {
      if (scene) scene->Destroy(o);
      continue;
    }
    // Air slows the pieces, so they flutter down instead of dropping.
    p.velocity = p.velocity * std::pow(drag, dt);
    p.velocity.y -= gravity * dt * 0.5f;
    o->localPosition.x += p.velocity.x * dt;
    o->localPosition.y += p.velocity.y * dt;
    o->localRotation += p.spin * dt;
    // A tumbling strip shows its edge now and then.
    o->localScale.x = std::cos(p.age * 9.f + p.spin * 0.01f);
    // Opaque until the last 0.4 seconds, then a linear fade: with a life of 1.6 it starts at age
    // 1.2.
    if (auto* img = o->GetComponent<engine::Image>())
      img->color.a = std::clamp((life - p.age) / 0.4f, 0.f, 1.f);
    // Survivors move to the front in order; kept never passes the piece being read, so no unread
    // piece is overwritten.
    pieces_[kept++] = p;
  }
  pieces_.resize(kept);
}

}  // namespace app
