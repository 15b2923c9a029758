// The ad manager over our local ad service: start-up, the delayed and retried
// loads, showing, the reward on close, isShowingAd, and the revenue hand-off.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/services/Attribution.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/Button.h"
#include "game/ApplovinManager.h"
#include "game/GameData.h"

namespace {

using game::ApplovinManager;
using game::GameData;

// Keeps the ad-revenue records it is given.
class RecordingAttribution : public engine::AttributionService {
 public:
  void Start(const engine::AttributionConfig&) override {}
  void TrackEvent(const std::string&) override {}
  void TrackAdRevenue(const engine::AdRevenueRecord& record) override {
    adRevenueRecords.push_back(record);
  }
  std::vector<engine::AdRevenueRecord> adRevenueRecords;
};

// Puts an ad manager and a loading panel in a scene and drives them frame by frame against the
// local ad service. The tests rely on game time, at 60 frames a second.
class ApplovinManagerTest : public gametest::PlayFixture {
 protected:
  void SetUp() override {
    BuildRoot();
    GameData::isShowingAd = false;
    ASSERT_NE(ads, nullptr);
    loadPage = app->scene().CreateObject("LoadingPanel");
    // AddComponent doesn't run the manager's start hook yet; that comes with the first frame. The
    // fields set below must therefore be filled in before a test calls Step.
    am = app->scene().CreateObject("ApplovinManager")->AddComponent<ApplovinManager>();
    am->rwAdUnit = "0123456789abcdef";
    am->sdkKey = "test-sdk-key";
    am->loadPage = loadPage;
    // Stands in for building the UI root and counts the calls, so a second call would show up.
    am->initUIs = [this] { ++initUIsCnt; };
  }
  void TearDown() override { PlayFixture::TearDown(); }

  // The revenue of every "ad_revenue" event sent so far.
  std::vector<double> RevenueReports() {
    // Event parameters are strings, so the amounts are turned back into numbers for comparison.
    std::vector<double> out;
    for (const auto& e : app->eventJournal().events())
      if (e.name == "ad_revenue") out.push_back(std::stod(e.params.at("value")));
    return out;
  }

  // Runs until the service reports itself initialised.
  void StartAndInitialise() {
    // Gives up after 60 frames, one second of game time, so a service that never initialises fails
    // the assertion instead of hanging the test.
    for (int i = 0; i < 60 && !ads->IsInitialized(); ++i) Step(1);
    ASSERT_TRUE(ads->IsInitialized());
  }
  // Runs until a video is loaded, for at most `limit` seconds.
  void WaitForVideo(double limit = 5) {
    for (int i = 0; i < limit * 60 && !am->IsRewardedReady(); ++i) Step(1);
    ASSERT_TRUE(am->IsRewardedReady());
  }
  engine::Button* CloseBtn() {
    // The card's close button is looked up by its handler name; the result is null when there is
    // no such button in the scene.
    return engine::FindButtonByHandler(app->scene(), engine::LocalAdService::kCloseHandler);
  }
  ApplovinManager* am = nullptr;
  engine::GameObject* loadPage = nullptr;
  int initUIsCnt = 0;
};

TEST_F(ApplovinManagerTest, StartUpHidesTheLoadPageStartsTheUiRootAndTheService) {
  Step(1);
  EXPECT_FALSE(loadPage->activeSelf());
  EXPECT_TRUE(ads->hasUserConsent());
  EXPECT_FALSE(ads->doNotSell());
  EXPECT_FALSE(ads->verboseLogging());
  EXPECT_EQ(ads->sdkKey(), "test-sdk-key");
  // The 0.1 s wait is six frames and begins in the first frame, so it is still running after frame
  // 1 + 5 = 6 and over in frame 7.
  Step(5);
  EXPECT_EQ(initUIsCnt, 0) << "the UI root starts 0.1 s after the ad manager";
  Step(1);
  EXPECT_EQ(initUIsCnt, 1);
  RunFor(5);
  EXPECT_EQ(initUIsCnt, 1);
}

// Covers the quiet time after initialisation: no load is requested for 3 s, and a show request in
// that time is refused and not queued.
TEST_F(ApplovinManagerTest, NoVideoInTheFirstThreeSecondsAfterInitialisation) {
  StartAndInitialise();
  const double initialised = Now();
  int rewards = 0;
  RunFor(2.9);
  EXPECT_EQ(ads->loadRequestCount(), 0);
  EXPECT_FALSE(am->IsRewardedReady());
  // With no video ready this must open no card, leave isShowingAd false and forget the callback. A
  // callback kept by mistake would be a reward owed to a later video.
  am->ShowRewarded([&] { ++rewards; });
  Step(1);
  EXPECT_EQ(ads->card(), nullptr);
  EXPECT_FALSE(GameData::isShowingAd);
  // 2.9 s, one frame and 0.15 s add up to about 3.07 s, just past the 3 s wait.
  RunFor(0.15);
  EXPECT_EQ(ads->loadRequestCount(), 1) << "the first load is asked for 3 s after initialisation";
  WaitForVideo();
  // The 3 s wait and the service's loading time of about 0.5 s make 3.5 s.
  EXPECT_NEAR(Now() - initialised, 3.5, 0.05);
  EXPECT_EQ(rewards, 0) << "the refused request left nothing behind";
}

TEST_F(ApplovinManagerTest, TheLoadWaitsCountGameTime) {
  StartAndInitialise();
  app->SetApplicationPaused(true);
  // Ten paused seconds are far more than the 3 s wait. No request during them, and none in the
  // first 2.9 s afterwards, shows that the wait stands still while paused.
  RunFor(10);
  EXPECT_EQ(ads->loadRequestCount(), 0);
  app->SetApplicationPaused(false);
  RunFor(2.9);
  EXPECT_EQ(ads->loadRequestCount(), 0);
  RunFor(0.15);
  EXPECT_EQ(ads->loadRequestCount(), 1);
}

// Follows one video through show, early close, reward and reload. The reward comes within a frame
// of the close, while isShowingAd stays set for 3 s and falls when the next load is requested.
TEST_F(ApplovinManagerTest, AnEarlyCloseRewardsAndTheNextLoadFollowsThreeSecondsLater) {
  StartAndInitialise();
  WaitForVideo();
  int rewards = 0;
  am->ShowRewarded([&] { ++rewards; });
  // The flag must be set within the call itself, as no frame has run yet.
  EXPECT_TRUE(GameData::isShowingAd);
  ASSERT_NE(ads->card(), nullptr);
  RunFor(1);
  EXPECT_EQ(rewards, 0);
  ASSERT_NE(CloseBtn(), nullptr);
  CloseBtn()->Click();
  Step(1);
  EXPECT_EQ(rewards, 1) << "closing early still counts";
  // Taken after the close, so the checks below measure the one load that follows it.
  const int loads = ads->loadRequestCount();
  RunFor(2.9);
  EXPECT_TRUE(GameData::isShowingAd) << "held for 3 s after the close";
  EXPECT_EQ(ads->loadRequestCount(), loads);
  RunFor(0.15);
  EXPECT_FALSE(GameData::isShowingAd);
  EXPECT_EQ(ads->loadRequestCount(), loads + 1);
  // One second is enough here: the 3 s wait is over and only the loading time remains.
  WaitForVideo(1);
  EXPECT_EQ(rewards, 1);
}

// Shows two videos with different callbacks, the first closed by hand and the second played out.
// Neither callback may run for the other's video or run twice.
TEST_F(ApplovinManagerTest, TwoVideosInARowEachRewardTheirOwnCallerOnce) {
  StartAndInitialise();
  WaitForVideo();
  int first = 0, second = 0;
  am->ShowRewarded([&] { ++first; });
  RunFor(0.5);
  CloseBtn()->Click();
  Step(1);
  ASSERT_EQ(first, 1);
  // The default limit of 5 s has to cover the 3 s wait after the close plus the load.
  WaitForVideo();
  am->ShowRewarded([&] { ++second; });
  // This one plays to its end: the card closes by itself.
  RunFor(4.9);
  EXPECT_EQ(second, 0);
  RunFor(0.2);
  EXPECT_EQ(ads->card(), nullptr);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  RunFor(10);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(ApplovinManagerTest,
       WithoutNetworkTheLoadIsRetriedEveryThreeSecondsAndAskingChangesNothing) {
  ads->SetNetworkReachable(false);
  StartAndInitialise();
  int previous = 0, asked = 0;
  // A callback is planted in the field that ShowRewarded fills, to find out whether a refused
  // request overwrites it.
  am->rewardedCompleteAct = [&] { ++previous; };
  std::vector<double> requestTimes;
  int seen = 0;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    Step(1);
    // The counter goes up by one request at a time, so noting the time of each change gives the
    // moments of the requests.
    if (ads->loadRequestCount() != seen) {
      seen = ads->loadRequestCount();
      requestTimes.push_back(Now());
    }
    if (frame == 15 * 60) {
      // Asks in the middle of the retries, 15 s in. This must neither open a card nor disturb the
      // 3 s rhythm checked below.
      am->ShowRewarded([&] { ++asked; });
      EXPECT_EQ(ads->card(), nullptr);
      EXPECT_FALSE(GameData::isShowingAd);
    }
  }
  // In 30 s, with the first request about 3 s after initialisation and one every 3 s after that,
  // at least nine must fit.
  ASSERT_GE(requestTimes.size(), 9u);
  for (size_t i = 1; i < requestTimes.size(); ++i)
    EXPECT_NEAR(requestTimes[i] - requestTimes[i - 1], 3.0, 0.05) << "request " << i;
  EXPECT_FALSE(am->IsRewardedReady());
  EXPECT_EQ(asked, 0);
  // Calling an empty std::function throws, so the field is checked before it is called.
  ASSERT_TRUE(am->rewardedCompleteAct);
  am->rewardedCompleteAct();
  EXPECT_EQ(previous, 1) << "the stored reward is the one from before";
  EXPECT_EQ(asked, 0);

  ads->SetNetworkReachable(true);
  // In the worst case the next retry is 3 s away and the load takes 0.5 s; 3.6 s leaves a little
  // room.
  WaitForVideo(3.6);
}

TEST_F(ApplovinManagerTest, AFailedDisplayGivesNoRewardAndReloads) {
  // In this mode loading works as usual and the failure comes when the video should be displayed,
  // so the test still waits for a video.
  ads->SetMode(engine::LocalAdService::Mode::FailShow);
  StartAndInitialise();
  WaitForVideo();
  int failedAct = 0, laterAct = 0;
  am->ShowRewarded([&] { ++failedAct; });
  Step(1);
  EXPECT_EQ(ads->card(), nullptr);
  EXPECT_FALSE(GameData::isShowingAd) << "nothing is on screen";
  // A failed display leads to the same 3 s wait and a new load as a close does; without it no
  // further video would ever be ready.
  const int loads = ads->loadRequestCount();
  RunFor(2.9);
  EXPECT_EQ(ads->loadRequestCount(), loads);
  RunFor(0.15);
  EXPECT_EQ(ads->loadRequestCount(), loads + 1);

  ads->SetMode(engine::LocalAdService::Mode::Ready);
  WaitForVideo();
  am->ShowRewarded([&] { ++laterAct; });
  RunFor(5.1);
  EXPECT_EQ(laterAct, 1);
  // The callback of the failed show must have been replaced, so the next successful video rewards
  // just its own caller.
  EXPECT_EQ(failedAct, 0);
  EXPECT_TRUE(RevenueReports().size() == 1) << "only the shown video paid";
}

TEST_F(ApplovinManagerTest, RevenueReachesTrackAdRevenueAndTheAttributionRecord) {
  auto attribution = std::make_shared<RecordingAttribution>();
  // The recorder must be in place before a video is shown, since the revenue is handed over at
  // that moment.
  app->SetAttribution(attribution);
  ads->revenuePerVideo = 0.0125;
  StartAndInitialise();
  WaitForVideo();
  am->ShowRewarded([] {});
  // One frame after showing, with the card still open, the revenue has already been reported; it
  // doesn't wait for the close.
  Step(1);
  ASSERT_EQ(RevenueReports(), std::vector<double>{0.0125});
  ASSERT_EQ(attribution->adRevenueRecords.size(), 1u);
  const engine::AdRevenueRecord& r = attribution->adRevenueRecords[0];
  EXPECT_EQ(r.source, engine::kAdRevenueSourceLocalMediation);
  EXPECT_DOUBLE_EQ(r.revenue, 0.0125);
  EXPECT_EQ(r.currency, "USD");
  EXPECT_EQ(r.network, ads->networkName);
  // The unit is the one SetUp gave the manager.
  EXPECT_EQ(r.unit, "0123456789abcdef");
  EXPECT_EQ(r.placement, "default");

  CloseBtn()->Click();
  WaitForVideo();
  am->ShowRewarded([] {});
  Step(1);
  // The second video adds one event and one record, so revenue is reported once per video shown.
  EXPECT_EQ(RevenueReports().size(), 2u);
  EXPECT_EQ(attribution->adRevenueRecords.size(), 2u);
}

// Destroys the manager while its video is on screen. The card belongs to the ad service and can
// still be closed, so the close notice arrives with no manager to receive it.
TEST_F(ApplovinManagerTest, NoticesAfterTheManagerIsGoneAreDropped) {
  StartAndInitialise();
  WaitForVideo();
  int rewards = 0;
  am->ShowRewarded([&] { ++rewards; });
  app->scene().Destroy(&am->gameObject());
  // Lets a frame pass so that the destruction is complete before the close button is pressed.
  Step(1);
  CloseBtn()->Click();
  RunFor(4);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(ads->loadRequestCount(), 1) << "nobody asks for another video";
}

// ApplySettings works on text alone, so the manager is used here without a scene. The two settings
// are taken independently: a missing or wrongly typed one keeps its old value while the other is
// still read.
TEST(ApplovinManagerSettings, TakesTheAdUnitAndSdkKeyFromTheSettingsText) {
  struct Case {
    const char* json;
    const char* unit;
    const char* key;
  };
  // In the third case the unit is the number 7 and not a string, so "old-unit" stays but "k-3" is
  // taken. Text that breaks off, or whose top level is an array, changes neither field.
  const Case cases[] = {
      {R"({"rewardedAdUnit":"00112233aabbccdd","adSdkKey":"k-1"})", "00112233aabbccdd", "k-1"},
      {R"({"adSdkKey":"k-2"})", "old-unit", "k-2"},
      {R"({"rewardedAdUnit":7,"adSdkKey":"k-3"})", "old-unit", "k-3"},
      {R"({"rewardedAdUnit":"0011)", "old-unit", "old-key"},
      {R"(["rewardedAdUnit"])", "old-unit", "old-key"},
      {"", "old-unit", "old-key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    ApplovinManager am;
    am.rwAdUnit = "old-unit";
    am.sdkKey = "old-key";
    am.ApplySettings(c.json);
    EXPECT_EQ(am.rwAdUnit, c.unit);
    EXPECT_EQ(am.sdkKey, c.key);
  }
}

TEST(ApplovinManagerSettings, TheShippedSettingsHoldAWellFormedUnitAndKey) {
  // The path starts from the test folder given at build time, so the working directory doesn't
  // matter.
  std::ifstream in(std::string(STACKMATCH_TEST_DIR) + "/../resources/settings.json");
  ASSERT_TRUE(in) << "resources/settings.json";
  std::stringstream text;
  text << in.rdbuf();
  ApplovinManager am;
  am.ApplySettings(text.str());
  // regex_match has to match the whole text: exactly 16 lower-case hex digits for the unit, and
  // exactly 86 letters, digits or hyphens for the key.
  EXPECT_TRUE(std::regex_match(am.rwAdUnit, std::regex("[0-9a-f]{16}"))) << am.rwAdUnit;
  EXPECT_TRUE(std::regex_match(am.sdkKey, std::regex("[A-Za-z0-9-]{86}"))) << am.sdkKey;
}

}  // namespace
