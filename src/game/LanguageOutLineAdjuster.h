// Turns the outline effect of its object's text off when the game runs in
// English and on for every other language; decided once, when it starts.
#pragma once

#include <string>

#include "engine/Object.h"

namespace game {

class LanguageOutLineAdjuster : public engine::ComponentOf<LanguageOutLineAdjuster> {
 public:
  void Start() override;
  // Whether a language code keeps the outline: only "en" itself turns it off.
  static bool KeepsOutline(const std::string& languageCode) { return languageCode != "en"; }
};

}  // namespace game
