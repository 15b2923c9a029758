// The star bar of the play screen: the fill that follows the attempt's score
// against its three-star score, and the three star icons that pop in and out
// as the value passes each star's mark. GameUI is built on it, so its names
// are GameUI's; the play screen's builder fills in the fill and the icons.
#pragma once

#include <array>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace game {

class StarBar {
 public:
  engine::Image* starProgressBarRect = nullptr;   // the bar's fill; its width follows the value
  std::array<engine::GameObject*, 3> startArr{};  // the star icons, in order

  static constexpr float kStarBarWidth = 399.f;  // fill width per unit of value
  static constexpr float kOneStar = 0.2f;        // above: one star
  static constexpr float kTwoStars = 0.52f;      // above: two stars
  static constexpr float kThreeStars = 0.85f;    // from here: three stars
  static constexpr const char* kShownMark = "no hide";
  static constexpr const char* kHiddenMark = "hide";

  // The value the star bar shows (not clamped).
  float StarProgress() const { return starProgress; }
  // Shows a value: fill width, currentLvStarNum and the star icons.
  void StarProgress(float value);
  // Stars the bar gives for a value.
  static int GetStarNum(float value);

 private:
  float starProgress = 0;
};

}  // namespace game
