/*
 * Runs the rewarded-ad cycle and reports what the ads earn. Start configures and initialises the
 * ad service; its answer attaches the ad handlers and requests the first ad. ShowRewarded stores
 * the reward and shows the ad, the hidden handler pays the reward out, and a closed or failed ad
 * leads to a new load request. Paid revenue goes to attribution, analytics and an accumulator in
 * the preferences. Service calls are wrapped in Safely, and handlers hold the manager weakly
 * through Guarded.
 */
#include "game/ApplovinManager.h"

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/services/Attribution.h"
#include "game/GameData.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/Networks.h"
#include "game/RealPlayerTracker.h"

namespace game {

namespace {

constexpr const char* kAdRevenueEvent = "ad_revenue";
constexpr const char* kAdImpressionEvent = "AdImpression";
constexpr const char* kUsd = "USD";
// The revenue accumulator's preference key, which is also the event it sends.
constexpr const char* kValueGoldKey = "value_gold";
constexpr float kValueGoldStep = 0.01f;

// Outside-service calls never stop the game: a failure is dropped.
template <class F>
void Safely(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    engine::Log::Debug(std::string("ads: ") + e.what());
  } catch (...) {
  }
}

// A service handler that reaches the ad manager only while it still exists.
template <class F>
auto Guarded(std::weak_ptr<engine::Component> self, F f) {
  // The handler stores a weak pointer, so it does not prolong the manager's life; lock keeps the
  // manager alive for the length of the call. The cast requires that self came from an
  // ApplovinManager.
  return [self = std::move(self), f](const auto&... args) {
    if (auto alive = self.lock()) f(static_cast<ApplovinManager&>(*alive), args...);
  };
}

}  // namespace

void ApplovinManager::Start() {
  if (loadPage) loadPage->SetActive(false);
  auto self = weak_from_this();
  Helper::DW(0.1f,
             Guarded(self,
                     [](ApplovinManager& m) {
                       if (m.initUIs) m.initUIs();
                     }),
             "");
  Safely([&] {
    auto& ads = engine::App().ads();
    ads.SetHasUserConsent(true);
    ads.SetDoNotSell(false);
    ads.SetVerboseLogging(false);
    // Set before InitializeSdk, so that a service that finishes at once still finds its handler.
    // Consent and key are also in place by then.
    ads.onSdkInitialized = Guarded(self, [](ApplovinManager& m) { m.OnSdkInitialized(); });
    ads.SetSdkKey(sdkKey);
    ads.InitializeSdk();
  });
}

void ApplovinManager::OnSdkInitialized() {
  auto self = weak_from_this();
  Safely([&] {
    auto& ads = engine::App().ads();
    // The handlers are attached before the first load is requested, so its outcome cannot be
    // missed.
    ads.onRewardedAdLoadFailed =
        Guarded(self, [](ApplovinManager& m, const std::string&, const engine::AdError& e) {
          m.OnRewardedAdLoadFailed(e);
        });
    ads.onRewardedAdFailedToDisplay =
        Guarded(self, [](ApplovinManager& m, const std::string&, const engine::AdError&,
                         const engine::AdInfo&) { m.OnRewardedAdFailedToDisplay(); });
    ads.onRewardedAdHidden = Guarded(self, [](ApplovinManager& m, const std::string&,
                                              const engine::AdInfo&) { m.OnRewardedAdHidden(); });
    ads.onRewardedAdRevenuePaid =
        Guarded(self, [](ApplovinManager& m, const std::string&, const engine::AdInfo& info) {
          m.OnRewardedAdRevenuePaid(info);
        });
  });
  LoadRewardedAd();
}

void ApplovinManager::LoadRewardedAd() {
  Helper::DW(static_cast<float>(adLoadRetryTime),
             Guarded(weak_from_this(),
                     [](ApplovinManager& m) {
                       Safely([&] { engine::App().ads().LoadRewardedAd(m.rwAdUnit); });
                     }),
             "");
}

void ApplovinManager::OnRewardedAdLoadFailed(const engine::AdError& error) {
  engine::Log::Debug("ads: load failed: " + error.message);
  // There is no limit on attempts: each failure leads to another request.
  LoadRewardedAd();
}

void ApplovinManager::TellNoVideo() {
  if (GameUI* gui = Helper::GUI)
    gui->ShowNotice(engine::Localization::Term(GameUI::kNoVideoNotice));
}

void ApplovinManager::ShowRewarded(std::function<void()> sucAct) {
  // With no ad ready the player gets a notice and sucAct is dropped without being run.
  if (!IsRewardedReady()) {
    TellNoVideo();
    return;
  }
  // The flag and the reward are in place before the service is told, so a
  // service that answers at once finds them.
  GameData::isShowingAd = true;
  rewardedCompleteAct = std::move(sucAct);
  bool shown = false;
  Safely([&] {
    engine::App().ads().ShowRewardedAd(rwAdUnit);
    shown = true;
  });
  // shown stays false only when the call threw; that is treated like a display failure reported by
  // the service, which clears the flag, tells the player and requests another ad.
  if (!shown) OnRewardedAdFailedToDisplay();
}

bool ApplovinManager::IsRewardedReady() const {
  // A service that throws counts as not ready.
  bool ready = false;
  Safely([&] { ready = engine::App().ads().IsRewardedAdReady(rwAdUnit); });
  return ready;
}

void ApplovinManager::OnRewardedAdHidden() {
  LoadRewardedAd();
  Helper::DW(
      static_cast<float>(adLoadRetryTime), [] { GameData::isShowingAd = false; }, "");
  // The reward runs when the ad closes, after the next load has been requested.
  if (rewardedCompleteAct) rewardedCompleteAct();
}

void ApplovinManager::OnRewardedAdFailedToDisplay() {
  // Nothing came on screen, so nothing is showing any more.
  GameData::isShowingAd = false;
  TellNoVideo();
  LoadRewardedAd();
}

void ApplovinManager::OnRewardedAdRevenuePaid(const engine::AdInfo& info) {
  Safely([&] {
    engine::AdRevenueRecord record;
    record.source = engine::kAdRevenueSourceLocalMediation;
    record.revenue = info.revenue;
    record.currency = "USD";
    record.network = info.networkName;
    record.unit = info.adUnitIdentifier;
    record.placement = info.placement;
    engine::App().attribution().TrackAdRevenue(record);
  });
  // Outside the block above, so a failure in attribution does not keep the revenue from analytics
  // and the accumulator.
  TrackAdRevenue(info.revenue);
}

void ApplovinManager::TrackAdRevenue(double revenue) {
  engine::Application* app = engine::Application::Current();
  if (!app) return;
  // Each service has its own Safely block, so one that throws does not silence those after it.
  Safely([&] {
    app->analytics().LogEvent(
        kAdRevenueEvent,
        {{engine::kParamCurrency, kUsd}, {engine::kParamValue, engine::NumberText(revenue)}});
  });
  Safely([&] {
    engine::SocialAnalyticsService& social = app->socialAnalytics();
    // Leaves only this block; the accumulator below still runs.
    if (!social.IsInitialized()) return;
    social.LogPurchase(revenue, kUsd);
    social.LogAppEvent(kAdImpressionEvent, static_cast<float>(revenue),
                       {{engine::kParamCurrency, kUsd}});
  });
  // The accumulator sums in double precision and stores in single precision;
  // one "value_gold" per report at most, the rest counts towards the next.
  engine::PrefStore& prefs = app->prefs();
  // With 0.008 stored, a revenue of 0.005 makes 0.013: the event is sent and 0.003 is kept. A
  // revenue of 0.05 on an empty store sends one event and keeps 0.04, so the next report sends
  // another.
  const double sum = static_cast<double>(prefs.GetFloat(kValueGoldKey, 0.f)) + revenue;
  if (sum >= static_cast<double>(kValueGoldStep)) {
    // The remainder is stored before the events go out, so a failing service cannot make the same
    // step count twice.
    prefs.SetFloat(kValueGoldKey, static_cast<float>(sum) - kValueGoldStep);
    Safely([&] { app->analytics().LogEvent(kValueGoldKey); });
    Safely([&] {
      if (app->socialAnalytics().IsInitialized()) app->socialAnalytics().LogAppEvent(kValueGoldKey);
    });
    Safely([&] { app->attribution().TrackEvent(Networks::valueGoldToken); });
    RealPlayerTracker::TrackRealPlayer();
  } else {
    prefs.SetFloat(kValueGoldKey, static_cast<float>(sum));
  }
}

void ApplovinManager::ApplySettings(const std::string& settingsJson) {
  // The last argument turns exceptions off: malformed text yields a discarded value, which is
  // tested next.
  const auto settings = nlohmann::json::parse(settingsJson, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    engine::Log::Error(
        "settings: not a JSON object; the ad unit and SDK key are left as they were");
    return;
  }
  // Each key is taken on its own: a missing or mistyped one is logged and leaves its field as it
  // was, while the other can still be applied.
  const auto take = [&](const char* key, std::string& field) {
    const auto it = settings.find(key);
    if (it == settings.end() || !it->is_string()) {
      engine::Log::Error(std::string("settings: \"") + key + "\" is missing or not a text");
      return;
    }
    field = it->get<std::string>();
  };
  take("rewardedAdUnit", rwAdUnit);
  // Start passes the key to the service, so a new one must arrive before Start; the ad unit is
  // read afresh at each request.
  take("adSdkKey", sdkKey);
}

}  // namespace game
