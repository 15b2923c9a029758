// The clock and the routine scheduler, through the game's deferred actions.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/Helper.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

TEST(Scheduler, HalfSecondWaitRunsHalfASecondOfGameTimeLater) {
  TestWorld w;
  double ranAt = -1;
  game::Helper::DW(
      0.5f, [&] { ranAt = w.app().time().time(); }, "probe");
  w.Frames(29);
  EXPECT_LT(ranAt, 0) << "ran before 0.5 s had passed";
  w.Frames(1);
  EXPECT_NEAR(ranAt, 0.5, 1e-4);
}

TEST(Scheduler, GameTimeStandsStillWhileTheApplicationIsPaused) {
  TestWorld w;
  int gameRuns = 0, realRuns = 0;
  w.Frames(1);
  const double before = w.app().time().time();
  game::Helper::DW(
      0.5f, [&] { ++gameRuns; }, "game");
  game::Helper::DW(
      0.5f, [&] { ++realRuns; }, "real", true);
  w.app().SetApplicationPaused(true);
  w.Seconds(2);
  EXPECT_EQ(gameRuns, 0);
  EXPECT_EQ(realRuns, 1) << "real-time waits go on during a pause";
  EXPECT_DOUBLE_EQ(w.app().time().time(), before);
  w.app().SetApplicationPaused(false);
  w.Seconds(0.5);
  EXPECT_EQ(gameRuns, 1);
}

TEST(Scheduler, CancelledHandleNeverRuns) {
  TestWorld w;
  bool ran = false;
  auto h = game::Helper::DW(
      0.2f, [&] { ran = true; }, "cancelled");
  ASSERT_TRUE(h);
  w.Frames(3);
  game::GameData::instance->StopCoroutine(h);
  w.Seconds(1);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(w.app().scheduler().IsRunning(h));
}

TEST(Scheduler, ConditionRoutineRunsInTheFirstFrameItHoldsAndNeverOtherwise) {
  TestWorld w;
  int tests = 0, never = 0, once = 0;
  bool flag = false;
  game::Helper::DE(
      [&] {
        ++tests;
        return false;
      },
      [&] { ++never; });
  game::Helper::DE([&] { return flag; }, [&] { ++once; });
  w.Frames(10);
  EXPECT_EQ(tests, 10) << "one test per frame";
  flag = true;
  w.Frames(3);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(never, 0);
  EXPECT_EQ(w.app().scheduler().Count(), 1u) << "the never-true routine stays pending";
}

TEST(Scheduler, FailingActionSendsOneErrorEventWithItsNameAndReachesTheCrashReporter) {
  TestWorld w;
  bool after = false;
  game::Helper::DW(
      0.1f, [] { throw std::runtime_error("boom"); }, "TileClearWork");
  game::Helper::DW(
      0.2f, [&] { after = true; }, "next");
  w.Seconds(0.5);
  const auto events = w.Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "e_TileClearWork");
  std::vector<std::string> crashes;
  for (const auto& e : w.app().eventJournal().events())
    if (e.service == engine::kServiceCrash) crashes.push_back(e.params.at("what"));
  EXPECT_EQ(crashes, std::vector<std::string>{"boom"});
  EXPECT_TRUE(after) << "the failure goes no further";
}

TEST(Scheduler, UnnamedFailingActionSendsTheBareErrorEvent) {
  TestWorld w;
  game::Helper::DW(0.f, [] { throw std::runtime_error("x"); });
  w.Frames(2);
  EXPECT_EQ(w.Events(), std::vector<std::string>{"e_"});
}

TEST(Scheduler, NoRoutineWithoutARoot) {
  engine::Application app;
  bool ran = false;
  EXPECT_FALSE(game::Helper::DW(
      0.f, [&] { ran = true; }, "x"));
  app.RunFor(0.1);
  EXPECT_FALSE(ran);
}

TEST(Scheduler, RoutineEndsQuietlyWhenItsRootIsDestroyed) {
  TestWorld w;
  bool ran = false;
  game::Helper::DW(
      0.3f, [&] { ran = true; }, "x");
  w.app().scene().Destroy(&w.root().gameObject());
  w.Seconds(1);
  EXPECT_FALSE(ran);
}
