// Points, the combo window on game time, the star bar with its thresholds and
// icons, the score text and the floating score texts.
#include <cmath>

#include "PlayFixture.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Widgets.h"

namespace gametest {
namespace {

// Checks how a clear turns into points and how those reach the interface. The fixture sets the
// three-star score to 8250, and Score() runs one ScoreWork and returns the points it added, so the
// combo can be read from the differences. ScoreWork raises the score and hit count in gd and
// updates the score text, the star bar and a floating text in gui. Tests of the window and of the
// tweens move time with Step and RunFor, while the threshold and digit tests set a value and look
// at the result at once.
class ScoreTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    gd->currentThreeScore = 275 * 30;
  }
  int Score() {
    const int before = gd->currentScore;
    gp->ScoreWork({0, 0});
    return gd->currentScore - before;
  }
};

TEST_F(ScoreTest, ComboGrowsWithinTheWindowAndEndsAfterFourSeconds) {
  EXPECT_EQ(Score(), 300);
  RunFor(1.0);
  EXPECT_EQ(Score(), 600);
  EXPECT_EQ(Score(), 900);
  EXPECT_EQ(gd->currentScoreHitCnt, 3);
  // The count falls back to 0 when the window ends, without a further clear to trigger it.
  RunFor(4.0);
  EXPECT_EQ(gd->currentScoreHitCnt, 0);
  EXPECT_EQ(Score(), 300);
  EXPECT_EQ(gd->currentScore, 300 + 600 + 900 + 300);
}

TEST_F(ScoreTest, TheWindowIsFourSecondsFromTheLastClear) {
  Score();
  // 239 steps of 1/60 s stay inside the window and 240 end it, so the limit itself is already
  // outside. The second clear restarts the four seconds: 479 steps lie between the first and the
  // third.
  Step(239);  // 3.98 s
  EXPECT_EQ(Score(), 600);
  Step(240);  // exactly 4 s after the second clear
  EXPECT_EQ(Score(), 300);
}

TEST_F(ScoreTest, WindowRunsOnGameTimeOnly) {
  Score();
  app->SetApplicationPaused(true);
  // Ten seconds would end the window twice over, so the 600 below shows that paused time was not
  // counted.
  RunFor(10.0);
  app->SetApplicationPaused(false);
  EXPECT_EQ(Score(), 600);
  gd->gameState = game::GameState::pause;  // a panel over play does not stop the clock
  RunFor(4.1);
  EXPECT_EQ(Score(), 300);
}

TEST_F(ScoreTest, ScoreTextHasAtLeastFiveDigits) {
  for (auto [score, text] :
       {std::pair{0, "00000"}, {300, "00300"}, {99999, "99999"}, {123456, "123456"}}) {
    gd->currentScore = score;
    gp->SynchronizeGameScore();
    EXPECT_EQ(gui->scoreTx->text, text);
  }
}

TEST_F(ScoreTest, StarsFollowTheSinglePrecisionThresholds) {
  struct Case {
    float value;
    int stars;
  };
  // The first two marks are exclusive and the third is inclusive: 0.2 gives no star, 0.52 gives
  // one, 0.85 gives three. nextafter picks the neighbouring float, so swapping > for >= or
  // comparing in double fails here.
  const Case cases[] = {
      {0.f, 0},
      {0.2f, 0},
      {std::nextafter(0.2f, 1.f), 1},
      {300.f / 825.f, 1},  // a level without any combo
      {0.52f, 1},
      {std::nextafter(0.52f, 1.f), 2},
      {std::nextafter(0.85f, 0.f), 2},
      {0.85f, 3},
      {1.5f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    gui->StarProgress(c.value);
    EXPECT_EQ(gd->currentLvStarNum, c.stars);
    EXPECT_FLOAT_EQ(gui->starProgressBarRect->size.x, c.value * 399.f);
    EXPECT_FLOAT_EQ(gui->StarProgress(), c.value);
  }
  EXPECT_GT(gui->starProgressBarRect->size.x, 399.f);  // past three stars the bar grows on
}

TEST_F(ScoreTest, StarIconsShowAndHideWithTheirMarks) {
  gui->StarProgress(0.6f);
  EXPECT_EQ(gui->startArr[0]->name, "no hide");
  EXPECT_EQ(gui->startArr[1]->name, "no hide");
  EXPECT_EQ(gui->startArr[2]->name, "hide");
  RunFor(0.25);
  EXPECT_FLOAT_EQ(gui->startArr[0]->localScale.x, 1.f);
  EXPECT_FLOAT_EQ(gui->startArr[1]->localScale.y, 1.f);
  EXPECT_FLOAT_EQ(gui->startArr[2]->localScale.x, 0.f);
  // Unchanged marks start no tween.
  const size_t tweens = app->tweens().Count();
  gui->StarProgress(0.7f);
  EXPECT_EQ(app->tweens().Count(), tweens);
  // 0.1 lies below both shown marks, so two icons tween away. The third was hidden already and
  // adds no tween.
  gui->StarProgress(0.1f);
  EXPECT_EQ(app->tweens().Count(), tweens + 2);
  RunFor(0.25);
  for (engine::GameObject* icon : gui->startArr) {
    EXPECT_EQ(icon->name, "hide");
    EXPECT_FLOAT_EQ(icon->localScale.x, 0.f);
  }
}

TEST_F(ScoreTest, StarBarTweensToScoreOverThreeStarScore) {
  gd->currentScore = 1650;
  gd->currentThreeScore = 3300;
  gp->SynchronizeStarProgress();
  RunFor(0.1);
  EXPECT_GT(gui->StarProgress(), 0.f);
  EXPECT_LT(gui->StarProgress(), 0.5f);
  RunFor(0.15);
  EXPECT_EQ(gui->StarProgress(), 1650.f / 3300.f);
  // The value passes through the lower star counts on its way up.
  gui->StarProgress(0);
  // 3000 / 3300 is about 0.91, past the 0.85 mark, and the 15 steps below make up the 0.25 s of
  // the tween.
  gd->currentScore = 3000;
  gp->SynchronizeStarProgress();
  std::vector<int> counts;
  for (int i = 0; i < 15; ++i) {
    Step();
    if (counts.empty() || counts.back() != gd->currentLvStarNum)
      counts.push_back(gd->currentLvStarNum);
  }
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ScoreTest, OverlappingBarTweensLeaveTheLastTarget) {
  gd->currentThreeScore = 1000;
  gd->currentScore = 900;
  gp->SynchronizeStarProgress();
  Step(3);
  // The second tween starts three steps into the first, which still runs towards 0.9. The older
  // one must not have the last word, or the bar would show the old score.
  gd->currentScore = 300;
  gp->SynchronizeStarProgress();
  RunFor(0.5);
  EXPECT_FLOAT_EQ(gui->StarProgress(), 0.3f);
}

TEST_F(ScoreTest, FloatingTextShowsPointsAndFromTheSecondHitTheHitCount) {
  EXPECT_EQ(game::GameUI::GetScoreUnitText(300, 1), "300");
  EXPECT_EQ(game::GameUI::GetScoreUnitText(600, 2), "<size=40>2 Hits</size>\n600");
  EXPECT_EQ(game::GameUI::GetScoreUnitText(900, 3), "<size=40>3 Hits</size>\n900");
  const engine::Vec2 at{1.5f, -2.25f};
  gp->ScoreWork(at);
  gp->ScoreWork({0, 0});
  gp->ScoreWork(at);
  engine::GameObject* box = gui->scoreUnitContainer;
  ASSERT_EQ(box->childCount(), 3);
  engine::GameObject* last = box->GetChild(2);
  EXPECT_TRUE(last->activeInHierarchy());
  EXPECT_EQ(last->GetComponent<engine::Text>()->text, "<size=40>3 Hits</size>\n900");
  EXPECT_EQ(box->GetChild(0)->GetComponent<engine::Text>()->text, "300");
  EXPECT_NEAR(last->position().x, at.x, 1e-4);
  EXPECT_NEAR(last->position().y, at.y, 1e-4);
  EXPECT_EQ(last->localPosition.z, 0.f);
  EXPECT_EQ(last->GetComponent<engine::Canvas>(), nullptr);
  RunFor(0.5);
  EXPECT_NEAR(last->position().x, at.x, 1e-4);  // its animation leaves it where it was put
  RunFor(1.0);
  EXPECT_EQ(box->childCount(), 0);  // the texts remove themselves
}

TEST_F(ScoreTest, FloatingTextShowsAboveTheTutorialMaskOnTheFirstLevels) {
  gd->currentLv = 2;
  // In tutorial mode the text gets a Canvas of its own. Without it there is none, as the test
  // above checks.
  gp->tutorial->isOnTutorialMode = true;
  gp->ScoreWork({0, 0});
  auto* canvas = gui->scoreUnitContainer->GetChild(0)->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->overrideSorting);
  EXPECT_EQ(canvas->sortingLayerName, "tutorial");
}

TEST_F(ScoreTest, ScoringStepUpdatesTextBarAndWindow) {
  gp->ScoreWork({0, 0});
  EXPECT_EQ(gui->scoreTx->text, "00300");
  RunFor(0.25);
  EXPECT_FLOAT_EQ(gui->StarProgress(), 300.f / 8250.f);
}

}  // namespace
}  // namespace gametest
