// The click sound of a button: on start it adds its own handler to the button
// on its object, after the handlers the scene bound, so a sound switch turned
// off clicks silently and one turned on is heard.
#pragma once

#include <string>

#include "engine/Object.h"

namespace game {

class ButtonSound : public engine::ComponentOf<ButtonSound> {
 public:
  std::string soundName = "button";  // one of the sound player's names

  void Start() override;
  // The click: plays soundName once the root has a registered sound player.
  void OnClick() const;

  static constexpr const char* kHandlerName = "ButtonSound";
};

}  // namespace game
