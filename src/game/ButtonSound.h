// The click sound of a button: on start it adds its own handler to the button
// on its object, after the handlers the scene bound, so a sound switch turned
// off clicks silently and one turned on is heard.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Object.h"

namespace game {

class ButtonSound : public engine::ComponentOf<ButtonSound> {
 public:
  std::string soundName = "button";  // one of the sound player's names

  void Start() override;
  // The click: plays soundName once the root has a registered sound player,
  // unless a handler of this press refused it.
  void OnClick() const;
  // Called by a handler that refuses the press (and plays its own refusal):
  // the click sounds of this frame stay silent, so a refusal is heard alone.
  static void RefusePress();

  static constexpr const char* kHandlerName = "ButtonSound";

 private:
  static inline int64_t refusedFrame_ = -1;
};

}  // namespace game
