/*
 * Registers the game's pictures once per process; the make-ahead list filters the engine's
 * registered names, so registration must come first.
 */
#include "app/art/Art.h"

#include "app/art/ArtKit.h"
#include "engine/render/Pictures.h"

namespace app::art {

void AddGamePictures() {
  static const bool added = [] {
    AddTiles();
    AddButtonsAndBadges();
    AddPanels();
    AddSkins();
    AddBackgrounds();
    AddRewards();
    AddHowToPlay();
    return true;
  }();
  (void)added;
}

std::vector<std::string> PicturesToMakeAhead(bool wideWindow) {
  std::vector<std::string> names;
  // Only a match at position 0 counts: without wideWindow, skin_wide_3 is dropped and skin_3
  // stays.
  for (const std::string& name : engine::Pictures::Names())
    if (wideWindow || name.rfind("skin_wide_", 0) != 0) names.push_back(name);
  return names;
}

}  // namespace app::art
