// The windowed frame loop's clock, on a hand-driven time source: laps are the
// time between them, capped, and a frame is waited out only for what remains.
#include <gtest/gtest.h>

#include <vector>

#include "engine/FrameClock.h"

using namespace engine;

namespace {

struct FakeTime {
  double now = 100;
  std::vector<double> sleeps;
  FrameClock Clock() {
    return FrameClock([this] { return now; },
                      [this](double s) {
                        sleeps.push_back(s);
                        now += s;
                      });
  }
};

TEST(FrameClock, LapsMeasureTheTimeBetweenThemUpToTheCap) {
  FakeTime t;
  FrameClock clock = t.Clock();
  const struct {
    double advance, cap, expected;
  } laps[] = {
      {0.016, 0.1, 0.016},  // an ordinary frame
      {0.0, 0.1, 0.0},      // no time passed
      {2.5, 0.1, 0.1},      // a stall counts as one slow frame
      {0.05, 0.1, 0.05},    // and the next lap starts after the stall
      {0.3, 0.25, 0.25},
  };
  for (const auto& l : laps) {
    t.now += l.advance;
    EXPECT_FLOAT_EQ(clock.Lap(l.cap), static_cast<float>(l.expected)) << l.advance;
  }
  EXPECT_TRUE(t.sleeps.empty());
}

TEST(FrameClock, WaitsOutOnlyWhatRemainsOfTheFrame) {
  const struct {
    double work, frame;
    bool sleeps;
    double sleep;
  } cases[] = {
      {0.004, 1.0 / 60, true, 1.0 / 60 - 0.004},
      {0.0, 0.1, true, 0.1},
      {0.02, 1.0 / 60, false, 0},  // the frame took longer already
      {0.125, 0.125, false, 0},    // exactly a frame
  };
  for (const auto& c : cases) {
    FakeTime t;
    FrameClock clock = t.Clock();
    clock.Lap(0.1);
    t.now += c.work;
    clock.WaitOutFrame(c.frame);
    ASSERT_EQ(t.sleeps.size(), c.sleeps ? 1u : 0u) << c.work;
    if (c.sleeps) {
      EXPECT_NEAR(t.sleeps[0], c.sleep, 1e-9) << c.work;
    }
  }
}

TEST(FrameClock, PacedFramesKeepToTheirGridAndLastOneFrameEach) {
  FakeTime t;
  FrameClock clock = t.Clock();
  const double frame = 1.0 / 60;
  const struct {
    double work;    // time the frame's own work took
    double length;  // the lap that follows
  } frames[] = {
      {0.004, frame},  // on time: exactly a frame
      {0.011, frame},  // more work, still on time
      {0.020, frame},  // a little late: it stays on the grid...
      {0.002, frame},  // ...and the next one catches up
      {0.060, 0.060},  // far too late: what it took, and a new grid from then on
      {0.003, frame},
  };
  clock.Lap(0.1);
  for (const auto& f : frames) {
    t.now += f.work;
    clock.WaitOutFrame(frame);
    EXPECT_NEAR(clock.Lap(0.1), f.length, 1e-6) << f.work;
  }
  // A rest (waiting for input) starts pacing anew and lasts what it took.
  t.now += 2.5;
  clock.Restart();
  EXPECT_NEAR(clock.Lap(3.0), 2.5, 1e-6);
}

TEST(PresentProbe, TellsPresentsThatWaitForTheDisplayFromOnesThatDoNot) {
  const double refresh = 1.0 / 60;
  const struct {
    const char* what;
    double first, rest;
    bool waits;
  } cases[] = {
      {"a software present", 0.030, 0.0004, false},
      {"a slow start, then quick", 0.200, 0.002, false},
      {"vsync", 0.001, 0.0158, true},
      {"vsync on a busy machine", 0.001, 0.009, true},
  };
  for (const auto& c : cases) {
    PresentProbe p;
    p.Add(c.first, refresh);
    for (int i = 1; i < PresentProbe::kSamples - 1; ++i) p.Add(c.rest, refresh);
    EXPECT_FALSE(p.decided()) << c.what;
    EXPECT_FALSE(p.waits()) << c.what << ": not before it is decided";
    p.Add(c.rest, refresh);
    EXPECT_TRUE(p.decided()) << c.what;
    EXPECT_EQ(p.waits(), c.waits) << c.what;
  }
}

}  // namespace
