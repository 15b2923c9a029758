#include "app/LayoutKit.h"

#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace app::layout {

engine::GameObject* Child(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          engine::Vec2 pos) {
  engine::GameObject* o = scene.CreateObject(name, parent);
  o->localPosition = engine::Vec3{pos.x, pos.y, 0};
  return o;
}

engine::Image* AddImage(engine::GameObject* o, engine::Vec2 size, engine::Color color) {
  auto* img = o->AddComponent<engine::Image>();
  img->size = size;
  img->color = color;
  return img;
}

engine::Text* AddText(engine::GameObject* o, const std::string& text, int fontSize,
                      engine::Vec2 size, engine::Color color) {
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->size = size;
  t->color = color;
  return t;
}

engine::Button* AddButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          engine::Vec2 pos, engine::Vec2 size, engine::Color color,
                          const std::string& handler, std::function<void()> fn) {
  engine::GameObject* o = Child(scene, parent, name, pos);
  AddImage(o, size, color);
  auto* b = o->AddComponent<engine::Button>();
  b->size = size;
  if (!handler.empty()) b->AddHandler(handler, std::move(fn));
  return b;
}

void DrawOn(engine::GameObject* o, const std::string& sortingLayer, int order) {
  auto* c = o->GetComponent<engine::Canvas>();
  if (!c) c = o->AddComponent<engine::Canvas>();
  c->overrideSorting = true;
  c->sortingLayerName = sortingLayer;
  c->sortingOrder = order;
}

engine::Text* AddLabel(engine::Scene& scene, engine::GameObject* button, const std::string& text,
                       int fontSize) {
  engine::Vec2 size{300, 100};
  if (auto* img = button->GetComponent<engine::Image>()) size = img->size;
  return AddText(Child(scene, button, "Label"), text, fontSize, size);
}

}  // namespace app::layout
