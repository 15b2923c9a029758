/*
 * Runs a button's handlers on a click and finds a button by the handler it is bound to.
 */
#include "engine/ui/Button.h"

#include "engine/Scene.h"

namespace engine {

bool Button::HasHandler(const std::string& name, std::optional<int> arg) const {
  // Without arg the name alone matches; asking for 3 refuses a handler bound with 4 or with no
  // argument.
  for (auto& h : handlers)
    if (h.name == name && (!arg || h.arg == arg)) return true;
  return false;
}

void Button::Click() {
  if (!interactable || !enabled) return;
  ++clickCnt;
  if (onAnyClick) onAnyClick(*this);
  if (onPressed) onPressed();
  auto copy = handlers;  // a handler may rebind the button
  for (auto& h : copy)
    if (h.fn) h.fn();
}

Button* FindButtonByHandler(Scene& scene, const std::string& handler, std::optional<int> arg) {
  Button* found = nullptr;
  scene.ForEachActive([&](GameObject& o) {
    for (auto& c : o.components())
      if (auto* b = dynamic_cast<Button*>(c.get());
          b && b->enabled && b->interactable && b->HasHandler(handler, arg))
        found = b;
  });
  return found;
}

}  // namespace engine
