// The game's deferred actions (Helper::DW and DE) on the root: game and real
// time, cancelling, condition waits, failing actions and a root that is gone.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PlayFixture.h"
#include "game/Helper.h"

namespace {

class DeferredActionTest : public gametest::PlayFixture {
 protected:
  // Takes the place of the PlayFixture set-up: these tests need just the root that runs the
  // routines.
  void SetUp() override { BuildRoot(); }
};

TEST_F(DeferredActionTest, HalfSecondWaitRunsHalfASecondOfGameTimeLater) {
  double ranAt = -1;
  game::Helper::DW(
      0.5f, [&] { ranAt = app->time().time(); }, "probe");
  // A frame is 1/60 s, so 29 frames make 0.483 s and the thirtieth reaches 0.5 s.
  Step(29);
  EXPECT_LT(ranAt, 0) << "ran before 0.5 s had passed";
  Step(1);
  EXPECT_NEAR(ranAt, 0.5, 1e-4);
}

TEST_F(DeferredActionTest, GameTimeStandsStillWhileTheApplicationIsPaused) {
  int gameRuns = 0, realRuns = 0;
  Step(1);
  const double before = app->time().time();
  game::Helper::DW(
      0.5f, [&] { ++gameRuns; }, "game");
  // The last argument makes this wait count real time, which is the one difference between the two
  // actions.
  game::Helper::DW(
      0.5f, [&] { ++realRuns; }, "real", true);
  app->SetApplicationPaused(true);
  RunFor(2);
  EXPECT_EQ(gameRuns, 0);
  EXPECT_EQ(realRuns, 1) << "real-time waits go on during a pause";
  EXPECT_DOUBLE_EQ(app->time().time(), before);
  app->SetApplicationPaused(false);
  // The two paused seconds add nothing to the game-time wait, so it still needs its full half
  // second from here.
  RunFor(0.5);
  EXPECT_EQ(gameRuns, 1);
}

TEST_F(DeferredActionTest, CancelledHandleNeverRuns) {
  bool ran = false;
  auto h = game::Helper::DW(
      0.2f, [&] { ran = true; }, "cancelled");
  ASSERT_TRUE(h);
  // Three frames are 0.05 s, well short of the 0.2 s wait, so the routine is still pending when it
  // is stopped.
  Step(3);
  game::GameData::instance->StopCoroutine(h);
  RunFor(1);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(app->scheduler().IsRunning(h));
}

TEST_F(DeferredActionTest, ConditionRoutineRunsInTheFirstFrameItHoldsAndNeverOtherwise) {
  int tests = 0, never = 0, once = 0;
  bool flag = false;
  game::Helper::DE(
      [&] {
        ++tests;
        return false;
      },
      [&] { ++never; });
  game::Helper::DE([&] { return flag; }, [&] { ++once; });
  Step(10);
  EXPECT_EQ(tests, 10) << "one test per frame";
  flag = true;
  // Two frames more than needed: a count that stays at 1 shows that the routine ends once its
  // action has run.
  Step(3);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(never, 0);
  EXPECT_EQ(app->scheduler().Count(), 1u) << "the never-true routine stays pending";
}

TEST_F(DeferredActionTest, FailingActionSendsOneErrorEventWithItsNameAndReachesTheCrashReporter) {
  bool after = false;
  game::Helper::DW(
      0.1f, [] { throw std::runtime_error("boom"); }, "TileClearWork");
  // Due after the failing action on the same root, so it runs only if the exception did not escape
  // into the scheduler.
  game::Helper::DW(
      0.2f, [&] { after = true; }, "next");
  RunFor(0.5);
  const auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "e_TileClearWork");
  std::vector<std::string> crashes;
  for (const auto& e : app->eventJournal().events())
    if (e.service == engine::kServiceCrash) crashes.push_back(e.params.at("what"));
  EXPECT_EQ(crashes, std::vector<std::string>{"boom"});
  EXPECT_TRUE(after) << "the failure goes no further";
}

TEST_F(DeferredActionTest, UnnamedFailingActionSendsTheBareErrorEvent) {
  // The event is "e_" followed by the action's name, so without a name the prefix stands alone.
  game::Helper::DW(0.f, [] { throw std::runtime_error("x"); });
  Step(2);
  EXPECT_EQ(Events(), std::vector<std::string>{"e_"});
}

// Uses no fixture, so there is no root to run the routine: the returned handle is empty and the
// action is dropped.
TEST(DeferredAction, NoRoutineWithoutARoot) {
  engine::Application app;
  bool ran = false;
  EXPECT_FALSE(game::Helper::DW(
      0.f, [&] { ran = true; }, "x"));
  app.RunFor(0.1);
  EXPECT_FALSE(ran);
}

TEST_F(DeferredActionTest, RoutineEndsQuietlyWhenItsRootIsDestroyed) {
  bool ran = false;
  game::Helper::DW(
      0.3f, [&] { ran = true; }, "x");
  // The root goes while the wait is still pending, and its routine goes with it.
  app->scene().Destroy(&gd->gameObject());
  RunFor(1);
  EXPECT_FALSE(ran);
}

}  // namespace
