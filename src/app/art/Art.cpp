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

bool IsSkinBackground(const std::string& name) {
  return name.rfind("skin_", 0) == 0 && name.rfind("skin_icon_", 0) != 0;
}

std::vector<std::string> PicturesToMakeAhead() {
  std::vector<std::string> names;
  for (const std::string& name : engine::Pictures::Names())
    if (!IsSkinBackground(name)) names.push_back(name);
  return names;
}

}  // namespace app::art
