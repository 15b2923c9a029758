/*
 * Registers the game's pictures once, then sorts the registered names by prefix into those to make
 * ahead and those left for later, so the lists depend on AddGamePictures having run.
 */
#include "app/art/Art.h"

#include <algorithm>

#include "app/art/ArtKit.h"
#include "engine/render/Pictures.h"

namespace app::art {

void AddGamePictures() {
  // The static's initialiser runs on the first call only; later calls add nothing.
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

bool IsSkinBackground(const std::string& name) {
  // skin_icon_3 also starts with "skin_", so the second test keeps icons out; skin_3 and
  // skin_wide_3 pass.
  return name.rfind("skin_", 0) == 0 && name.rfind("skin_icon_", 0) != 0;
}

std::vector<std::string> LaterHowToPages() {
  std::vector<std::string> names;
  for (const std::string& name : engine::Pictures::Names())
    if (name.rfind("howto_", 0) == 0 && name != "howto_0") names.push_back(name);
  return names;
}

std::vector<std::string> PicturesToMakeAhead() {
  const std::vector<std::string> later = LaterHowToPages();
  std::vector<std::string> names;
  // Skips both deferred groups: howto_0 stays in, howto_1 does not.
  for (const std::string& name : engine::Pictures::Names())
    if (!IsSkinBackground(name) && std::find(later.begin(), later.end(), name) == later.end())
      names.push_back(name);
  return names;
}

}  // namespace app::art
