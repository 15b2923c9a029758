#include "app/art/Art.h"

#include "app/art/ArtKit.h"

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

}  // namespace app::art
