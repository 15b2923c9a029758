// The application host: owns the scene and the engine's systems and runs the
// frame order input -> components -> routines -> tweens -> draw -> end-of-frame
// destruction. Headless runs step it at a fixed 1/60 s.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/Network.h"
#include "engine/services/ShareSheet.h"
#include "engine/services/StoreReview.h"
#include "engine/storage/Storage.h"

namespace engine {

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The running application (the most recently created one still alive).
  static Application* Current();

  Scene& scene() { return *scene_; }
  Time& time() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  TweenManager& tweens() { return tweens_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  Camera& camera() { return camera_; }

  AudioDevice& audio() { return *audio_; }
  void SetAudio(std::shared_ptr<AudioDevice> a) { audio_ = std::move(a); }
  // The analytics services; by default our local ones, which share one event
  // sink (the data folder's event store and the journal of what was sent).
  AnalyticsService& analytics() { return *analytics_; }
  EngineAnalyticsService& engineAnalytics() { return *engineAnalytics_; }
  SocialAnalyticsService& socialAnalytics() { return *socialAnalytics_; }
  CrashReporter& crashReporter() { return *crashReporter_; }
  EventSink& eventSink() { return *eventSink_; }
  const EventJournal& eventJournal() const { return eventSink_->journal; }
  void SetAnalytics(std::shared_ptr<AnalyticsService> a) { analytics_ = std::move(a); }
  void SetEngineAnalytics(std::shared_ptr<EngineAnalyticsService> a) {
    engineAnalytics_ = std::move(a);
  }
  void SetSocialAnalytics(std::shared_ptr<SocialAnalyticsService> a) {
    socialAnalytics_ = std::move(a);
  }
  void SetCrashReporter(std::shared_ptr<CrashReporter> c) { crashReporter_ = std::move(c); }
  Network& network() { return *network_; }
  void SetNetwork(std::shared_ptr<Network> n) { network_ = std::move(n); }
  // The ad-mediation service (our LocalAdService unless another is installed).
  AdMediationService& ads() { return *ads_; }
  void SetAds(std::shared_ptr<AdMediationService> a) { ads_ = std::move(a); }
  // Opens web and store addresses (a recording one unless another is installed).
  AddressOpener& addressOpener() { return *addressOpener_; }
  void SetAddressOpener(std::shared_ptr<AddressOpener> o) { addressOpener_ = std::move(o); }
  // The share sheet (a recording one unless another is installed).
  ShareSheet& shareSheet() { return *shareSheet_; }
  void SetShareSheet(std::shared_ptr<ShareSheet> s) { shareSheet_ = std::move(s); }
  // The store's review flow (none on the desktop unless another is installed).
  StoreReviewService& storeReview() { return *storeReview_; }
  void SetStoreReview(std::shared_ptr<StoreReviewService> r) { storeReview_ = std::move(r); }
  AttributionService& attribution() { return *attribution_; }
  void SetAttribution(std::shared_ptr<AttributionService> a) { attribution_ = std::move(a); }

  // The persistent data folder and the preference store kept in it.
  Storage& storage() { return *storage_; }
  PrefStore& prefs() { return storage_->prefs(); }
  const std::string& dataPath() { return storage_->dataPath(); }

  // Runs one frame that lasted dt seconds of real time.
  void Step(float dt);
  // Runs whole frames of `step` seconds until `seconds` of real time have passed.
  void RunFor(double seconds, float step = 1.f / 60.f);
  // The application went to the background (true) or came back (false).
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return time_.paused(); }
  // Runs the quit hooks (once).
  void Quit();
  bool quitRequested() const { return quit_; }
  // The window's close button: quits unless onCloseRequest answers false
  // (something asks first, and calls Quit itself when the answer is given).
  void RequestClose();
  std::function<bool()> onCloseRequest;

  // Work in flight that the frame's pictures may not show from one frame to
  // the next (a video between its frames, a count-down, a blinking caret):
  // a component calls this in its frame step to have the next frame come.
  void KeepAwake() { keepAwake_ = true; }
  // How long the application may sleep after the last frame before it needs
  // the next: 0 while anything is in flight (a tween, a routine waiting for a
  // condition, input, a component kept awake), the time to the next due
  // routine, or nothing: until the next input.
  std::optional<double> RestFor() const;

  int targetFrameRate = 60;
  // Called in the draw step of every frame (the drawing backend hooks in here).
  std::function<void()> onDraw;
  // Called after the input step, before the components (the UI's pointer routing).
  std::function<void()> onInput;

 private:
  template <class F>
  void ForEachComponent(F&& f);
  void Guard(const char* hook, const std::function<void()>& f);

  Time time_;
  Scheduler scheduler_{time_};
  TweenManager tweens_;
  Input input_;
  Screen screen_;
  Camera camera_;
  std::unique_ptr<Storage> storage_ = std::make_unique<Storage>();  // outlives the scene
  std::unique_ptr<Scene> scene_;
  std::shared_ptr<AudioDevice> audio_;
  std::shared_ptr<EventSink> eventSink_;
  std::shared_ptr<AnalyticsService> analytics_;
  std::shared_ptr<EngineAnalyticsService> engineAnalytics_;
  std::shared_ptr<SocialAnalyticsService> socialAnalytics_;
  std::shared_ptr<CrashReporter> crashReporter_;
  std::shared_ptr<Network> network_;
  std::shared_ptr<AdMediationService> ads_;
  std::shared_ptr<AttributionService> attribution_;
  std::shared_ptr<AddressOpener> addressOpener_;
  std::shared_ptr<ShareSheet> shareSheet_;
  std::shared_ptr<StoreReviewService> storeReview_;
  Application* previous_ = nullptr;
  size_t componentCountHint_ = 0;
  bool quit_ = false;
  bool keepAwake_ = false;
};

// Shorthand for the running application's systems.
inline Application& App() {
  return *Application::Current();
}

}  // namespace engine
