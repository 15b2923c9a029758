/*
 * Sends one event to three services, guarded by a static flag that Start loads from the
 * preferences and the first report sets.
 */
#include "game/RealPlayerTracker.h"

#include "engine/Application.h"
#include "game/Networks.h"

namespace game {

namespace {
constexpr const char* kRealPlayerEvent = "real_player";
}

void RealPlayerTracker::Start() {
  if (engine::Application* app = engine::Application::Current())
    hasExceeded = app->prefs().GetInt(HAS_EXCEEDED_KEY, 0) == 1;
}

void RealPlayerTracker::TrackRealPlayer() {
  if (hasExceeded) return;
  hasExceeded = true;
  engine::Application* app = engine::Application::Current();
  if (!app) return;
  // Stored and flushed before anything is sent, so a service that throws costs the event but does
  // not cause a repeat.
  app->prefs().SetInt(HAS_EXCEEDED_KEY, 1);
  app->prefs().Flush();
  try {
    app->analytics().LogEvent(kRealPlayerEvent);
    if (app->socialAnalytics().IsInitialized())
      app->socialAnalytics().LogAppEvent(kRealPlayerEvent);
    // Reached only if the calls above did not throw, as all of them share one try block.
    app->attribution().TrackEvent(Networks::realPlayerToken);
  } catch (...) {
  }
}

}  // namespace game
