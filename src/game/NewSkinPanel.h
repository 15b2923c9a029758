// The announcement of a newly unlocked skin: shows the skin that the current
// level unlocks and offers to apply it. Whoever brings it down gives it the
// action to run when it is closed or applied.
#pragma once

#include <functional>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "game/play/PlayLinks.h"

namespace game {

class NewSkinPanel : public engine::ComponentOf<NewSkinPanel> {
 public:
  // Wired by its builder: the record and the UI root.
  PlayLinks links;
  engine::Image* skinCard = nullptr;  // shows the announced skin
  std::function<void()> closeAct;     // run once on close or apply, then cleared

  // Puts the icon of the skin the current level unlocks on the card.
  void OnEnable() override;
  // The close button: runs closeAct; the player has now seen the skins.
  void CloseBtnClick();
  // The apply button: applies the announced skin and runs closeAct.
  void ApplyBtnClick();
  // The first skin whose unlock level is the current level, or -1.
  static int AnnouncedSkin();

 private:
  void RunCloseAct();
};

}  // namespace game
