/*
 * Drives a scene frame by frame and carries its lifecycle events to the components. Step, pausing
 * and quitting reach them through ForEachComponent, which lists the active ones before calling
 * any, and Guard, which turns an exception into a log line. RestFor reads the state the last Step
 * left behind to say how long the loop may sleep.
 */
#include "engine/Application.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/services/LocalAdService.h"

namespace engine {

namespace {
Application* g_current = nullptr;
}

Application::Application()
    : scene_(std::make_unique<Scene>()),
      audio_(std::make_shared<RecordingAudio>()),
      eventSink_(std::make_shared<EventSink>()),
      analytics_(std::make_shared<LocalAnalyticsService>(eventSink_, scheduler_)),
      engineAnalytics_(std::make_shared<LocalEngineAnalytics>(eventSink_)),
      socialAnalytics_(std::make_shared<LocalSocialAnalytics>(eventSink_, scheduler_)),
      crashReporter_(std::make_shared<LocalCrashReporter>(eventSink_)),
      network_(std::make_shared<SimulatedNetwork>()),
      ads_(std::make_shared<LocalAdService>(*this)),
      attribution_(std::make_shared<LocalAttribution>(eventSink_)),
      addressOpener_(std::make_shared<RecordingAddressOpener>()),
      shareSheet_(std::make_shared<RecordingShareSheet>(scheduler_)),
      storeReview_(std::make_shared<NoStoreReview>(scheduler_)) {
  previous_ = g_current;
  g_current = this;
  scheduler_.onError = [](const char* what) { Log::Error(std::string("routine: ") + what); };
}

Application::~Application() {
  tweens_.KillAll();
  // Freed by hand while the services still exist: they are declared after scene_, so default
  // member destruction would free them first, under any component that still uses them.
  scene_.reset();
  if (g_current == this) g_current = previous_;
}

Application* Application::Current() {
  return g_current;
}

void Application::Guard(const char* hook, const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + ": " + e.what());
  } catch (...) {
    Log::Error(std::string(hook) + ": unknown error");
  }
}

namespace {
void CollectActive(const GameObject& o, std::vector<Component*>& out) {
  if (!o.activeSelf()) return;
  // A pending object loses only its own components here and its children are still visited, while
  // an inactive object cuts off its whole subtree.
  if (!o.isDestroyPending())
    for (auto& c : o.components())
      if (c->enabled) out.push_back(c.get());
  for (auto& ch : o.children()) CollectActive(*ch, out);
}
}  // namespace

template <class F>
void Application::ForEachComponent(F&& f) {
  // Plain pointers hold for the whole frame: objects and their components are
  // freed only at the frame's end (Scene::FlushDestroyed).
  std::vector<Component*> comps;
  comps.reserve(componentCountHint_);
  for (auto& ch : scene_->root()->children()) CollectActive(*ch, comps);
  componentCountHint_ = comps.size();
  for (Component* c : comps) f(*c);
}

void Application::Step(float dt) {
  // Cleared before any hook runs, so a KeepAwake call holds for one frame and must be repeated.
  keepAwake_ = false;
  time_.Advance(dt);
  input_.BeginFrame();
  if (onInput) Guard("input", onInput);
  // Components that became active start before any frame step of this frame.
  ForEachComponent([&](Component& c) {
    if (!c.started_ && c.enabled) {
      // Set before the call, so a Start that throws is logged once and not retried; Update still
      // follows.
      c.started_ = true;
      Guard("Start", [&] { c.Start(); });
    }
  });
  // Collects afresh: a component added during the Start pass may be listed here, but started_ is
  // still false, so its first Update waits for the next frame.
  ForEachComponent([&](Component& c) {
    if (c.started_ && c.enabled && !c.owner()->isDestroyPending())
      Guard("Update", [&] { c.Update(); });
  });
  scheduler_.Step();
  tweens_.Step(time_.deltaTime(), time_.unscaledDeltaTime());
  if (onDraw) Guard("draw", onDraw);
  scene_->FlushDestroyed();
}

std::optional<double> Application::RestFor() const {
  if (getenv("SM_DEBUG_REST") && time_.frameCount() % 60 == 0)
    fprintf(stderr, "rest: moving %d awake %d tweens %zu input %d sched %s\n", tweens_.AnyMoving(),
            keepAwake_, tweens_.Count(), input_.inFlight(),
            scheduler_.SecondsToNextDue() ? std::to_string(*scheduler_.SecondsToNextDue()).c_str()
                                          : "none");
  if (keepAwake_ || tweens_.AnyMoving() || input_.inFlight()) return 0.0;
  return scheduler_.SecondsToNextDue();
}

void Application::RunFor(double seconds, float step) {
  // Rounds to the nearest frame: 1 s at the float 1/60 divides to just under 60, which a bare cast
  // would cut to 59.
  const long frames = static_cast<long>(seconds / step + 0.5);
  for (long i = 0; i < frames && !quit_; ++i) Step(step);
}

void Application::SetApplicationPaused(bool paused) {
  if (time_.paused() == paused) return;
  time_.SetPaused(paused);
  ForEachComponent(
      [&](Component& c) { Guard("OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

void Application::RequestClose() {
  if (quit_) return;
  if (onCloseRequest && !onCloseRequest()) return;
  Quit();
}

void Application::Quit() {
  if (quit_) return;
  // Set before the hooks, so a hook that calls Quit again returns at once.
  quit_ = true;
  ForEachComponent(
      [&](Component& c) { Guard("OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

}  // namespace engine
