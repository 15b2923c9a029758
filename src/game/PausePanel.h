// The pause panel's sound and music switches, and the deal code of the board. Each switch shows its
// "offLine" mark while its setting is off; the marks follow the record each time the panel shows.
// The panel itself comes and goes with pause and resume.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "game/play/PlayLinks.h"

namespace game {

class PausePanel : public engine::ComponentOf<PausePanel> {
 public:
  // Wired by its builder: the record and the play controller (its deal code).
  PlayLinks links;
  engine::Image* musicBtnImg = nullptr;  // its parent, the switch, has the child "offLine"
  engine::Image* soundBtnImg = nullptr;
  // The deal code of the board in play, small under the buttons, so a player
  // can note it and deal the same board again (--deal).
  engine::Text* dealTx = nullptr;

  void OnEnable() override;
  // Flips the sound setting: later clicks and effects follow at once.
  void SoundBtnClick();
  // Flips the music setting and starts or stops the music, even while paused.
  void MusicBtnClick();
};

}  // namespace game
