// A small interface for tests: an application at the design size (one
// screen pixel per design pixel) with a UI root, an event system, and
// helpers to place widgets and press the pointer.
#pragma once

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace uitest {

using namespace engine;

struct Ui {
  Application app;
  std::shared_ptr<EventSystem> events = InstallEventSystem(app);
  GameObject* root = nullptr;

  Ui() {
    root = app.scene().CreateObject("UIRoot");
    root->AddComponent<RectTransform>();
    root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>()->sortingLayerName = "UI";
  }

  // An object with a RectTransform; pos is the anchored position, design pixels.
  GameObject* Rect(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                   Vec2 anchor = {0.5f, 0.5f}) {
    GameObject* o = app.scene().CreateObject(name, parent ? parent : root);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return o;
  }
  Button* MakeButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size = {200, 100},
                     Vec2 anchor = {0.5f, 0.5f}) {
    GameObject* o = Rect(name, parent, pos, size, anchor);
    o->AddComponent<Image>();
    return o->AddComponent<Button>();
  }
  // Screen pixel of a design point given from the screen's centre (y up).
  static Vec2 Px(Vec2 design) { return {540 + design.x, 960 - design.y}; }

  void Frame() { app.Step(1.f / 60.f); }
  void Down(Vec2 design) {
    app.input().PointerDown(Px(design));
    Frame();
  }
  void Move(Vec2 design) {
    app.input().PointerMove(Px(design));
    Frame();
  }
  void Up(Vec2 design) {
    app.input().PointerUp(Px(design));
    Frame();
  }
  void Tap(Vec2 design) {
    Down(design);
    Up(design);
  }
};

}  // namespace uitest
