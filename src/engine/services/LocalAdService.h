// Our own ad-mediation layer: rewarded "videos" made of scene objects, so the
// whole ad road (load, show, close, revenue) runs in windowed and headless
// builds alike. Its behaviour mode and the network reachability are set from
// outside (the command line, the scripts' `set` commands, tests).
//
// All of its timing counts game time, the clock of the game's own deferred
// actions: while the application is paused nothing loads and a video on
// screen stops counting down, as a real video stops in the background. Every
// notice is delivered at the routine step of the engine's frame.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/services/AdMediation.h"

namespace engine {

class Application;

class LocalAdService : public AdMediationService {
 public:
  enum class Mode {
    Ready,     // loads complete and videos show
    None,      // no video is ever available: every load ends in a no-fill failure
    FailLoad,  // every load fails
    FailShow,  // loads complete, every show fails to display
  };

  // Timing in game-time seconds.
  static constexpr float kInitDelay = 0.2f;
  static constexpr float kLoadDelay = 0.5f;
  static constexpr int kVideoSeconds = 5;
  // The close button's handler name, so scripts can `call` it.
  static constexpr const char* kCloseHandler = "AdCloseBtnClick";
  // The top-level object the video card is built under, and its draw order
  // on the topmost sorting layer.
  static constexpr const char* kCardName = "AdCard";
  static constexpr int kCardSortingOrder = 30000;

  explicit LocalAdService(Application& app);
  ~LocalAdService() override;
  LocalAdService(const LocalAdService&) = delete;
  LocalAdService& operator=(const LocalAdService&) = delete;

  // The local service behind app.ads(), or nullptr when another one is installed.
  static LocalAdService* Of(Application& app);

  // "ready", "none", "fail-load" or "fail-show"; any other text leaves the
  // mode as it was and answers false.
  bool SetMode(const std::string& mode);
  void SetMode(Mode mode) { mode_ = mode; }
  Mode mode() const { return mode_; }
  static std::optional<Mode> ParseMode(const std::string& mode);
  static const char* ModeName(Mode mode);
  // Every mode, in the order messages and help texts list them.
  static constexpr std::array<Mode, 4> kModes = {Mode::Ready, Mode::None, Mode::FailLoad,
                                                 Mode::FailShow};
  // The mode names joined for a message: ModeList(", ", " or ") is
  // "ready, none, fail-load or fail-show".
  static std::string ModeList(std::string_view separator, std::string_view lastSeparator);

  // Fixed reachability, or a question asked whenever a load needs the network.
  void SetNetworkReachable(bool reachable);
  void SetReachability(std::function<bool()> isReachable);
  bool networkReachable() const;

  // What each shown video pays, and from which network it says it came.
  double revenuePerVideo = 0.004;
  std::string networkName = "Stackmatch Local";

  // --- AdMediationService ---
  void SetHasUserConsent(bool consent) override { hasUserConsent_ = consent; }
  void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
  void SetVerboseLogging(bool verbose) override { verboseLogging_ = verbose; }
  void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }
  void LoadRewardedAd(const std::string& adUnit) override;
  bool IsRewardedAdReady(const std::string& adUnit) const override;
  void ShowRewardedAd(const std::string& adUnit, const std::string& placement = "") override;

  // Closes the video on screen, as its close button and the end of the
  // countdown do; nothing happens when no video is on screen.
  void CloseVideo();
  bool isShowing() const { return showing_; }
  // The card of the video on screen, or nullptr.
  GameObject* card() const { return card_.get(); }
  // Seconds of the countdown still to run on the video on screen.
  float remainingSeconds() const;

  // --- what the game told the service, and how often it asked for a video ---
  bool hasUserConsent() const { return hasUserConsent_; }
  bool doNotSell() const { return doNotSell_; }
  bool verboseLogging() const { return verboseLogging_; }
  const std::string& sdkKey() const { return sdkKey_; }
  int loadRequestCount() const { return loadRequestCount_; }

 private:
  enum class UnitState { Empty, Loading, Loaded };

  // Runs fn at the routine step, `delay` seconds of game time from now; never
  // after this service is gone.
  void Post(float delay, std::function<void()> fn);
  void FinishLoad(const std::string& adUnit);
  void FailLoad(const std::string& adUnit, AdErrorCode code, const std::string& message);
  void FailDisplay(const AdInfo& info, AdErrorCode code, const std::string& message);
  void BuildCard();
  void UpdateCard();

  friend class RewardedVideoCard;

  Application& app_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // owner of the posted routines
  Mode mode_ = Mode::Ready;
  bool reachable_ = true;
  std::function<bool()> isReachable_;

  bool hasUserConsent_ = false;
  bool doNotSell_ = false;
  bool verboseLogging_ = false;
  std::string sdkKey_;
  bool initializing_ = false;
  bool initialized_ = false;
  int loadRequestCount_ = 0;

  std::map<std::string, UnitState> units_;
  bool showing_ = false;
  AdInfo showingInfo_;
  double showStartTime_ = 0;
  Ref<GameObject> card_;
};

}  // namespace engine
