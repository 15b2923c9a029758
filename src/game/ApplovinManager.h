// The ad manager: starts the ad-mediation service, keeps one rewarded video
// loaded, shows it when a caller asks and runs the caller's reward action when
// the video closes; forwards each video's revenue. Its start also starts the
// UI root's initialisation. Reached as GameData::applovinManager.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/services/AdMediation.h"

namespace game {

class ApplovinManager : public engine::ComponentOf<ApplovinManager> {
 public:
  std::string rwAdUnit;                       // the rewarded ad unit (setting "rewardedAdUnit")
  engine::GameObject* loadPage = nullptr;     // the loading page, hidden at start
  int adLoadRetryTime = 3;                    // seconds before every load request
  std::function<void()> rewardedCompleteAct;  // reward of the video shown last; never cleared

  std::string sdkKey;  // the service's SDK key (setting "adSdkKey")
  // Seam: the UI root's initialisation (GameUI::InitUIs); the scene sets it.
  std::function<void()> initUIs;

  ApplovinManager() = default;
  ApplovinManager(const ApplovinManager&) = default;

  // Start-up: hides the loading page, starts the UI root 0.1 s later, starts the service.
  void Start() override;

  // Shows a rewarded video if one is loaded; sucAct runs when it closes.
  // When none is loaded, or it fails to show, the player is told so.
  void ShowRewarded(std::function<void()> sucAct);
  // The short message that no video can be shown now.
  static void TellNoVideo();
  // Whether the service has a rewarded video loaded for rwAdUnit.
  bool IsRewardedReady() const;
  // Reports one ad's revenue in US dollars to the analytics services.
  static void TrackAdRevenue(double revenue);

  // Takes rwAdUnit and sdkKey from the settings text (JSON with the keys
  // "rewardedAdUnit" and "adSdkKey"). A text that cannot be read, or a key
  // that is missing, leaves the field as it was and says so on the error log.
  void ApplySettings(const std::string& settingsJson);

 private:
  // Asks for a rewarded video adLoadRetryTime seconds from now.
  void LoadRewardedAd();
  void OnSdkInitialized();
  void OnRewardedAdLoadFailed(const engine::AdError& error);
  void OnRewardedAdFailedToDisplay();
  void OnRewardedAdHidden();
  void OnRewardedAdRevenuePaid(const engine::AdInfo& info);
};

}  // namespace game
