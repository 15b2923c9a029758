// Keeps the interface panel clear of notches and rounded corners: the panel's
// anchors follow the screen's safe area (only its top edge vertically; the
// panel always reaches down to the screen's bottom). When its scene starts it
// fits the panel once and tells the root (isApplySafeArea), which the play
// controller waits for before it records the rest positions of the screens.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace game {

class SafeArea : public engine::ComponentOf<SafeArea> {
 public:
  enum class Orientation { Unknown, Portrait, Landscape };
  struct Anchors {
    engine::Vec2 min, max;
    bool operator==(const Anchors&) const = default;
  };

  engine::RectTransform* Panel = nullptr;  // the fitted rectangle, on this component's own object
  engine::Rect LastSafeArea{0, 0, 0, 0};
  int LastScreenWidth = 0, LastScreenHeight = 0;  // LastScreenSize
  Orientation LastOrientation = Orientation::Unknown;
  bool ConformX = true;  // follow the safe area horizontally
  bool ConformY = true;  // follow the safe area vertically
  bool Logging = false;

  void Start() override;
  void Update() override;

  // The panel's anchors for a safe area on a screen of w x h pixels; the lower
  // anchor's vertical part is always 0.
  static Anchors ComputeAnchors(engine::Rect r, int w, int h, bool conformX, bool conformY);

 private:
  static engine::Rect Conform(engine::Rect r, int w, int h, bool conformX, bool conformY);
  void Refresh();
  void ApplySafeArea(engine::Rect r);
};

}  // namespace game
