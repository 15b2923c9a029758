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

}  // namespace
