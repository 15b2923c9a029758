#include "app/ConfettiBurst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Application.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/render/Pictures.h"
#include "engine/ui/Widgets.h"

namespace app {

namespace {
// Bright colours of the interface.
constexpr engine::Color kColors[] = {{1.f, 0.36f, 0.42f, 1}, {1.f, 0.8f, 0.2f, 1},
                                     {0.3f, 0.78f, 1.f, 1},  {0.45f, 0.9f, 0.45f, 1},
                                     {0.75f, 0.5f, 1.f, 1},  {1.f, 0.6f, 0.25f, 1}};
}  // namespace

float ConfettiBurst::Next() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ConfettiBurst::OnEnable() {
  Clear();
  engine::Scene* scene = gameObject().scene();
  if (!scene) return;
  for (int i = 0; i < pieceCnt; ++i) {
    engine::GameObject* o = scene->CreateObject("confetti", &gameObject());
    auto* img = o->AddComponent<engine::Image>();
    const bool isStar = i % 5 == 0;
    img->sprite = engine::Pictures::Get(isStar ? "star" : "round_rect");
    img->size = isStar ? engine::Vec2{44, 44} : engine::Vec2{22 + 14 * Next(), 34 + 16 * Next()};
    if (!isStar) img->color = kColors[i % (sizeof kColors / sizeof kColors[0])];
    // Mostly upwards and outwards, a fan of about 200 degrees.
    const float angle = (-10.f + 200.f * Next()) * engine::kPi / 180.f;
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
    if (!o) continue;
    p.age += dt;
    if (p.age >= life) {
      if (scene) scene->Destroy(o);
      continue;
    }
    // Air slows the pieces, so they flutter down instead of dropping.
    p.velocity = p.velocity * std::pow(0.35f, dt);
    p.velocity.y -= gravity * dt * 0.5f;
    o->localPosition.x += p.velocity.x * dt;
    o->localPosition.y += p.velocity.y * dt;
    o->localRotation += p.spin * dt;
    // A tumbling strip shows its edge now and then.
    o->localScale.x = std::cos(p.age * 9.f + p.spin * 0.01f);
    if (auto* img = o->GetComponent<engine::Image>())
      img->color.a = std::clamp((life - p.age) / 0.4f, 0.f, 1.f);
    pieces_[kept++] = p;
  }
  pieces_.resize(kept);
}

}  // namespace app
