#include "game/ComfortSettings.h"

#include "engine/Tween.h"
#include "engine/storage/PrefStore.h"

namespace game {

void ComfortSettings::Apply(engine::PrefStore& prefs, bool forceReducedMotion) {
  engine::SetReducedMotion(forceReducedMotion || IsReducedMotion(prefs));
}

bool ComfortSettings::IsReducedMotion(engine::PrefStore& prefs) {
  return prefs.GetInt(kReducedMotionKey, 0) == 1;
}

void ComfortSettings::SetReducedMotion(engine::PrefStore& prefs, bool on) {
  engine::SetReducedMotion(on);
  prefs.SetInt(kReducedMotionKey, on ? 1 : 0);
  prefs.Flush();
}

}  // namespace game
