// The pause panel's sound and music switches, the rating panel's rate button,
// the share panel's share button with the share sheet's three answers, and
// the store's review flow, pressed by pointer through the real scene.
#include <memory>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/Localization.h"
#include "engine/services/ShareSheet.h"
#include "engine/services/StoreReview.h"
#include "game/PausePanel.h"
#include "game/RatePanel.h"
#include "game/RequestReviewModule.h"
#include "game/SharePanel.h"

namespace gametest {
namespace {

using PanelType = game::GamePlay::PanelType;

// A store that grants every request (or fails it with errorCode) and
// notes each step of the flow.
class ScriptedStoreReview : public engine::StoreReviewService {
 public:
  // The answer is held back in pending, so the caller gets control back before any result exists.
  // errorCode is read when the held call runs, not when the request is made, so it may be set at
  // any time before Answer.
  void RequestReviewFlow(std::function<void(const engine::ReviewFlowRequest&)> done) override {
    steps.emplace_back("request");
    pending.push_back([this, done = std::move(done)] { done({errorCode, "flow-1"}); });
  }
  void LaunchReviewFlow(const engine::ReviewFlowRequest& request,
                        std::function<void()> done) override {
    // Noting the flow's name shows whether the value handed out by the request, "flow-1", is the
    // one that comes back here.
    steps.push_back("launch " + request.flow);
    pending.push_back([this, done = std::move(done)] {
      steps.emplace_back("end");
      done();
    });
  }
  // Answers what is waiting, as the store would in a later frame.
  void Answer() {
    // The queue is moved out before it runs because a callback may ask for the launch, which
    // pushes onto pending. Looping over pending itself would break when it grows. Whatever is
    // added meanwhile waits for the next Answer.
    auto now = std::move(pending);
    pending.clear();
    for (auto& f : now) f();
  }

  // 0 stands for a granted request; the error case of the review test uses 7.
  int errorCode = 0;
  std::vector<std::string> steps;
  std::vector<std::function<void()>> pending;
};

// Adds ways to reach the pause and share panels and the recording services. The pointers and
// references these helpers return belong to the current world, so they must be fetched again after
// FreshWorld.
class PauseRateShareTest : public PlayFixture {
 protected:
  // The tables are set on the class and not on an application, so they are emptied here to keep
  // one test's names out of the next. FreshWorld calls this too, so tables set before it are lost.
  void TearDown() override {
    engine::Localization::SetTables({}, {});
    PlayFixture::TearDown();
  }
  game::PausePanel* Pause() const { return gp->pausePanel->GetComponent<game::PausePanel>(); }
  // The mark is a sibling of the switch image, so the search starts at their common parent.
  engine::GameObject* OffMark(engine::Image* switchImg) const {
    return switchImg->gameObject().parent()->Find("offLine");
  }
  game::SharePanel* Share() const { return gp->sharePanel->GetComponent<game::SharePanel>(); }
  engine::RecordingShareSheet& Sheet() {
    // A cast to a reference throws if another kind of sheet is installed, so a wrong setup cannot
    // pass unnoticed.
    return dynamic_cast<engine::RecordingShareSheet&>(app->shareSheet());
  }
  std::vector<std::string>& Opened() {
    return dynamic_cast<engine::RecordingAddressOpener&>(app->addressOpener()).opened;
  }
  // Pauses a level in play with the pause button and waits for the panel.
  void PauseByPointer() {
    // The state is set by hand because the fixture shows the play screen without dealing a level.
    Play();
    ClickButton("PauseBtnClick");
    RunFor(0.6);
    // A failed ASSERT leaves only this helper; the calling test goes on, so callers check what
    // they rely on themselves.
    ASSERT_EQ(Panel(), PanelType::pause);
  }
  // Brings the share panel in and waits until it rests.
  void ShowShare() {
    gp->ShowSharePanel();
    RunFor(0.6);
    ASSERT_TRUE(gp->sharePanel->activeSelf());
  }
};

TEST_F(PauseRateShareTest, PauseSwitchMarksFollowTheRecordEachTimeThePanelShows) {
  struct Case {
    bool isSoundOn, isMusicOn;
  };
  // All four cases run in one world, so the same panel is shown four times. Marks set only the
  // first time would already fail at the second case, where the sound goes from on to off.
  for (const Case c :
       {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.isSoundOn) + std::to_string(c.isMusicOn));
    // The record is changed directly, not through the switches, so the panel has to read it when
    // it is shown.
    gd->gameSaveData->isSoundOn = c.isSoundOn;
    gd->gameSaveData->isMusicOn = c.isMusicOn;
    PauseByPointer();
    EXPECT_EQ(OffMark(Pause()->soundBtnImg)->activeSelf(), !c.isSoundOn);
    EXPECT_EQ(OffMark(Pause()->musicBtnImg)->activeSelf(), !c.isMusicOn);
    ClickButton("ResumeGame");
    RunFor(1.0);
    // The next round presses the pause button again, so the panel must be gone first.
    ASSERT_FALSE(Panel().has_value());
  }
}

TEST_F(PauseRateShareTest, SoundSwitchSilencesAtOnceAndTheTapThatTurnsItOnClicks) {
  PauseByPointer();
  engine::GameObject* off = OffMark(Pause()->soundBtnImg);
  // Counted after the pause button was pressed, so the sound of that click is already in the
  // baseline.
  const int clicks = SoundCount("button");
  ClickButton("SoundBtnClick");
  EXPECT_FALSE(gd->gameSaveData->isSoundOn);
  EXPECT_TRUE(off->activeSelf());
  EXPECT_EQ(SoundCount("button"), clicks) << "the tap that turns the sound off is silent";
  // Later clicks and effects are silent too.
  ClickButton("ResumeGame");
  RunFor(1.0);
  EXPECT_EQ(SoundCount("button"), clicks);
  EXPECT_EQ(SoundCount("show"), 1) << "only the panel coming down was heard";
  PauseByPointer();
  EXPECT_TRUE(off->activeSelf());
  ClickButton("SoundBtnClick");
  EXPECT_TRUE(gd->gameSaveData->isSoundOn);
  EXPECT_FALSE(off->activeSelf());
  // The count rises by exactly one over the whole second pause, so the press on the pause button
  // while the sound was off added nothing.
  EXPECT_EQ(SoundCount("button"), clicks + 1) << "the tap that turns the sound on clicks";
}

TEST_F(PauseRateShareTest, MusicSwitchStopsAndStartsTheMusicWhilePaused) {
  PauseByPointer();
  engine::GameObject* off = OffMark(Pause()->musicBtnImg);
  ASSERT_TRUE(Audio().musicPaused) << "the panel came down with the music paused";
  ClickButton("MusicBtnClick");
  EXPECT_FALSE(gd->gameSaveData->isMusicOn);
  EXPECT_TRUE(off->activeSelf());
  EXPECT_TRUE(Audio().musicPaused);
  ClickButton("MusicBtnClick");
  EXPECT_TRUE(gd->gameSaveData->isMusicOn);
  EXPECT_FALSE(off->activeSelf());
  EXPECT_EQ(Audio().music, "bg");
  EXPECT_FALSE(Audio().musicPaused) << "music on inside the paused panel starts it";
  EXPECT_EQ(gd->gameState, game::GameState::pause);
  // Off again, then resume: the music stays off.
  ClickButton("MusicBtnClick");
  // Resuming must heed the record: the state returns to Playing while the music stays paused.
  ClickButton("ResumeGame");
  RunFor(1.0);
  EXPECT_EQ(gd->gameState, game::GameState::Playing);
  EXPECT_TRUE(Audio().musicPaused);
}

TEST_F(PauseRateShareTest, RateButtonSetsTheFlagSlidesAwayAndOpensTheStoreALittleLater) {
  struct Case {
    const char* handler;
    bool isRate;
  };
  for (const Case c : {Case{"RateBtnClick", true}, Case{"RatePanelLaterBtnClick", false}}) {
    SCOPED_TRACE(c.handler);
    FreshWorld();
    auto* rate = gp->ratePanel->GetComponent<game::RatePanel>();
    ASSERT_NE(rate, nullptr);
    // Checked first, because an address that cannot be opened would make the later comparison
    // meaningless.
    ASSERT_TRUE(engine::AddressOpener::IsOpenable(rate->storeURL)) << rate->storeURL;
    gp->ShowRatePanel();
    RunFor(0.6);
    const int shows = SoundCount("show");
    ClickButton(c.handler);
    EXPECT_EQ(gd->gameSaveData->isClickRatePanel, c.isRate);
    // The two waits lie on either side of the 0.1 s delay: 0.07 s is before it, 0.07 + 0.05 = 0.12
    // s is after it.
    RunFor(0.07);
    EXPECT_TRUE(Opened().empty()) << "not before 0.1 s";
    EXPECT_EQ(SoundCount("show"), shows + 1);
    RunFor(0.05);
    EXPECT_EQ(Opened(),
              c.isRate ? std::vector<std::string>{rate->storeURL} : std::vector<std::string>{});
    RunFor(0.4);
    EXPECT_FALSE(gp->ratePanel->activeSelf());
    EXPECT_NEAR(gp->ratePanel->localPosition.y, gp->edgePointsArr[2]->localPosition.y, 1e-3);
    EXPECT_FALSE(Panel().has_value()) << "the rating panel is no current panel";
  }
}

TEST_F(PauseRateShareTest, ShareTextStartsWithTheTranslatedNameAndAnEmptyLine) {
  // The same key has a different value in each table, so finding "Kachelturm" proves that the "de"
  // table was used and not the second one.
  engine::Localization::SetTables({{"App_Name", "Kachelturm"}}, {{"App_Name", "Stackmatch"}}, "de");
  game::SharePanel* share = Share();
  share->playStoreURL = "https://play.example.com/s";
  share->appStoreURL = "https://apps.example.com/s";
  ShowShare();
  ClickButton("ShareContentShareBtnClick");
  ASSERT_EQ(Sheet().shared.size(), 1u);
  const engine::ShareContent& sent = Sheet().shared[0];
  EXPECT_EQ(sent.title, "Kachelturm");
  EXPECT_EQ(sent.subject, "Kachelturm");
  // The first line break is at position 10, so this cuts out exactly the ten letters of the name.
  EXPECT_EQ(sent.text.substr(0, sent.text.find('\n')), "Kachelturm");
  EXPECT_EQ(sent.text,
            "Kachelturm\n\nPlay Store: https://play.example.com/s\n\n"
            "App Store: https://apps.example.com/s");
}

TEST_F(PauseRateShareTest, EachAnswerOfTheShareSheetIsReportedUnderItsOwnName) {
  const std::pair<engine::ShareResult, const char*> cases[] = {
      {engine::ShareResult::Unknown, "sharedResultUnknown"},
      {engine::ShareResult::Shared, "sharedResultShared"},
      {engine::ShareResult::NotShared, "sharedResultNotShared"}};
  for (const auto& [result, name] : cases) {
    SCOPED_TRACE(name);
    FreshWorld();
    // Set after FreshWorld, since the new application has a sheet of its own.
    Sheet().result = result;
    ShowShare();
    const int shows = SoundCount("show");
    ClickButton("ShareContentShareBtnClick");
    RunFor(0.6);
    // Events builds a new vector on each call, so one copy is kept; the iterators below can only
    // be compared within the same vector.
    const std::vector<std::string> ev = Events();
    const auto click = std::find(ev.begin(), ev.end(), "shareClick");
    const auto answer = std::find(ev.begin(), ev.end(), name);
    ASSERT_NE(click, ev.end());
    ASSERT_NE(answer, ev.end());
    EXPECT_LT(click, answer) << "the answer comes after the click is reported";
    EXPECT_EQ(EventCount(name), 1);
    for (const auto& [other, otherName] : cases) {
      if (other != result) {
        EXPECT_EQ(EventCount(otherName), 0) << otherName;
      }
    }
    EXPECT_FALSE(gp->sharePanel->activeSelf()) << "the panel closed";
    EXPECT_EQ(SoundCount("show"), shows + 1);
  }
}

TEST_F(PauseRateShareTest, ReviewFlowLaunchesOnlyAfterARequestWithoutError) {
  struct Case {
    int errorCode;
    std::vector<std::string> steps;
  };
  // With 0, the first Answer grants the request and queues the launch, and the second one ends it.
  // With 7, the first Answer reports the error and the second finds nothing waiting, so "request"
  // stays the only step.
  const Case cases[] = {{0, {"request", "launch flow-1", "end"}}, {7, {"request"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errorCode);
    FreshWorld();
    auto store = std::make_shared<ScriptedStoreReview>();
    store->errorCode = c.errorCode;
    // The store must be in place before the review is requested. The test keeps its own shared
    // pointer to read the steps afterwards.
    app->SetStoreReview(store);
    gd->requestReviewModule->RequestReview();
    EXPECT_EQ(store->steps, std::vector<std::string>{"request"}) << "returns at once";
    store->Answer();
    store->Answer();
    EXPECT_EQ(store->steps, c.steps);
    EXPECT_TRUE(store->pending.empty());
  }
}

}  // namespace
}  // namespace gametest
