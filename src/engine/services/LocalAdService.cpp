#include "engine/services/LocalAdService.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

// Same allowance as the scheduler's, so a 5 s countdown ends on frame 300 at 60 Hz.
constexpr double kEpsilon = 1e-6;

// Card layout in design pixels of the 1080 x 1920 canvas, origin at its centre, y up.
// The backdrop reaches well past the canvas so that no window shape shows the game
// around it.
constexpr float kBarWidth = 800, kBarHeight = 36, kBarY = -320;
constexpr Vec2 kCloseBtnSize{140, 140};
const Vec3 kCloseBtnPos{1080 / 2.f - 110, 1920 / 2.f - 130, 0};

template <class F>
void Notify(const F& handler, auto&&... args) {
  if (!handler) return;
  auto copy = handler;  // a handler may register a new one
  copy(args...);
}

}  // namespace

// Drives the countdown of the card it sits on.
class RewardedVideoCard : public ComponentOf<RewardedVideoCard> {
 public:
  std::weak_ptr<int> serviceAlive;
  LocalAdService* service = nullptr;

  void Update() override {
    if (!serviceAlive.expired() && service) service->UpdateCard();
  }
};

LocalAdService::LocalAdService(Application& app) : app_(app) {}

LocalAdService::~LocalAdService() = default;

LocalAdService* LocalAdService::Of(Application& app) {
  return dynamic_cast<LocalAdService*>(&app.ads());
}

bool LocalAdService::SetMode(const std::string& mode) {
  const auto m = ParseMode(mode);
  if (!m) return false;
  mode_ = *m;
  return true;
}

void LocalAdService::SetNetworkReachable(bool reachable) {
  reachable_ = reachable;
  isReachable_ = nullptr;
}

void LocalAdService::SetReachability(std::function<bool()> isReachable) {
  isReachable_ = std::move(isReachable);
}

bool LocalAdService::networkReachable() const {
  return isReachable_ ? isReachable_() : reachable_;
}

void LocalAdService::Post(float delay, std::function<void()> fn) {
  app_.scheduler().Wait(alive_, delay, false, std::move(fn));
}

void LocalAdService::InitializeSdk() {
  if (initializing_) return;
  if (sdkKey_.empty()) Log::Debug("ads: initialising without an SDK key");
  initializing_ = true;
  Post(kInitDelay, [this] {
    initialized_ = true;
    Notify(onSdkInitialized);
  });
}

void LocalAdService::LoadRewardedAd(const std::string& adUnit) {
  ++loadRequestCount_;
  if (!initialized_) {
    FailLoad(adUnit, AdErrorCode::NotInitialised, "the service is not initialised");
    return;
  }
  UnitState& state = units_[adUnit];
  if (state != UnitState::Empty) return;  // already loading or loaded: the one video serves
  state = UnitState::Loading;
  // Offline, a load gives up at once; otherwise the answer takes a moment.
  if (!networkReachable()) {
    FailLoad(adUnit, AdErrorCode::NoNetwork, "no network");
    return;
  }
  Post(kLoadDelay, [this, adUnit] { FinishLoad(adUnit); });
}

void LocalAdService::FinishLoad(const std::string& adUnit) {
  if (!networkReachable()) return FailLoad(adUnit, AdErrorCode::NoNetwork, "no network");
  switch (mode_) {
    case Mode::None:
      return FailLoad(adUnit, AdErrorCode::NoFill, "no video available");
    case Mode::FailLoad:
      return FailLoad(adUnit, AdErrorCode::LoadFailed, "the video failed to load");
    case Mode::Ready:
    case Mode::FailShow:
      break;
  }
  units_[adUnit] = UnitState::Loaded;
  Notify(onRewardedAdLoaded, adUnit, AdInfo{adUnit, networkName, "", 0});
}

void LocalAdService::FailLoad(const std::string& adUnit, AdErrorCode code,
                              const std::string& message) {
  Post(0, [this, adUnit, code, message] {
    auto it = units_.find(adUnit);
    if (it != units_.end() && it->second == UnitState::Loading) it->second = UnitState::Empty;
    Notify(onRewardedAdLoadFailed, adUnit, AdError{code, message});
  });
}

bool LocalAdService::IsRewardedAdReady(const std::string& adUnit) const {
  const auto it = units_.find(adUnit);
  return it != units_.end() && it->second == UnitState::Loaded;
}

void LocalAdService::ShowRewardedAd(const std::string& adUnit, const std::string& placement) {
  AdInfo info{adUnit, networkName, placement.empty() ? "default" : placement, revenuePerVideo};
  if (showing_) return FailDisplay(info, AdErrorCode::DisplayFailed, "another video is on screen");
  if (!IsRewardedAdReady(adUnit))
    return FailDisplay(info, AdErrorCode::NotReady, "no video loaded");
  units_[adUnit] = UnitState::Empty;  // a video is shown once
  if (mode_ == Mode::FailShow)
    return FailDisplay(info, AdErrorCode::DisplayFailed, "the video failed to display");
  showing_ = true;
  showingInfo_ = info;
  showStartTime_ = app_.time().time();
  BuildCard();
  // The video pays as soon as it is on screen.
  Post(0, [this, info] { Notify(onRewardedAdRevenuePaid, info.adUnitIdentifier, info); });
}

void LocalAdService::FailDisplay(const AdInfo& info, AdErrorCode code, const std::string& message) {
  Post(0, [this, info, code, message] {
    Notify(onRewardedAdFailedToDisplay, info.adUnitIdentifier, AdError{code, message}, info);
  });
}

void LocalAdService::CloseVideo() {
  if (!showing_) return;
  showing_ = false;
  if (GameObject* c = card_.get()) {
    c->SetActive(false);  // gone from input and drawing at once, destroyed at the end of the frame
    if (Scene* s = c->scene()) s->Destroy(c);
  }
  card_.reset();
  const AdInfo info = showingInfo_;
  Post(0, [this, info] { Notify(onRewardedAdHidden, info.adUnitIdentifier, info); });
}

float LocalAdService::remainingSeconds() const {
  if (!showing_) return 0;
  const double left = kVideoSeconds - (app_.time().time() - showStartTime_);
  return static_cast<float>(std::max(0.0, left));
}

void LocalAdService::BuildCard() {
  Scene& scene = app_.scene();
  GameObject* card = scene.CreateObject(kCardName);
  // An interface root of its own: at the camera, one local unit per design pixel.
  card->AddComponent<RectTransform>();
  card->AddComponent<CanvasScaler>();
  // A video covers everything the game shows: its overlays and tutorial mask too.
  OverrideSorting(*card, SortingLayers::Names().back(), kCardSortingOrder);
  auto* driver = card->AddComponent<RewardedVideoCard>();
  driver->serviceAlive = alive_;
  driver->service = this;

  // Opaque and stretched over the whole screen, whatever its shape: nothing
  // of the game shows through the video.
  GameObject* backdropObj = scene.CreateObject("Backdrop", card);
  backdropObj->AddComponent<RectTransform>()->Stretch();
  auto* backdrop = backdropObj->AddComponent<Image>();
  backdrop->color = {0.04f, 0.05f, 0.09f, 1};

  auto* titleObj = scene.CreateObject("Title", card);
  titleObj->localPosition = {0, 420, 0};
  auto* title = titleObj->AddComponent<Text>();
  title->text = Localization::Term("Rewarded video");
  title->fontSize = 72;
  title->size = {900, 120};

  auto* noteObj = scene.CreateObject("Note", card);
  noteObj->localPosition = {0, 300, 0};
  auto* note = noteObj->AddComponent<Text>();
  note->text = Localization::Term("Your reward is waiting when the video ends");
  note->fontSize = 36;
  note->size = {900, 60};
  note->color = {0.75f, 0.78f, 0.85f, 1};

  auto* countObj = scene.CreateObject("Countdown", card);
  auto* count = countObj->AddComponent<Text>();
  count->fontSize = 200;
  count->size = {400, 260};

  auto* track = scene.CreateObject("ProgressTrack", card);
  track->localPosition = {0, kBarY, 0};
  auto* trackImg = track->AddComponent<Image>();
  trackImg->color = {1, 1, 1, 0.18f};
  trackImg->size = {kBarWidth, kBarHeight};

  auto* fill = scene.CreateObject("ProgressFill", card);
  auto* fillImg = fill->AddComponent<Image>();
  fillImg->color = {1.f, 0.76f, 0.2f, 1};

  auto* closeObj = scene.CreateObject("CloseBtn", card);
  closeObj->localPosition = kCloseBtnPos;
  auto* closeImg = closeObj->AddComponent<Image>();
  closeImg->color = {1, 1, 1, 0.25f};
  closeImg->size = kCloseBtnSize;
  auto* closeBtn = closeObj->AddComponent<Button>();
  closeBtn->size = kCloseBtnSize;
  std::weak_ptr<int> alive = alive_;
  closeBtn->AddHandler(kCloseHandler, [this, alive] {
    if (!alive.expired()) CloseVideo();
  });
  // The close mark is a cross of two bars: a sign, not a word to translate.
  for (float angle : {45.f, -45.f}) {
    auto* bar = scene.CreateObject("CrossBar", closeObj);
    bar->localRotation = angle;
    auto* barImg = bar->AddComponent<Image>();
    barImg->color = {1, 1, 1, 0.9f};
    barImg->size = {kCloseBtnSize.x * 0.5f, 10};
  }

  card_ = card->ref();
  UpdateCard();
}

void LocalAdService::UpdateCard() {
  GameObject* card = card_.get();
  if (!showing_ || !card) return;
  const double elapsed = app_.time().time() - showStartTime_;
  if (elapsed + kEpsilon >= kVideoSeconds) return CloseVideo();
  const double left = kVideoSeconds - elapsed;
  app_.KeepAwake();  // the video's time runs out even while nothing moves
  if (auto* count = card->Find("Countdown")) {
    const int shown = std::max(1, static_cast<int>(std::ceil(left - kEpsilon)));
    count->GetComponent<Text>()->text = std::to_string(shown);
  }
  if (auto* fill = card->Find("ProgressFill")) {
    const float width =
        kBarWidth * static_cast<float>(std::clamp(elapsed / kVideoSeconds, 0.0, 1.0));
    fill->GetComponent<Image>()->size = {width, kBarHeight};
    // The bar grows from its left end.
    fill->localPosition = {-kBarWidth / 2 + width / 2, kBarY, 0};
  }
}

}  // namespace engine
