// Our local ad-mediation service: initialisation, loads by mode and network,
// the full-screen video card with its countdown, closing, and the notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/SpriteRenderer.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace {

using engine::AdErrorCode;
using engine::LocalAdService;

// These tests drive one ad service through the application's simulated time and check what it
// reports. The fixture's callbacks turn each notice into a short string in a shared list, so a
// test can compare a whole sequence at once. The service has to be initialised, then loaded, then
// shown, and time must be advanced between the steps, because the answers come in a later frame
// and not inside the call. The two set-up helpers empty the list when they succeed, so what
// follows them sees only its own notices.
const std::string kUnit = "0123456789abcdef";

// Without a default label a compiler can warn when a new code has no case here. The return after
// the switch serves a value outside the enum.
std::string CodeName(AdErrorCode c) {
  switch (c) {
    case AdErrorCode::NoFill:
      return "NoFill";
    case AdErrorCode::NoNetwork:
      return "NoNetwork";
    case AdErrorCode::NotInitialised:
      return "NotInitialised";
    case AdErrorCode::LoadFailed:
      return "LoadFailed";
    case AdErrorCode::NotReady:
      return "NotReady";
    case AdErrorCode::DisplayFailed:
      return "DisplayFailed";
  }
  return "?";
}

// gtest builds a new fixture for each test, so the application, its service and both lists start
// fresh every time.
class LocalAdServiceTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps gtest from running the test body, so the tests may use ads without
  // checking it.
  void SetUp() override {
    ads = LocalAdService::Of(app);
    ASSERT_NE(ads, nullptr) << "the application starts with our local service";
    ads->onSdkInitialized = [this] { notices.push_back("init"); };
    ads->onRewardedAdLoaded = [this](const std::string& u, const engine::AdInfo&) {
      notices.push_back("loaded " + u);
    };
    // Only the code is kept, so the expected strings do not depend on the wording of the error.
    ads->onRewardedAdLoadFailed = [this](const std::string&, const engine::AdError& e) {
      notices.push_back("loadFailed " + CodeName(e.code));
    };
    ads->onRewardedAdFailedToDisplay = [this](const std::string&, const engine::AdError& e,
                                              const engine::AdInfo&) {
      notices.push_back("displayFailed " + CodeName(e.code));
    };
    ads->onRewardedAdHidden = [this](const std::string&, const engine::AdInfo&) {
      notices.push_back("hidden");
    };
    // The string records where the payment falls among the other notices, and the copied info lets
    // a test look at its fields.
    ads->onRewardedAdRevenuePaid = [this](const std::string&, const engine::AdInfo& info) {
      notices.push_back("revenue");
      paid.push_back(info);
    };
  }

  void Seconds(double s) { app.RunFor(s); }
  // One frame is enough for a notice that is due at once, so Frames(1) is the usual wait after a
  // show or a refusal.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step(1.f / 60.f);
  }
  // The wait of 0.25 s is the time by which the first test expects the service to be ready. A
  // failed ASSERT leaves only this helper: the clear is then skipped and the test itself goes on.
  void Initialise() {
    ads->SetSdkKey("test-sdk-key");
    ads->InitializeSdk();
    Seconds(0.25);
    ASSERT_TRUE(ads->IsInitialized());
    notices.clear();
  }
  // A load is still silent after about 0.42 s in the load test, and 0.55 s is enough for it to
  // end. The clear also drops other notices of that time, such as the revenue of a video already
  // on screen.
  void LoadVideo() {
    ads->LoadRewardedAd(kUnit);
    Seconds(0.55);
    ASSERT_TRUE(ads->IsRewardedAdReady(kUnit));
    notices.clear();
  }
  // The search goes through the whole scene and not the card, so it can still be asked once the
  // card is gone, and null then means no such button is left.
  engine::Button* CloseBtn() {
    return engine::FindButtonByHandler(app.scene(), LocalAdService::kCloseHandler);
  }
  // A missing card or child gives a readable mismatch instead of a crash. A child that is found
  // must carry a Text.
  std::string CardText(const char* child) {
    auto* o = ads->card() ? ads->card()->Find(child) : nullptr;
    return o ? o->GetComponent<engine::Text>()->text : "<none>";
  }
  // Call this only while a card is up, since nothing here checks for null.
  float FillWidth() {
    return ads->card()->Find("ProgressFill")->GetComponent<engine::Image>()->size.x;
  }

  engine::Application app;
  LocalAdService* ads = nullptr;
  std::vector<std::string> notices;
  std::vector<engine::AdInfo> paid;
};

// No key is set here, and initialisation still goes through. The two waits bracket its delay
// between 0.15 s and 0.25 s.
TEST_F(LocalAdServiceTest, InitialisesAShortMomentAfterItIsAsked) {
  ads->InitializeSdk();
  Seconds(0.15);
  EXPECT_FALSE(ads->IsInitialized());
  EXPECT_TRUE(notices.empty());
  Seconds(0.1);
  EXPECT_TRUE(ads->IsInitialized());
  EXPECT_EQ(notices, std::vector<std::string>{"init"});
}

TEST_F(LocalAdServiceTest, LoadOutcomeFollowsTheModeAndTheNetwork) {
  struct Case {
    const char* mode;
    bool online;
    const char* notice;
    bool ready;
    bool atOnce;  // answered in the next frame instead of after the load time
  };
  // The mode fail-show loads just as ready does, because it fails only at the show. Being offline
  // outranks the mode: none reports NoNetwork there and not NoFill.
  const Case cases[] = {
      {"ready", true, "loaded 0123456789abcdef", true, false},
      {"fail-show", true, "loaded 0123456789abcdef", true, false},
      {"none", true, "loadFailed NoFill", false, false},
      {"fail-load", true, "loadFailed LoadFailed", false, false},
      {"ready", false, "loadFailed NoNetwork", false, true},
      {"none", false, "loadFailed NoNetwork", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.online ? " online" : " offline"));
    // Each row gets an application of its own, so no mode, network state or loaded video carries
    // over from the row before.
    engine::Application local;
    auto* svc = LocalAdService::Of(local);
    std::vector<std::string> seen;
    svc->onRewardedAdLoaded = [&](const std::string& u, const engine::AdInfo&) {
      seen.push_back("loaded " + u);
    };
    svc->onRewardedAdLoadFailed = [&](const std::string&, const engine::AdError& e) {
      seen.push_back("loadFailed " + CodeName(e.code));
    };
    ASSERT_TRUE(svc->SetMode(c.mode));
    svc->SetNetworkReachable(c.online);
    svc->InitializeSdk();
    local.RunFor(0.25);
    svc->LoadRewardedAd(kUnit);
    // This single frame tells the two kinds of answer apart. Offline, the notice must already be
    // there; otherwise the load stays silent until 0.4 s more have run and is answered by about
    // 0.57 s.
    local.Step(1.f / 60.f);
    if (c.atOnce) {
      EXPECT_EQ(seen, std::vector<std::string>{c.notice});
    } else {
      local.RunFor(0.4);
      EXPECT_TRUE(seen.empty()) << "a load takes a moment";
      EXPECT_FALSE(svc->IsRewardedAdReady(kUnit));
      local.RunFor(0.15);
      EXPECT_EQ(seen, std::vector<std::string>{c.notice});
    }
    EXPECT_EQ(svc->IsRewardedAdReady(kUnit), c.ready);
    // Readiness belongs to the unit that was loaded, not to the service as a whole.
    EXPECT_FALSE(svc->IsRewardedAdReady("another-unit"));
  }
}

TEST_F(LocalAdServiceTest, LoadBeforeInitialisationOrAfterTheNetworkDropsFails) {
  ads->LoadRewardedAd(kUnit);
  Frames(1);
  EXPECT_EQ(notices, std::vector<std::string>{"loadFailed NotInitialised"});
  Initialise();
  bool online = true;
  // The service gets a function and not a value, so it can see the network drop after the load has
  // begun.
  ads->SetReachability([&] { return online; });
  ads->LoadRewardedAd(kUnit);
  Seconds(0.2);
  online = false;  // gone while the load is on its way
  Seconds(0.4);
  EXPECT_EQ(notices, std::vector<std::string>{"loadFailed NoNetwork"});
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));
  online = true;
  ads->LoadRewardedAd(kUnit);  // a failed load leaves room for the next one
  Seconds(0.55);
  EXPECT_TRUE(ads->IsRewardedAdReady(kUnit));
}

TEST_F(LocalAdServiceTest, ShowingCoversTheScreenCountsDownAndClosesByItself) {
  Initialise();
  LoadVideo();
  ads->ShowRewardedAd(kUnit);
  // The card exists as soon as the show call returns, before any frame has run.
  engine::GameObject* card = ads->card();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->name, "AdCard");
  EXPECT_EQ(card->parent(), app.scene().root()) << "a top-level object";
  auto* canvas = card->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->overrideSorting);
  EXPECT_GE(canvas->sortingOrder, 30000);
  auto* backdrop = card->Find("Backdrop")->GetComponent<engine::Image>();
  EXPECT_LT(backdrop->color.r + backdrop->color.g + backdrop->color.b, 0.5f) << "dark";
  EXPECT_EQ(backdrop->color.a, 1.f) << "nothing of the game shows through";
  // It covers the whole screen, from a 9:21 phone to a 21:9 monitor.
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2520}, std::pair{2560, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    app.screen().SetSize(w, h);
    // No frame runs inside this loop, so the layout has to be brought up to date by hand after
    // each change of size.
    engine::UpdateLayout(app.scene(), app.screen(), app.camera());
    const engine::Rect r = engine::WidgetRect(backdrop->gameObject(), backdrop->size);
    // Local y grows upwards and screen y downwards, so the top left corner is at r.y + r.height
    // and must land at or beyond the screen's origin. Half a pixel is left for rounding.
    const engine::Vec2 a = app.camera().WorldToScreen(
        backdrop->gameObject().TransformPoint({r.x, r.y + r.height}), app.screen());
    const engine::Vec2 b = app.camera().WorldToScreen(
        backdrop->gameObject().TransformPoint({r.x + r.width, r.y}), app.screen());
    EXPECT_LE(a.x, 0.5f);
    EXPECT_LE(a.y, 0.5f);
    EXPECT_GE(b.x, w - 0.5f);
    EXPECT_GE(b.y, h - 0.5f);
  }
  app.screen().SetSize(1080, 1920);
  EXPECT_EQ(CardText("Title"), "Rewarded video");
  EXPECT_EQ(CardText("Countdown"), "5");
  EXPECT_FLOAT_EQ(FillWidth(), 0);
  engine::Button* close = CloseBtn();
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(&close->gameObject(), card->Find("CloseBtn"));
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit)) << "a video is shown once";

  // The revenue is reported a frame after the show begins and not when the video ends.
  Frames(1);
  ASSERT_EQ(notices, std::vector<std::string>{"revenue"});
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].adUnitIdentifier, kUnit);
  EXPECT_EQ(paid[0].networkName, ads->networkName);
  EXPECT_EQ(paid[0].placement, "default");
  EXPECT_DOUBLE_EQ(paid[0].revenue, ads->revenuePerVideo);
  EXPECT_GT(paid[0].revenue, 0);

  // The frame already run is taken off, so exactly half of the 5 s has passed. The 2.5 s left are
  // rounded up to 3, and the bar has grown from 0 to 400.
  Seconds(2.5 - 1.0 / 60);
  EXPECT_EQ(CardText("Countdown"), "3");
  EXPECT_NEAR(FillWidth(), 400, 1) << "half way";
  // The ref can be asked later whether the object still lives, which the plain pointer cannot
  // tell.
  auto cardRef = card->ref();
  // This brings the total to 4.9 s: the last 0.1 s still reads as 1, and the next 0.1 s ends the
  // video.
  Seconds(2.4);
  EXPECT_TRUE(ads->isShowing());
  EXPECT_EQ(CardText("Countdown"), "1");
  EXPECT_EQ(notices.size(), 1u);
  Seconds(0.1);
  EXPECT_FALSE(ads->isShowing());
  EXPECT_EQ(notices, (std::vector<std::string>{"revenue", "hidden"}));
  EXPECT_FALSE(cardRef) << "the card is gone";
  EXPECT_EQ(CloseBtn(), nullptr);
  Seconds(3);
  EXPECT_EQ(notices.size(), 2u);
}

TEST_F(LocalAdServiceTest, TheCloseButtonEndsTheVideoEarlyOnce) {
  Initialise();
  LoadVideo();
  ads->ShowRewardedAd(kUnit);
  Seconds(1);
  auto cardRef = ads->card()->ref();
  ASSERT_NE(CloseBtn(), nullptr);
  CloseBtn()->Click();
  EXPECT_EQ(CloseBtn(), nullptr) << "no second press";
  // This second request comes before the frame that delivers the notice, and it must not add
  // another hidden.
  ads->CloseVideo();
  Frames(1);
  EXPECT_EQ(notices, (std::vector<std::string>{"revenue", "hidden"}));
  EXPECT_FALSE(cardRef);
  Seconds(6);
  EXPECT_EQ(notices.size(), 2u) << "the countdown of a closed video does not close it again";
}

TEST_F(LocalAdServiceTest, ThePausedApplicationHoldsTheCountdown) {
  Initialise();
  LoadVideo();
  ads->ShowRewardedAd(kUnit);
  Seconds(1);
  app.SetApplicationPaused(true);
  // Ten seconds would end the 5 s video twice over if paused time counted. Only the second before
  // the pause does, which leaves 4.
  Seconds(10);
  EXPECT_TRUE(ads->isShowing());
  EXPECT_NEAR(ads->remainingSeconds(), 4, 0.05);
  app.SetApplicationPaused(false);
  // Together with the first second this makes 4.9 s, and the 0.2 s below then pass the end.
  Seconds(3.9);
  EXPECT_TRUE(ads->isShowing());
  Seconds(0.2);
  EXPECT_FALSE(ads->isShowing());
}

TEST_F(LocalAdServiceTest, ShowFailuresPutNothingOnScreen) {
  Initialise();
  ads->ShowRewardedAd(kUnit);
  EXPECT_EQ(ads->card(), nullptr);
  Frames(1);
  EXPECT_EQ(notices, std::vector<std::string>{"displayFailed NotReady"});
  notices.clear();

  ASSERT_TRUE(ads->SetMode("fail-show"));
  LoadVideo();
  ads->ShowRewardedAd(kUnit);
  EXPECT_EQ(ads->card(), nullptr);
  Frames(1);
  EXPECT_EQ(notices, std::vector<std::string>{"displayFailed DisplayFailed"});
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit)) << "the failed video is used up";
  EXPECT_TRUE(paid.empty());
  notices.clear();

  // A second video while one is on screen is refused; the first stays.
  ads->SetMode(LocalAdService::Mode::Ready);
  LoadVideo();
  ads->ShowRewardedAd(kUnit);
  LoadVideo();  // the first video has paid meanwhile
  // The mode is ready and a video is loaded, so the card on screen is the only ground for refusal.
  // The code is the same as for a failed show, but this video is not used up. Loading it took 0.55
  // s of the first video's 5 s.
  ads->ShowRewardedAd(kUnit);
  Frames(1);
  EXPECT_EQ(notices, std::vector<std::string>{"displayFailed DisplayFailed"});
  EXPECT_TRUE(ads->isShowing());
  EXPECT_TRUE(ads->IsRewardedAdReady(kUnit)) << "the refused video stays loaded";
}

TEST_F(LocalAdServiceTest, ModesAreReadByTheirNamesOnly) {
  for (auto m : {LocalAdService::Mode::Ready, LocalAdService::Mode::None,
                 LocalAdService::Mode::FailLoad, LocalAdService::Mode::FailShow})
    EXPECT_EQ(LocalAdService::ParseMode(LocalAdService::ModeName(m)), m);
  // A mode other than ready is set first, so a wrong name that fell back to ready would be
  // noticed.
  ASSERT_TRUE(ads->SetMode("fail-load"));
  // Names must match exactly, including case, hyphen and blanks. A refused name leaves the mode as
  // it was.
  for (const char* wrong : {"", "Ready", "fail_show", "offline", "ready "}) {
    EXPECT_FALSE(ads->SetMode(wrong)) << wrong;
    EXPECT_EQ(ads->mode(), LocalAdService::Mode::FailLoad);
  }
}

// The second separator stands only between the last two names.
TEST(LocalAdServiceModes, ListedInOrderForMessages) {
  EXPECT_EQ(LocalAdService::ModeList(", ", " or "), "ready, none, fail-load or fail-show");
  EXPECT_EQ(LocalAdService::ModeList("|", "|"), "ready|none|fail-load|fail-show");
}

}  // namespace
