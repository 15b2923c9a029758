// The ad-mediation service as the game sees it: rewarded videos only. The game
// sets it up, asks it to load, asks whether a video is ready and shows one; the
// service answers with notices, always on the main thread inside the engine's
// frame. LocalAdService is our own implementation.
#pragma once

#include <functional>
#include <string>

namespace engine {

// What the service tells about one ad.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  std::string placement;
  double revenue = 0;  // US dollars
};

enum class AdErrorCode {
  NoFill,          // no video was available
  NoNetwork,       // the device is offline
  NotInitialised,  // a load asked for before the service was initialised
  LoadFailed,      // the load broke for another reason
  NotReady,        // a show asked for with no video loaded
  DisplayFailed,   // a loaded video could not be put on screen
};

struct AdError {
  AdErrorCode code = AdErrorCode::LoadFailed;
  std::string message;
};

class AdMediationService {
 public:
  virtual ~AdMediationService() = default;

  // --- set-up, before InitializeSdk ---
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  virtual void SetVerboseLogging(bool verbose) = 0;
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Starts the service; onSdkInitialized follows.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  // --- rewarded videos, per ad unit ---
  // Starts loading one video; onRewardedAdLoaded or onRewardedAdLoadFailed follows.
  virtual void LoadRewardedAd(const std::string& adUnit) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnit) const = 0;
  // Puts the loaded video on screen; onRewardedAdRevenuePaid and then
  // onRewardedAdHidden follow, or onRewardedAdFailedToDisplay.
  virtual void ShowRewardedAd(const std::string& adUnit, const std::string& placement = "") = 0;

  // --- notices (one handler each; registering replaces the previous one) ---
  std::function<void()> onSdkInitialized;
  std::function<void(const std::string& adUnit, const AdInfo&)> onRewardedAdLoaded;
  std::function<void(const std::string& adUnit, const AdError&)> onRewardedAdLoadFailed;
  std::function<void(const std::string& adUnit, const AdError&, const AdInfo&)>
      onRewardedAdFailedToDisplay;
  std::function<void(const std::string& adUnit, const AdInfo&)> onRewardedAdHidden;
  std::function<void(const std::string& adUnit, const AdInfo&)> onRewardedAdRevenuePaid;
};

}  // namespace engine
