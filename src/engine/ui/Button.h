// A clickable control. Handlers are named after the game operation they call,
// which is how the scene binds buttons and how scripts press them by name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Button : public ComponentOf<Button> {
 public:
  struct Handler {
    std::string name;        // e.g. "PlayBtnClick"
    std::optional<int> arg;  // the integer an integer-taking handler receives
    std::function<void()> fn;
  };
  bool interactable = true;
  // The main button of its screen or panel: the keyboard's first Tab, arrow
  // or Enter goes to it while it can be pressed.
  bool isKeyDefault = false;
  // Size of the clickable area in local units, centred on the object (a
  // RectTransform on the object gives the area instead).
  Vec2 size{200, 100};

  // The look while held and while disabled, applied to the button's subtree.
  enum class Transition { None, ScaleAndTint } transition = Transition::ScaleAndTint;
  float pressedScale = 0.93f;
  Color pressedTint{0.86f, 0.86f, 0.86f, 1};
  Color disabledTint{0.55f, 0.55f, 0.55f, 1};
  // Held down by the pointer, and the pointer still over it (set by the event system).
  bool isPressed = false;

  void AddHandler(std::string name, std::function<void()> fn) {
    handlers.push_back({std::move(name), {}, std::move(fn)});
  }
  void AddHandler(std::string name, int arg, std::function<void()> fn) {
    handlers.push_back({std::move(name), arg, std::move(fn)});
  }
  bool HasHandler(const std::string& name, std::optional<int> arg = {}) const;
  // Runs every handler in binding order (when interactable).
  void Click();
  // Clicks observed since the last call (the press sound and look use it).
  std::function<void()> onPressed;
  // Clicks so far (a script tells by it whether its press clicked).
  long clickCnt = 0;
  // Told of every click of any button, before its handlers run (a recording
  // notes which handler each press reached).
  inline static std::function<void(const Button&)> onAnyClick;

  std::vector<Handler> handlers;
};

// Finds the active, visible, interactable button bound to a handler; the
// last such in drawing order (the topmost) wins.
Button* FindButtonByHandler(class Scene& scene, const std::string& handler,
                            std::optional<int> arg = {});

}  // namespace engine
