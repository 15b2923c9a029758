/*
 * Carries the comfort settings between the preference store and the engine's live values. Apply
 * pushes the stored values out at start-up; the setters change the live value first, then store
 * it. Text sizes pass through Offered on reading and on writing, so an unlisted percentage such as
 * 110 becomes 100 before it reaches the scale.
 */
#include "game/ComfortSettings.h"

#include <iterator>

#include "engine/Tween.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Widgets.h"

namespace game {

namespace {
int Offered(int percent) {
  for (int p : ComfortSettings::kTextSizes)
    if (p == percent) return p;
  return 100;
}
}  // namespace

void ComfortSettings::Apply(engine::PrefStore& prefs, bool forceReducedMotion) {
  // The forced flag is not stored, so the player's own choice outlasts the run.
  engine::SetReducedMotion(forceReducedMotion || IsReducedMotion(prefs));
  engine::Text::sizeScale = static_cast<float>(TextSize(prefs)) / 100.f;
}

int ComfortSettings::TextSize(engine::PrefStore& prefs) {
  return Offered(prefs.GetInt(kTextSizeKey, 100));
}

void ComfortSettings::SetTextSize(engine::PrefStore& prefs, int percent) {
  percent = Offered(percent);
  engine::Text::sizeScale = static_cast<float>(percent) / 100.f;
  prefs.SetInt(kTextSizeKey, percent);
  prefs.Flush();
}

int ComfortSettings::NextTextSize(int percent) {
  const int n = static_cast<int>(std::size(kTextSizes));
  // For 150, i is 2 and (2 + 1) % 3 leads back to 100.
  for (int i = 0; i < n; ++i)
    if (kTextSizes[i] == percent) return kTextSizes[(i + 1) % n];
  return kTextSizes[0];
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
