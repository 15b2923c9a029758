// When a window may sleep: nothing in flight (tweens that can be seen,
// routines waiting for a condition, input, components kept awake) and the
// next due routine.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// Asks to be kept awake from Update, so the request is renewed on each step while `on` is set and
// lapses on the first step after it is cleared.
struct Awake : ComponentOf<Awake> {
  bool on = true;
  void Update() override {
    if (on) App().KeepAwake();
  }
};

TEST(Rest, TheApplicationRestsOnlyWithNothingInFlight) {
  struct Case {
    const char* what;
    std::function<void(Application&, GameObject&)> setUp;
    // Seconds until the next due routine; 0 means the window may not sleep at all.
    std::optional<double> rest;  // nothing: until the next input
  };
  const Case cases[] = {
      {"nothing at all", nullptr, std::nullopt},
      {"a tween", [](Application&, GameObject& o) { DOLocalMoveX(&o, 3, 1); }, 0.0},
      {"an endless tween on a shown object",
       [](Application&, GameObject& o) { DOScale(&o, 2, 1)->SetLoops(-1, LoopType::Yoyo); }, 0.0},
      {"an endless tween on a hidden object",
       [](Application&, GameObject& o) {
         // Hidden only after the tween has started, so the tween still exists but cannot be seen
         // and no longer holds off rest.
         DOScale(&o, 2, 1)->SetLoops(-1, LoopType::Yoyo);
         o.SetActive(false);
       },
       std::nullopt},
      {"a wait of game time",
       [](Application& app, GameObject&) { app.scheduler().Wait({}, 2.f, false, [] {}); }, 2.0},
      {"two waits, the sooner counts",
       [](Application& app, GameObject&) {
         app.scheduler().Wait({}, 5.f, false, [] {});
         app.scheduler().Wait({}, 0.5f, true, [] {});
       },
       0.5},
      {"a condition wait",
       [](Application& app, GameObject&) {
         app.scheduler().WaitUntil(
             {}, [] { return false; }, [] {});
       },
       0.0},
      {"a held pointer",
       [](Application& app, GameObject&) {
         app.input().PointerDown({5, 5});
       },
       0.0},
      {"a component kept awake", [](Application&, GameObject& o) { o.AddComponent<Awake>(); }, 0.0},
  };
  for (const Case& c : cases) {
    Application app;
    GameObject* o = app.scene().CreateObject("thing");
    if (c.setUp) c.setUp(app, *o);
    // Both steps use up waiting time: a 2 s wait has 2 - 2/60, about 1.967 s, left, which is why
    // the comparison below allows 0.05.
    app.Step(1.f / 60);
    app.Step(1.f / 60);
    const std::optional<double> rest = app.RestFor();
    // A mismatch ends the test here, so `*c.rest` below is read only when it holds a value.
    ASSERT_EQ(rest.has_value(), c.rest.has_value()) << c.what;
    if (rest) {
      EXPECT_NEAR(*rest, *c.rest, 0.05) << c.what;
    }
  }
}

TEST(Rest, GameTimeWaitsDoNotCountWhileTheApplicationIsPaused) {
  Application app;
  app.scheduler().Wait({}, 2.f, false, [] {});
  app.Step(1.f / 60);
  ASSERT_TRUE(app.RestFor());
  // The 2 s wait is still pending, but its clock stands still during the pause, so it gives no
  // time to wake at.
  app.SetApplicationPaused(true);
  app.Step(1.f / 60);
  EXPECT_FALSE(app.RestFor());
  // The `true` makes this wait run on through the pause. One step later it has 1 - 1/60, about
  // 0.983 s, left.
  app.scheduler().Wait({}, 1.f, true, [] {});
  app.Step(1.f / 60);
  ASSERT_TRUE(app.RestFor());
  EXPECT_NEAR(*app.RestFor(), 1.0 - 1.0 / 60, 1e-3);
}

TEST(Rest, AKeptAwakeComponentRestsOnceItStops) {
  Application app;
  auto* a = app.scene().CreateObject("video")->AddComponent<Awake>();
  app.Step(1.f / 60);
  EXPECT_EQ(app.RestFor(), 0.0);
  a->on = false;
  app.Step(1.f / 60);
  EXPECT_FALSE(app.RestFor());
}

}  // namespace
