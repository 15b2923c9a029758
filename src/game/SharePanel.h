// The share panel: comes in beside the win panel on every fiftieth level and
// offers to share the game. Share hands a short text with the two store pages
// to the share sheet; no closes it.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/services/ShareSheet.h"
#include "game/play/PlayLinks.h"

namespace game {

class SharePanel : public engine::ComponentOf<SharePanel> {
 public:
  // Wired by its builder: the play controller.
  PlayLinks links;
  static constexpr const char* kShareClickEvent = "shareClick";
  static constexpr const char* kSharedResultEvent = "sharedResult";  // + the outcome's name

  std::string playStoreURL;  // the two store pages the text names (settings)
  std::string appStoreURL;

  // Closes the panel without touching the current panel or the backdrop.
  void NoBtnClick();
  // Hands the share text to the share sheet, reports the click and closes the panel.
  void ShareContentShareBtnClick();
  // The share sheet's answer: reported as "sharedResult" + the outcome's name.
  void ShareResultCallback(engine::ShareResult result, const std::string& shareTarget);

  // The game's translated name, an empty line, the first store page after
  // "Play Store: ", an empty line and the second after "App Store: ".
  std::string ShareText() const;
};

}  // namespace game
