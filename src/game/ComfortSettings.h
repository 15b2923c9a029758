// The player's comfort settings, kept in the preference store: reduced
// motion (slides, shakes, bobbing and confetti give way to cuts, over the
// same times). --reduced-motion asks for it for one run without storing it.
#pragma once

namespace engine {
class PrefStore;
}

namespace game {

class ComfortSettings {
 public:
  static constexpr const char* kReducedMotionKey = "reducedMotion";

  // Applies the stored settings at start-up; `forceReducedMotion` (the
  // command line) turns reduced motion on whatever is stored.
  static void Apply(engine::PrefStore& prefs, bool forceReducedMotion);
  static bool IsReducedMotion(engine::PrefStore& prefs);
  // Turns reduced motion on or off now and keeps the choice.
  static void SetReducedMotion(engine::PrefStore& prefs, bool on);
};

}  // namespace game
