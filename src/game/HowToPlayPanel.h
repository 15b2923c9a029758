// The how-to-play panel: pages that a tap anywhere turns (or Space, the right
// arrow, a controller's d-pad right), and a close button. The invitation to
// go on names the key or button of the device in use. Whoever shows it sets
// closeAct (the help button: back to play).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Text;
}

namespace game {

class HowToPlayPanel : public engine::ComponentOf<HowToPlayPanel> {
 public:
  std::vector<engine::GameObject*> sceneArr;  // the pages, in order
  int currentSceneIndex = 0;                  // the page shown
  std::function<void()> closeAct;             // run when the panel is closed
  engine::GameObject* tapToContinue = nullptr;
  engine::Text* tapToContinueTx = nullptr;  // its label
  engine::Text* pageTx = nullptr;           // "2 / 4": the page shown of how many
  engine::GameObject* closeBtn = nullptr;
  bool isSingleDisplay = false;  // single-page mode; the help button clears it
  bool isClose = false;          // closed: taps are ignored
  bool isClickable = false;      // taps may turn pages

  static constexpr float kReopenGuard = 0.2f;  // taps wait this long after a showing

  // Shown: back to the first page; taps count again 0.2 s later.
  void OnEnable() override;
  // A press anywhere turns the page.
  void Update() override;
  // Runs closeAct and ignores taps from then on.
  void CloseBtnClick();

 private:
  void TurnPageWork();
  void ShowPageNumber();
  // "Tap to continue", with the key or button for a player off the pointer.
  void ShowContinueLabel();
  std::string continueShown_;
};

}  // namespace game
