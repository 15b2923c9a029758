/*
 * Turns a frame of pointer, wheel and typed input into calls on the widgets. Process lays the
 * scene out first, then takes press or hold, release, wheel and text in that order, carrying the
 * pressed button, the scroll list and the focused field from frame to frame. A hit is the object
 * of the topmost item in a draw list, from which FindUp climbs to the component that answers for
 * it. The position queries after Process do their own layout and build their own list, so they can
 * be asked at other times without touching list_.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

// The nearest enabled component of type T on the object or above it.
template <class T>
Ref<T> FindUp(GameObject* o) {
  // The walk starts at the object itself and passes over disabled components, so a label inside a
  // button resolves to that button. A null object gives an empty Ref.
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (auto t = std::dynamic_pointer_cast<T>(c); t && t->enabled) return Ref<T>(t);
  return {};
}

bool GroupsInteractable(GameObject* o) {
  // One enabled group that is not interactable blocks everything below it, however far up it sits;
  // a null object passes.
  for (; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled && !g->interactable) return false;
  return true;
}

}  // namespace

GameObject* EventSystem::Raycast(Application& app, Vec2 p) {
  list_.Build(app.scene(), app.screen(), app.camera());
  const DrawItem* hit = list_.HitTest(p);
  return hit ? hit->object : nullptr;
}

void EventSystem::Focus(InputField* f) {
  InputField* cur = focus_.get();
  // Pressing the field that is already focused leaves its text and selection as they are.
  if (cur == f) return;
  if (cur) cur->DeactivateInputField();
  focus_ = f ? f->gameObject().RefOf(f) : Ref<InputField>{};
  if (f) f->ActivateInputField();
}

void EventSystem::Process(Application& app) {
  UpdateLayout(app.scene(), app.screen(), app.camera());
  Input& in = app.input();
  const Vec2 pos = in.mousePosition();
  // Design pixels as the canvas lays them out: it holds 1080 x 1920 whole.
  const float pxPerDesign = std::min(static_cast<float>(app.screen().height) / 1920.f,
                                     static_cast<float>(app.screen().width) / 1080.f);

  if (in.GetMouseButtonDown()) {
    list_.Build(app.scene(), app.screen(), app.camera());
    const DrawItem* item = list_.HitTest(pos);
    GameObject* hit = item ? item->object : nullptr;
    const auto* graphic = item ? dynamic_cast<const Graphic*>(item->source) : nullptr;
    if (hit && !(graphic && graphic->passesToBoard)) in.ConsumePointer();
    if (Button* old = pressed_.get()) old->isPressed = false;
    pressed_ = FindUp<Button>(hit);
    scroll_ = FindUp<ScrollRect>(hit);
    dragging_ = false;
    pressPos_ = pos;
    Ref<InputField> field = FindUp<InputField>(hit);
    // A press anywhere but on an interactable field passes null here, which ends the current edit.
    Focus(field.get() && field->interactable ? field.get() : nullptr);
    if (Button* b = pressed_.get()) {
      // FindUp has already settled on this button, so when it refuses the press no button above it
      // gets a chance.
      if (b->interactable && GroupsInteractable(hit))
        b->isPressed = true;
      else
        pressed_.reset();
    }
  } else if (in.GetMouseButton()) {
    ScrollRect* s = scroll_.get();
    // On a 540 x 960 screen pxPerDesign is 0.5, so the default threshold of 14 is 7 screen pixels;
    // a travel of exactly 7 is still a press.
    if (s && !dragging_ && (pos - pressPos_).Length() > dragThreshold * pxPerDesign) {
      // The press became a drag: the button under it lets go without a click.
      dragging_ = true;
      s->OnBeginDrag(pressPos_);
      if (Button* b = pressed_.get()) b->isPressed = false;
      pressed_.reset();
    }
    if (dragging_ && s) s->OnDrag(pos);
    // Sliding off lifts only the look: pressed_ is kept, so sliding back shows the button held
    // again.
    if (Button* b = pressed_.get()) b->isPressed = FindUp<Button>(Raycast(app, pos)).get() == b;
  }

  // Tested apart from the press above, so a press and a release in the same frame still make a
  // click.
  if (in.GetMouseButtonUp()) {
    if (ScrollRect* s = scroll_.get(); s && dragging_) {
      s->OnDrag(pos);
      s->OnEndDrag();
    } else if (Button* b = pressed_.get()) {
      b->isPressed = false;
      GameObject* hit = Raycast(app, pos);
      // The click needs the release on the same button, and its groups are asked again because
      // they may have changed since the press.
      if (FindUp<Button>(hit).get() == b && GroupsInteractable(hit)) b->Click();
    }
    if (Button* b = pressed_.get()) b->isPressed = false;
    pressed_.reset();
    scroll_.reset();
    dragging_ = false;
  }

  if (const Vec2 w = in.mouseScrollDelta(); w.x != 0 || w.y != 0)
    if (auto s = FindUp<ScrollRect>(Raycast(app, pos)); s.get()) s->OnScroll(w);

  if (InputField* f = focus_.get()) {
    if (!f->gameObject().activeInHierarchy() || !f->interactable) {
      Focus(nullptr);
    } else {
      // The frame's text goes in before its keys, whatever order they came in.
      for (const std::string& t : in.textInput()) f->Append(t);
      bool end = false;
      for (const std::string& k : in.keysDown()) {
        if (k == "backspace") f->Backspace();
        if (k == "return" || k == "enter" || k == "escape") end = true;
      }
      // Typing into a field is not a game key press.
      in.ConsumeKeys();
      if (end) Focus(nullptr);
    }
  }
}

std::optional<Vec2> ButtonScreenCentre(Application& app, const Button& button) {
  UpdateLayout(app.scene(), app.screen(), app.camera());
  DrawList list;
  list.Build(app.scene(), app.screen(), app.camera());
  for (const DrawItem& it : list.items) {
    // A button may have other items drawn for it; the clickable area is the one whose centre is
    // wanted.
    if (it.kind != DrawItem::Kind::HitArea || it.source != &button) continue;
    const Rect& r = it.rect;
    return (list.worldToScreen * it.world).Apply({r.x + r.width / 2, r.y + r.height / 2});
  }
  return std::nullopt;
}

Button* ButtonOf(GameObject* hit) {
  return FindUp<Button>(hit).get();
}

GameObject* WidgetAt(Application& app, Vec2 screenPos) {
  UpdateLayout(app.scene(), app.screen(), app.camera());
  DrawList list;
  list.Build(app.scene(), app.screen(), app.camera());
  const DrawItem* hit = list.HitTest(screenPos);
  return hit ? hit->object : nullptr;
}

std::vector<PressableButton> PressableButtons(Application& app) {
  UpdateLayout(app.scene(), app.screen(), app.camera());
  DrawList list;
  list.Build(app.scene(), app.screen(), app.camera());
  std::vector<PressableButton> out;
  const float w = static_cast<float>(app.screen().width),
              h = static_cast<float>(app.screen().height);
  for (const DrawItem& it : list.items) {
    if (it.kind != DrawItem::Kind::HitArea) continue;
    auto* button = dynamic_cast<Button*>(const_cast<Component*>(it.source));
    if (!button || !button->enabled || !button->interactable) continue;
    const Rect& r = it.rect;
    const Vec2 c = (list.worldToScreen * it.world).Apply({r.x + r.width / 2, r.y + r.height / 2});
    // The far edges are excluded: on a screen 1080 wide, x = 1080 is already outside.
    if (c.x < 0 || c.y < 0 || c.x >= w || c.y >= h) continue;
    // Being drawn is not enough: when something else lies over the centre, it would take the press
    // and the button is left out.
    const DrawItem* top = list.HitTest(c);
    GameObject* hit = top ? top->object : nullptr;
    if (FindUp<Button>(hit).get() != button || !GroupsInteractable(hit)) continue;
    out.push_back({button, c});
  }
  // Rows: centres within a small band count as one row.
  const float band = std::max(8.f, h / 80.f);
  std::stable_sort(
      out.begin(), out.end(), [band](const PressableButton& a, const PressableButton& b) {
        // Comparing band numbers instead of distances keeps the ordering consistent, which the
        // sort requires.
        const float ra = std::floor(a.centre.y / band), rb = std::floor(b.centre.y / band);
        return ra != rb ? ra < rb : a.centre.x < b.centre.x;
      });
  return out;
}

std::shared_ptr<EventSystem> InstallEventSystem(Application& app) {
  auto es = std::make_shared<EventSystem>();
  // The hook shares ownership, so the event system lives on even when the caller drops the
  // returned pointer.
  app.onInput = [es, &app] { es->Process(app); };
  return es;
}

}  // namespace engine
