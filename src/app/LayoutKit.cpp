/*
 * Builds interface pieces from scene objects in layers of helpers: Child makes the named object,
 * and the others hang components or further children on it. AddPicture goes through AddImage,
 * AddButton through Child and AddPicture, and AddSwitch through AddButton and AddIcon, so a change
 * low down reaches buttons, switches and panel frames alike. No state is kept between calls; the
 * returned pointers let the caller adjust the piece further. AddLabel reads the size of the
 * button's image when called, so the picture must already be there at its final size.
 */
#include "app/LayoutKit.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/Pictures.h"
#include "game/ButtonSound.h"

namespace app::layout {

engine::GameObject* Child(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          engine::Vec2 pos) {
  engine::GameObject* o = scene.CreateObject(name, parent);
  o->localPosition = engine::Vec3{pos.x, pos.y, 0};
  return o;
}

engine::GameObject* Stretched(engine::Scene& scene, engine::GameObject* parent,
                              const std::string& name, engine::Insets insets) {
  engine::GameObject* o = Child(scene, parent, name);
  o->AddComponent<engine::RectTransform>()->Stretch(insets);
  return o;
}

engine::GameObject* Pinned(engine::Scene& scene, engine::GameObject* parent,
                           const std::string& name, engine::Vec2 anchor, engine::Vec2 pos) {
  engine::GameObject* o = Child(scene, parent, name, pos);
  auto* rt = o->AddComponent<engine::RectTransform>();
  // With both anchors on one point the rectangle does not grow with its parent; it only follows
  // that point.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->sizeDelta = {0, 0};
  return o;
}

engine::Image* AddImage(engine::GameObject* o, engine::Vec2 size, engine::Color color) {
  auto* img = o->AddComponent<engine::Image>();
  img->size = size;
  img->color = color;
  return img;
}

engine::Image* AddPicture(engine::GameObject* o, const std::string& picture, engine::Vec2 size,
                          engine::Color tint) {
  engine::Image* img = AddImage(o, size, tint);
  img->sprite = engine::Pictures::Get(picture);
  // Sliced drawing keeps the corners undistorted at whatever size is asked for; a picture without
  // borders keeps the image's default type.
  if (!img->sprite->border.IsZero()) img->type = engine::Image::Type::Sliced;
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
                          engine::Vec2 pos, engine::Vec2 size, const std::string& picture,
                          const std::string& handler, std::function<void()> fn) {
  engine::GameObject* o = Child(scene, parent, name, pos);
  AddPicture(o, picture, size);
  auto* b = o->AddComponent<engine::Button>();
  b->size = size;
  // With an empty handler name fn is dropped, not bound under an empty name.
  if (!handler.empty()) b->AddHandler(handler, std::move(fn));
  o->AddComponent<game::ButtonSound>();
  return b;
}

engine::Text* AddLabel(engine::Scene& scene, engine::GameObject* button, const std::string& text,
                       int fontSize, engine::Vec2 offset) {
  // Used only for an object without an image. Otherwise the width is the image's less 40, so a 300
  // wide button gives its label 260, 20 clear on either side when the offset is zero.
  engine::Vec2 size{300, 100};
  // A label keeps clear of the button's rounded ends.
  if (auto* img = button->GetComponent<engine::Image>()) size = {img->size.x - 40, img->size.y};
  engine::Text* t = AddText(Child(scene, button, "Label", offset), text, fontSize, size);
  t->bold = true;
  t->shrinkToFit = true;
  t->outline = true;
  t->outlineColor = palette::kShadow;
  return t;
}

engine::Image* AddIcon(engine::Scene& scene, engine::GameObject* button, const std::string& picture,
                       float size, engine::Vec2 offset) {
  engine::Image* img = AddPicture(Child(scene, button, "icon", offset), picture, {size, size});
  // The box is square, so a pictogram of another shape is fitted into it rather than stretched.
  img->preserveAspect = true;
  return img;
}

engine::Image* AddSwitch(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                         engine::Vec2 pos, const std::string& picture, const std::string& handler,
                         std::function<void()> fn) {
  engine::Button* b =
      AddButton(scene, parent, name, pos, {150, 150}, "button_round_blue", handler, std::move(fn));
  engine::Image* img = AddIcon(scene, &b->gameObject(), picture, 84);
  engine::GameObject* off = Child(scene, &b->gameObject(), "offLine");
  AddPicture(off, "off_line", {110, 110});
  // The mark starts hidden, so a new switch looks on until its owner activates "offLine".
  off->SetActive(false);
  return img;
}

engine::GameObject* AddPanelFrame(engine::Scene& scene, engine::GameObject* parent,
                                  const std::string& name, const std::string& title,
                                  engine::Vec2 size) {
  engine::GameObject* panel = Child(scene, parent, name);
  AddPicture(Child(scene, panel, "bg"), "panel", size)->raycastTarget = true;
  // The ribbon straddles the panel's top edge: for a height of 1000 its centre is at 480 and its
  // 140 units reach from 410 to 550, 50 above the edge at 500.
  const engine::Vec2 headerPos{0, size.y / 2 - 20};
  // The ribbon stays 60 short of each side until its cap: a 700 wide panel gets 580 and a title of
  // 520, while from 800 on they stay at 680 and 620.
  const float headerWidth = std::min(size.x - 120, 680.f);
  AddPicture(Child(scene, panel, "header", headerPos), "panel_header", {headerWidth, 140});
  // A long title grows smaller rather than reach past the ribbon's rounded ends.
  engine::Text* tx = AddText(Child(scene, panel, "Title", {headerPos.x, headerPos.y + 6}),
                             Tr(title), 62, {std::min(620.f, headerWidth - 60), 100});
  tx->bold = true;
  tx->shrinkToFit = true;
  tx->outline = true;
  tx->outlineColor = palette::kShadow;
  return panel;
}

void DrawOn(engine::GameObject* o, const std::string& sortingLayer, int order) {
  engine::OverrideSorting(*o, sortingLayer, order);
}

engine::GameObject* AddDimSheet(engine::Scene& scene, engine::GameObject* panel) {
  engine::GameObject* sheet = Child(scene, panel, "dimSheet");
  constexpr float kCover = 1920 * 20;  // wider and taller than any screen, wherever the panel is
  AddImage(sheet, {kCover, kCover}, palette::kDim)->raycastTarget = true;
  // Moved to the first place among the children, so the sheet lies beneath a frame and content
  // that were added before it.
  sheet->SetSiblingIndex(0);
  return sheet;
}

}  // namespace app::layout
