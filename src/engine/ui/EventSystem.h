// Routes the pointer, the mouse wheel and typed text to the interface: the
// topmost widget under a press takes it (and the board never sees that
// touch), a button clicks when released over itself, a press that travels
// becomes a drag of the scroll list under it, a press on an input field
// focuses it. Runs in the input step of every frame, windowed or headless.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/Object.h"
#include "engine/render/DrawList.h"

namespace engine {

class Application;
class Button;
class InputField;
class ScrollRect;

class EventSystem {
 public:
  // One frame of routing (lays the interface out first).
  void Process(Application& app);
  // The object of the topmost widget that catches the pointer at a screen point.
  GameObject* Raycast(Application& app, Vec2 screenPos);

  // Design pixels a press may travel before it becomes a drag.
  float dragThreshold = 14;

  Button* pressedButton() const { return pressed_.get(); }
  InputField* focusedField() const { return focus_.get(); }
  bool dragging() const { return dragging_; }

 private:
  void Focus(InputField* f);
  DrawList list_;
  Ref<Button> pressed_;
  Ref<ScrollRect> scroll_;
  Ref<InputField> focus_;
  Vec2 pressPos_;
  bool dragging_ = false;
};

// Where a pointer presses a button: the centre of its clickable area in screen
// pixels (origin top-left), as laid out now; nullopt when it is not drawn.
std::optional<Vec2> ButtonScreenCentre(Application& app, const Button& button);
// The object of the topmost widget that a press at a screen point would reach
// (nullptr: none, the press goes to the board).
GameObject* WidgetAt(Application& app, Vec2 screenPos);
// The button that a press on this object clicks: the nearest enabled one on
// it or above it, or nullptr.
Button* ButtonOf(GameObject* hit);

// A button that a press at its centre would click now, with that centre in
// screen pixels (origin top-left).
struct PressableButton {
  Button* button = nullptr;
  Vec2 centre;
};
// Every such button, in reading order: by rows from the top, then from the left.
std::vector<PressableButton> PressableButtons(Application& app);

// Creates an event system and hooks it into the application's input step.
std::shared_ptr<EventSystem> InstallEventSystem(Application& app);

}  // namespace engine
