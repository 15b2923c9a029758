// Tweens: end values, easing curves, sequences, kills and lost targets.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Application.h"
#include "engine/Tween.h"

using namespace engine;

namespace {
// One frame at 60 per second. It is shorter than every tween here, so a single step starts a tween
// but cannot finish it.
constexpr float kStep = 1.f / 60.f;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // The enum is printed as an int so that a failure inside the loop tells which curve broke.
  for (Ease e : {Ease::Default, Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
                 Ease::InCubic, Ease::OutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine,
                 Ease::InBack, Ease::OutBack}) {
    EXPECT_NEAR(Evaluate(e, 0.f), 0.f, 1e-5f) << static_cast<int>(e);
    EXPECT_NEAR(Evaluate(e, 1.f), 1.f, 1e-5f) << static_cast<int>(e);
  }
}

// Samples the 99 inner points only, since the ends are pinned to 0 and 1. The usual formulas give
// 1 - 0.5^3 = 0.875 for OutCubic at half time and 1 - cos(45°), about 0.29, for InSine.
TEST(Ease, BackCurvesOvershootAndCubicIsFastFirst) {
  float maxOut = 0, minIn = 1;
  for (int i = 1; i < 100; ++i) {
    maxOut = std::max(maxOut, Evaluate(Ease::OutBack, i / 100.f));
    minIn = std::min(minIn, Evaluate(Ease::InBack, i / 100.f));
  }
  EXPECT_GT(maxOut, 1.05f);
  EXPECT_LT(minIn, -0.05f);
  EXPECT_GT(Evaluate(Ease::OutCubic, 0.5f), 0.8f);
  EXPECT_LT(Evaluate(Ease::InSine, 0.5f), 0.5f);
}

TEST(Tween, ReachesItsEndValuesAfterItsDuration) {
  Application app;
  auto* o = app.scene().CreateObject("o");
  // From 350 to 10 the short way is +20 through 360. The long way would be -340, and the angle
  // would fall in the first frame instead of rising.
  o->localRotation = 350;
  DOLocalMove(o, {100, 50, 0}, 0.4f)->SetEase(Ease::OutCubic);
  DOScale(o, 1.25f, 0.1f);
  DORotate(o, 10, 0.2f);
  float value = 2;
  // These tweens have no property of the object to write, so they work through a getter and a
  // setter. The lambdas refer to locals of this test, which is fine because both tweens end within
  // the run below.
  DOFloat(
      o->weak_from_this(), [&] { return value; }, [&](float v) { value = v; }, 8, 0.3f);
  Color c = Color::White();
  DOColor(
      o->weak_from_this(), [&] { return c; }, [&](Color v) { c = v; }, {0.5f, 0.5f, 0.5f, 1}, 0.3f);
  app.Step(kStep);
  EXPECT_GT(o->localRotation, 350) << "rotates the short way, through 360";
  // Longer than the longest of the five tweens (0.4 s), so all of them are over and must have left
  // the manager.
  app.RunFor(0.5);
  EXPECT_EQ(o->localPosition, (Vec3{100, 50, 0}));
  EXPECT_FLOAT_EQ(o->localScale.x, 1.25f);
  // The tween may leave the angle at 370 or at 10. Adding 360 and wrapping accepts either: 370 +
  // 360 = 730, which wraps to 10.
  EXPECT_NEAR(std::fmod(o->localRotation + 360.f, 360.f), 10.f, 1e-3f);
  EXPECT_FLOAT_EQ(value, 8);
  EXPECT_EQ(c, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(app.tweens().Count(), 0u);
}

TEST(Tween, DelayHoldsTheStartValueAndCapturesItLate) {
  Application app;
  auto* o = app.scene().CreateObject("o");
  // Timeline: held until 0.5 s, then a straight run to 100 that ends at 0.7 s.
  DOLocalMoveX(o, 100, 0.2f)->SetDelay(0.5f)->SetEase(Ease::Linear);
  app.RunFor(0.25);
  o->localPosition.x = 50;  // moved by someone else before the tween begins
  app.RunFor(0.25);
  EXPECT_NEAR(o->localPosition.x, 50, 0.01f);
  app.RunFor(0.1);
  // Halfway through the 0.2 s run from 50 to 100 gives 75. A start value captured when the tween
  // was made would be 0 and would give 50 here.
  EXPECT_NEAR(o->localPosition.x, 75, 1.0f)
      << "starts from where the object is when the delay ends";
  app.RunFor(0.2);
  EXPECT_FLOAT_EQ(o->localPosition.x, 100);
}

TEST(Sequence, RunsItsStepsInOrderWithIntervalsJoinsAndCallbacks) {
  Application app;
  auto* o = app.scene().CreateObject("o");
  std::vector<std::pair<std::string, double>> log;
  // Timeline: x moves from 0 to 0.4 s with the scale beside it, the interval lasts until 0.5 s,
  // the callback fires there, and y moves until 0.8 s.
  auto seq = DOSequence();
  seq->Append(DOLocalMoveX(o, 10, 0.4f)->OnComplete([&] {
    log.push_back({"move", app.time().time()});
  }));
  // Join starts together with the step appended last, not after it. The scale therefore ends at
  // 0.2 s and is logged before the move, although it was added second.
  seq->Join(DOScale(o, 2.f, 0.2f)->OnComplete([&] {
    log.push_back({"scale", app.time().time()});
  }));
  seq->AppendInterval(0.1f);
  seq->AppendCallback([&] { log.push_back({"callback", app.time().time()}); });
  seq->Append(DOLocalMoveY(o, 5, 0.3f));
  seq->OnComplete([&] { log.push_back({"done", app.time().time()}); });
  // 0.4 + 0.1 + 0.3. The joined scale is shorter than the move beside it and adds nothing, and a
  // callback takes no time.
  EXPECT_FLOAT_EQ(seq->duration(), 0.8f);
  app.RunFor(1.0);
  // Must stop the test on failure, because the lines below index the log.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].first, "scale");
  // Callbacks fire on frames, so each time may be off by a little more than one frame of 1/60 s.
  EXPECT_NEAR(log[0].second, 0.2, 0.02);
  EXPECT_EQ(log[1].first, "move");
  EXPECT_NEAR(log[1].second, 0.4, 0.02);
  EXPECT_EQ(log[2].first, "callback");
  EXPECT_NEAR(log[2].second, 0.5, 0.02);
  EXPECT_EQ(log[3].first, "done");
  EXPECT_NEAR(log[3].second, 0.8, 0.02);
  EXPECT_FLOAT_EQ(o->localPosition.y, 5);
}

TEST(Tween, KillWithCompleteJumpsToTheEndAndKillWithoutStops) {
  Application app;
  auto* a = app.scene().CreateObject("a");
  auto* b = app.scene().CreateObject("b");
  int doneA = 0, doneB = 0;
  auto ta = DOLocalMoveX(a, 100, 1.f)->OnComplete([&] { ++doneA; });
  auto tb = DOLocalMoveX(b, 100, 1.f)->OnComplete([&] { ++doneB; });
  app.RunFor(0.25);
  // Where b stands a quarter of the way in. Kill(false) must leave it exactly there.
  const float bAt = b->localPosition.x;
  ta->Kill(true);
  tb->Kill(false);
  // The tweens had 0.75 s left. Running longer than that shows that neither goes on after its kill
  // and that the completion of a is not reported a second time.
  app.RunFor(1.0);
  EXPECT_FLOAT_EQ(a->localPosition.x, 100);
  EXPECT_EQ(doneA, 1);
  EXPECT_FLOAT_EQ(b->localPosition.x, bAt);
  EXPECT_EQ(doneB, 0);
}

TEST(Tween, KillingASequenceWithCompleteFiresItsCallbacks) {
  Application app;
  auto* o = app.scene().CreateObject("o");
  int calls = 0;
  auto seq = DOSequence();
  seq->Append(DOLocalMoveX(o, 10, 0.5f));
  seq->AppendCallback([&] { ++calls; });
  seq->Append(DOScale(o, 0.f, 0.5f));
  // Only the first move has begun. The callback at 0.5 s and the scale after it are still to come,
  // so the kill has to carry out steps that never started.
  app.Step(kStep);
  seq->Kill(true);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(o->localPosition.x, 10);
  EXPECT_FLOAT_EQ(o->localScale.x, 0);
}

TEST(Tween, EndsQuietlyWhenItsObjectIsDestroyed) {
  Application app;
  auto* o = app.scene().CreateObject("o");
  bool completed = false;
  auto seq = DOSequence();
  // This tween belongs to a sequence while the next one runs on its own, so both ways of holding a
  // tween meet the lost target.
  seq->Append(DOScale(o, 0.f, 0.2f)->OnComplete([&] { completed = true; }));
  DOLocalMoveX(o, 10, 0.5f);
  app.Step(kStep);
  app.scene().Destroy(o);
  app.RunFor(1.0);  // must not touch the freed object
  // A lost target ends the tween without completing it, so code waiting on OnComplete is not
  // called for a destroyed object.
  EXPECT_FALSE(completed);
  EXPECT_EQ(app.tweens().Count(), 0u);
}

TEST(Tween, DOKillStopsEveryTweenOfItsObjectOnly) {
  Application app;
  auto* a = app.scene().CreateObject("a");
  auto* b = app.scene().CreateObject("b");
  DOLocalMoveX(a, 10, 1.f);
  DOScale(a, 3.f, 1.f);
  DOLocalMoveX(b, 10, 1.f);
  app.Step(kStep);
  // The result is the number of tweens killed: the move and the scale of a. Passing true also
  // completes them, hence the scale of 3 without another frame.
  EXPECT_EQ(DOKill(a, true), 2);
  EXPECT_FLOAT_EQ(a->localScale.x, 3);
  app.RunFor(1.1);
  EXPECT_FLOAT_EQ(b->localPosition.x, 10);
}

TEST(Tween, ShakeReturnsToItsOrigin) {
  Application app;
  auto* o = app.scene().CreateObject("o");
  o->localPosition = {5, 5, 0};
  float maxDev = 0;
  DOShakePosition(o, 0.5f, {20, 20, 0}, 10, 90, false, true);
  // 40 frames are about 0.67 s, so the last ones fall after the 0.5 s shake and the object must be
  // back at rest.
  for (int i = 0; i < 40; ++i) {
    app.Step(kStep);
    maxDev = std::max(maxDev, (o->localPosition - Vec3{5, 5, 0}).Length());
  }
  EXPECT_GT(maxDev, 2.f);
  // Bounds the length of the offset, not each axis: 20 on both axes at once would be about 28.3.
  // The extra 0.5 is slack.
  EXPECT_LE(maxDev, 20.5f);
  EXPECT_EQ(o->localPosition, (Vec3{5, 5, 0}));
}

TEST(Tween, LoopsYoyoAndRealTimeUpdate) {
  Application app;
  auto* o = app.scene().CreateObject("o");
  // Two yoyo loops go 0 to 10 and back to 0, ending at 1 s where they began.
  DOLocalMoveX(o, 10, 0.5f)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo)->SetUpdate(true);
  // Game time stops here. A tween without SetUpdate(true) would stay at 0.
  app.SetApplicationPaused(true);
  app.RunFor(0.5);
  // Checked at the turning point. The tween covers 20 units a second, about 0.33 a frame, so the
  // tolerance allows one frame either way.
  EXPECT_NEAR(o->localPosition.x, 10, 0.5f) << "real-time tweens run during a pause";
  app.RunFor(0.6);
  EXPECT_FLOAT_EQ(o->localPosition.x, 0);
}

TEST(TweenAnimation, RestartByIdPlaysAgainFromTheStartValues) {
  Application app;
  auto* o = app.scene().CreateObject("star");
  auto* anim = o->AddComponent<TweenAnimation>();
  anim->animId = "pop";
  anim->kind = TweenAnimation::Kind::Scale;
  anim->endValue = {2, 2, 1};
  anim->duration = 0.2f;
  anim->autoPlay = false;
  // More than twice the duration, to show that nothing starts by itself with autoPlay off.
  app.RunFor(0.5);
  EXPECT_FLOAT_EQ(o->localScale.x, 1);
  EXPECT_EQ(app.tweens().RestartById("pop"), 1);
  app.RunFor(0.3);
  EXPECT_FLOAT_EQ(o->localScale.x, 2);
  // Restarted from scale 2. The next check comes before any frame, so the start value has to be
  // put back by the call itself.
  app.tweens().RestartById("pop");
  EXPECT_FLOAT_EQ(o->localScale.x, 1) << "restart puts the start values back";
  EXPECT_EQ(app.tweens().RestartById("other"), 0);
}

namespace {

TEST(TweenAnimation, DestroyedAnimationsDoNotStayRegistered) {
  Application app;
  auto* kept = app.scene().CreateObject("kept");
  auto* anim = kept->AddComponent<TweenAnimation>();
  anim->animId = "pop";
  anim->autoPlay = false;
  app.Step(1.f / 60);
  // A floating score text per clear: made, played, destroyed, thousands of times.
  for (int i = 0; i < 5000; ++i) {
    auto* o = app.scene().CreateObject("score");
    o->AddComponent<TweenAnimation>()->duration = 0.1f;
    app.Step(1.f / 60);
    app.scene().Destroy(o);
    app.Step(1.f / 60);
  }
  // Without pruning there would be about 5000 handles. The limit is well above the one live
  // animation because dead handles may be dropped in batches.
  EXPECT_LT(app.tweens().AnimationHandleCount(), 200u);
  EXPECT_EQ(app.tweens().RestartById("pop"), 1);  // the live one is still found
}

}  // namespace

// Reduced motion: no slide, shake or bob, and every callback at its time.
class ReducedMotion : public ::testing::Test {
 protected:
  // The setting is global and outlives the Application. Resetting it here keeps it from leaking
  // into later tests, even when an assertion ends a test early.
  void TearDown() override { SetReducedMotion(false); }
};

TEST_F(ReducedMotion, MovesCutToTheirEndAndShakesStandStillOnTime) {
  Application app;
  SetReducedMotion(true);
  auto* panel = app.scene().CreateObject("panel");
  auto* tray = app.scene().CreateObject("tray");
  tray->localPosition = {5, 6, 0};
  bool slid = false, shook = false;
  DOLocalMoveY(panel, -900, 0.5f)->SetEase(Ease::OutBack)->OnComplete([&] { slid = true; });
  DOShakePosition(tray, 0.4f, {30, 30, 0})->OnComplete([&] { shook = true; });
  app.Step(kStep);
  EXPECT_FLOAT_EQ(panel->localPosition.y, -900) << "there at once";
  EXPECT_EQ(tray->localPosition, (Vec3{5, 6, 0})) << "no shake";
  // About 0.32 s have passed, short of both the shake (0.4 s) and the move (0.5 s). The next run
  // brings it to about 0.57 s, past both.
  app.RunFor(0.3);
  EXPECT_FALSE(shook) << "the shake still lasts its time";
  EXPECT_FALSE(slid);
  app.RunFor(0.25);
  EXPECT_TRUE(shook);
  EXPECT_TRUE(slid);
  // Scales and fades are not motion: they play as before.
  DOScale(panel, 2.f, 0.2f);
  app.Step(kStep);
  EXPECT_GT(panel->localScale.x, 1.f);
  EXPECT_LT(panel->localScale.x, 2.f);
}

TEST_F(ReducedMotion, EndlessAnimationsRestAndPlayAgainWhenItIsTurnedOff) {
  Application app;
  auto* title = app.scene().CreateObject("title");
  auto* bob = title->AddComponent<TweenAnimation>();
  bob->kind = TweenAnimation::Kind::LocalMove;
  bob->endValue = {0, 18, 0};
  bob->duration = 1.2f;
  // Minus one loops without end. This is what sets bob apart from once, and only such animations
  // are put to rest by reduced motion.
  bob->loops = -1;
  bob->loopType = LoopType::Yoyo;
  auto* once = app.scene().CreateObject("once")->AddComponent<TweenAnimation>();
  once->kind = TweenAnimation::Kind::Scale;
  once->endValue = {2, 2, 1};
  once->duration = 0.5f;
  app.Step(kStep);
  app.RunFor(0.3);
  EXPECT_GT(title->localPosition.y, 0.f) << "bobbing";
  SetReducedMotion(true);
  app.Step(kStep);
  EXPECT_EQ(title->localPosition, (Vec3{0, 0, 0})) << "back at its start, resting";
  EXPECT_TRUE(bob->isResting());
  // The one-off scale had played about 0.3 of its 0.5 s before the switch, so this run is enough
  // for it to finish.
  app.RunFor(0.5);
  EXPECT_EQ(title->localPosition, (Vec3{0, 0, 0}));
  EXPECT_FLOAT_EQ(once->gameObject().localScale.x, 2.f) << "a one-off animation plays on";
  SetReducedMotion(false);
  app.RunFor(0.3);
  EXPECT_FALSE(bob->isResting());
  EXPECT_GT(title->localPosition.y, 0.f) << "bobbing again";
}
