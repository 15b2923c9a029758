// The routine scheduler on its own: waits in game and real time, condition
// waits, stopping, owners that go away, failing actions, and routines started
// by a routine.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"

namespace {

// Steps an Application through frames of a fixed length and checks when, how often and in what
// order the scheduler's callbacks run. A routine is registered with Wait or WaitUntil under an
// owner and makes progress only inside app.Step. It drops out of Count once it has run, thrown or
// lost its owner. The fixture shares one application and one owner within a test, while the table
// test builds its own for each case.
constexpr float kDt = 1.f / 60.f;

// app must stay declared before scheduler: members are initialised in order, and the reference is
// taken from app.
struct SchedulerTest : ::testing::Test {
  engine::Application app;
  engine::Scheduler& scheduler = app.scheduler();
  std::shared_ptr<int> owner = std::make_shared<int>(0);

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step(kDt);
  }
};

TEST(Scheduler, AWaitRunsOnceInTheFrameItsTimeHasPassed) {
  struct Case {
    const char* what;
    bool realTime;
    bool paused;
  };
  const Case cases[] = {
      {"game time", false, false},
      {"real time", true, false},
      {"real time while paused", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Application app;
    auto owner = std::make_shared<int>(0);
    int runs = 0;
    app.SetApplicationPaused(c.paused);
    app.scheduler().Wait(owner, 0.5f, c.realTime, [&] { ++runs; });
    // 29 frames make about 0.483 s, just short of the wait; the 30th brings 0.5 s.
    for (int i = 0; i < 29; ++i) app.Step(kDt);
    EXPECT_EQ(runs, 0);
    app.Step(kDt);
    EXPECT_EQ(runs, 1);
    for (int i = 0; i < 60; ++i) app.Step(kDt);
    EXPECT_EQ(runs, 1) << "a wait runs once";
  }
}

TEST_F(SchedulerTest, AGameTimeWaitDoesNotRunWhileTheApplicationIsPaused) {
  int runs = 0;
  scheduler.Wait(owner, 0.5f, false, [&] { ++runs; });
  app.SetApplicationPaused(true);
  // Two seconds of frames are four times the wait, yet the routine stays counted and unrun.
  Frames(120);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(scheduler.Count(), 1u);
  app.SetApplicationPaused(false);
  Frames(30);
  EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, AConditionWaitTestsOncePerFrameAndRunsInTheFirstFrameItHolds) {
  int tests = 0, runs = 0;
  bool flag = false;
  scheduler.WaitUntil(
      owner,
      [&] {
        ++tests;
        return flag;
      },
      [&] { ++runs; });
  Frames(5);
  EXPECT_EQ(tests, 5);
  EXPECT_EQ(runs, 0);
  flag = true;
  Frames(3);
  // Five tests fail, then the first of the three frames makes the sixth, which holds and ends the
  // routine.
  EXPECT_EQ(tests, 6) << "no test after it held";
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(SchedulerTest, AStoppedRoutineNeverRunsAndIsNoLongerRunning) {
  bool ran = false;
  const engine::RoutineHandle h = scheduler.Wait(owner, 0.1f, false, [&] { ran = true; });
  ASSERT_TRUE(h);
  EXPECT_TRUE(scheduler.IsRunning(h));
  scheduler.Stop(h);
  EXPECT_FALSE(scheduler.IsRunning(h));
  // Half a second is well past the 0.1 s wait, so a routine still alive would have run.
  Frames(30);
  EXPECT_FALSE(ran);
  scheduler.Stop(engine::RoutineHandle{});  // an empty handle stops nothing
}

TEST_F(SchedulerTest, ARoutineEndsQuietlyWhenItsOwnerIsGone) {
  bool waited = false, tested = false;
  scheduler.Wait(owner, 0.f, false, [&] { waited = true; });
  scheduler.WaitUntil(
      owner,
      [&] {
        tested = true;
        return true;
      },
      [] {});
  // The test's only strong reference goes before any frame runs. Both routines would be due in the
  // first frame, so only the lost owner can hold them back.
  owner.reset();
  Frames(2);
  EXPECT_FALSE(waited);
  EXPECT_FALSE(tested);
  EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(SchedulerTest, AFailingActionOrConditionIsReportedAndTheOthersGoOn) {
  std::vector<std::string> errors;
  scheduler.onError = [&](const char* what) { errors.emplace_back(what); };
  bool after = false;
  scheduler.Wait(owner, 0.f, false, [] { throw std::runtime_error("act failed"); });
  scheduler.WaitUntil(
      owner, []() -> bool { throw std::runtime_error("test failed"); }, [] {});
  scheduler.Wait(owner, 0.f, false, [&] { after = true; });
  Frames(2);
  // The errors arrive in the order the routines were started, each with its exception's own text.
  EXPECT_EQ(errors, (std::vector<std::string>{"act failed", "test failed"}));
  EXPECT_TRUE(after);
  EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(SchedulerTest, ARoutineStartedByARoutineIsFirstLookedAtInTheNextFrame) {
  int frame = 0, innerFrame = -1;
  scheduler.Wait(owner, 0.f, false,
                 [&] { scheduler.Wait(owner, 0.f, false, [&] { innerFrame = frame; }); });
  // The loop counter is also what the inner action records. The outer routine runs in frame 1 and
  // adds the inner one, which runs in frame 2; taken up in the same pass, it would record 1.
  for (frame = 1; frame <= 3; ++frame) app.Step(kDt);
  EXPECT_EQ(innerFrame, 2);
}

}  // namespace
