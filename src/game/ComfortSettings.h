// The player's comfort settings, kept in the preference store: reduced
// motion (slides, shakes, bobbing and confetti give way to cuts, over the
// same times; --reduced-motion asks for it for one run without storing it)
// and the interface's text size (100, 125 or 150 %).
#pragma once

namespace engine {
class PrefStore;
}

namespace game {

class ComfortSettings {
 public:
  static constexpr const char* kReducedMotionKey = "reducedMotion";
  static constexpr const char* kTextSizeKey = "textSize";
  // The text sizes offered, in percent of the design's.
  static constexpr int kTextSizes[] = {100, 125, 150};

  // Applies the stored settings at start-up; `forceReducedMotion` (the
  // command line) turns reduced motion on whatever is stored.
  static void Apply(engine::PrefStore& prefs, bool forceReducedMotion);
  static bool IsReducedMotion(engine::PrefStore& prefs);
  // Turns reduced motion on or off now and keeps the choice.
  static void SetReducedMotion(engine::PrefStore& prefs, bool on);
  // The stored text size, one of kTextSizes (100 for anything else).
  static int TextSize(engine::PrefStore& prefs);
  // Sets the text size now (one of kTextSizes; others count as 100) and keeps it.
  static void SetTextSize(engine::PrefStore& prefs, int percent);
  // The next of kTextSizes after `percent`, round again after the largest.
  static int NextTextSize(int percent);
};

}  // namespace game
