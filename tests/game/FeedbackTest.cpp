// The play feedback that sits on top of the rules: sparks where a triple
// clears, the floating score growing with the combo, the frame's red pulse
// while one slot is left, its shake on a loss and the confetti of a win.
#include <algorithm>
#include <cmath>
#include <vector>

#include "PlayFixture.h"
#include "app/ComboClock.h"
#include "app/ConfettiBurst.h"
#include "app/FrameFeedback.h"
#include "app/Resources.h"
#include "engine/Localization.h"
#include "engine/Tween.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Widgets.h"
#include "game/GameUI.h"
#include "game/WinPanel.h"
#include "game/ui/ScorePopups.h"

namespace gametest {
namespace {

using game::GameState;

// The fixture plays levels in stepped time and reads the feedback straight from the scene objects,
// so no picture is compared. A test starts play, drops kinds into the frame, runs frames until the
// rules have reacted, and then looks at burst and score containers, the frame's component or the
// panel. Its helpers look up the live objects on each call. Many effects last well under a second,
// so a test must look soon after the event, and values such as rest positions must be taken before
// it.
class FeedbackTest : public PlayFixture {
 protected:
  app::FrameFeedback* Feedback() const {
    return gp->tileCollectorForAdjust->GetComponent<app::FrameFeedback>();
  }
  engine::Image* Glow() const { return Feedback()->warning; }
  engine::Vec2 ScreenOfObject(const engine::GameObject* o) const {
    return app->camera().WorldToScreen(o->position().xy(), app->screen());
  }
  // Finished bursts leave the container, so this counts the ones in flight and not the ones ever
  // made.
  int Bursts() const { return gui->clearBurstContainer->childCount(); }
  // The farthest spark of a burst from the burst's centre, in its own units.
  static float Spread(const engine::GameObject* burst) {
    // Positions are local to the burst, so a piece's length is its distance from the centre; a
    // burst without pieces gives 0.
    float far = 0;
    for (const auto& piece : burst->children())
      far = std::max(far, piece->localPosition.xy().Length());
    return far;
  }
};

TEST_F(FeedbackTest, ClearingTripleBurstsSparksAtItsCentreTileThatVanishSoon) {
  Play();
  FillFrame({1, 2});
  RunFor(0.5);
  EXPECT_EQ(Bursts(), 0);  // picks without a triple give none

  auto triple = FillFrame({1, 1});
  // Taken before the clear, which removes the tile from the list. Index 1 is the triple's middle
  // because equal kinds stand side by side: the picks 1, 2, 1, 1 lie as 1, 1, 1, 2.
  game::GameTile* centre = gp->collectTileList[1].get();
  ASSERT_TRUE(StepUntil([&] { return Bursts() == 1; }, 2.0));
  engine::GameObject* burst = gui->clearBurstContainer->GetChild(0);
  const engine::Vec2 at = burst->position().xy();
  EXPECT_NEAR(at.x, centre->gameObject().position().x, 1e-3);
  EXPECT_NEAR(at.y, centre->gameObject().position().y, 1e-3);
  auto* sparks = burst->GetComponent<app::ConfettiBurst>();
  ASSERT_NE(sparks, nullptr);
  EXPECT_EQ(sparks->LivePieceCnt(), sparks->pieceCnt);
  // Counted from the burst's first frame, the spread is measured at 0.25 s and the burst must be
  // gone by 0.75 s.
  RunFor(0.25);
  EXPECT_GT(Spread(burst), 60.f);  // they fly out
  RunFor(0.5);
  EXPECT_EQ(Bursts(), 0);
  EXPECT_EQ(FrameKinds(), (std::vector<int>{2}));  // the clear itself is unchanged
  EXPECT_EQ(gd->currentScore, 300);
}

TEST_F(FeedbackTest, TwoTriplesClearingTogetherBurstTwice) {
  Play();
  // The kinds alternate, so the first triple is complete at the fifth pick and the second at the
  // sixth, and both clear close together. The bursts are counted as soon as the list is empty,
  // since they soon vanish.
  FillFrame({1, 2, 1, 2, 1, 2});
  ASSERT_TRUE(StepUntil([&] { return gp->collectTileList.empty(); }, 3.0));
  EXPECT_EQ(gui->scoreUnitContainer->childCount(), 2);
  EXPECT_EQ(Bursts(), 2);
}

TEST_F(FeedbackTest, FloatingScoreEndsLargerTheLongerTheCombo) {
  // No frame runs between the calls, so the combo cannot time out and the hits count from 1 to 8.
  // Each leaves one score unit, with child 0 for hit 1.
  for (int hit = 1; hit <= 8; ++hit) gp->ScoreWork({0, 0});
  RunFor(0.5);  // the pops have ended
  engine::GameObject* box = gui->scoreUnitContainer;
  ASSERT_EQ(box->childCount(), 8);
  EXPECT_FLOAT_EQ(box->GetChild(0)->localScale.x, 1.f);  // a single hit keeps its size
  for (int i = 1; i < 8; ++i) {
    const float before = box->GetChild(i - 1)->localScale.x, now = box->GetChild(i)->localScale.x;
    EXPECT_FLOAT_EQ(box->GetChild(i)->localScale.y, now);
    // Below the cap each hit must be larger than the one before; from the cap on the size stays.
    // Hit 5 still grows from 1.45 to 1.6, and hit 6 keeps 1.6.
    if (before < game::GameUI::kMaxScoreUnitScale) {
      EXPECT_GT(now, before) << "hit " << i + 1;
    } else {
      EXPECT_FLOAT_EQ(now, before) << "hit " << i + 1;
    }
    EXPECT_LE(now, game::GameUI::kMaxScoreUnitScale);
  }
  // Each hit of a combo adds 15 % up to 1.6 times the size.
  const struct {
    int hit;
    float scale;
  } sizes[] = {{1, 1.f}, {2, 1.15f}, {3, 1.3f}, {4, 1.45f}, {5, 1.6f}, {6, 1.6f}, {1000, 1.6f}};
  for (const auto& s : sizes) {
    EXPECT_FLOAT_EQ(game::GameUI::ScoreUnitScale(s.hit), s.scale) << "hit " << s.hit;
    // Just eight units were made above, so the entry for 1000 tests the formula's cap alone.
    if (s.hit <= 8) {
      EXPECT_FLOAT_EQ(box->GetChild(s.hit - 1)->localScale.x, s.scale) << "hit " << s.hit;
    }
  }
  EXPECT_EQ(box->GetChild(7)->GetComponent<engine::Text>()->text, "<size=40>8 Hits</size>\n2400");
}

TEST(ScoreUnitText, TheComboCountTakesThePluralItsLanguageNeeds) {
  const std::string folder = app::ResourceDir() + "/i18n";
  // Russian picks its form by the last digits: 21 takes the singular, 2 the form for few, and 5
  // the form for many. 12 also takes the form for many although it ends in 2.
  const std::pair<const char*, std::vector<std::pair<int, const char*>>> cases[] = {
      {"en", {{2, "2 Hits"}, {11, "11 Hits"}}},
      {"de", {{2, "2 Treffer"}}},
      {"ru", {{2, "2 удара"}, {5, "5 ударов"}, {21, "21 удар"}, {12, "12 ударов"}}},
      {"fr", {{2, "2 coups"}}},
  };
  for (const auto& [code, counts] : cases)
    for (const auto& [hit, shown] : counts) {
      engine::Localization::Load(folder, code);
      EXPECT_EQ(game::GameUI::GetScoreUnitText(600, hit),
                std::string("<size=40>") + shown + "</size>\n600")
          << code;
    }
  // The tables are shared by the whole process, so the last language loaded is taken out again
  // before other tests run.
  engine::Localization::SetTables({}, {});
  EXPECT_EQ(game::GameUI::GetScoreUnitText(300, 1), "300") << "a single clear shows no count";
}

TEST_F(FeedbackTest, TheScoreRisesFromTheTripleOffTheTray) {
  Play();
  FillFrame({1, 1, 1});
  ASSERT_TRUE(StepUntil([&] { return gui->scoreUnitContainer->childCount() == 1; }, 2.0));
  engine::GameObject* unit = gui->scoreUnitContainer->GetChild(0);
  // Read in the frame the unit appears, before it has risen, to compare its sideways position
  // later.
  const engine::Vec2 start = ScreenOfObject(unit);
  RunFor(game::ScorePopups::kScoreUnitRiseTime);
  engine::DrawList list;
  list.Build(app->scene(), app->screen(), app->camera());
  const auto text = list.ScreenBox(*unit);
  const auto tray = list.ScreenBox(*gp->tileCollectorForAdjust->Find("CollectFrame"));
  ASSERT_TRUE(text && tray);
  EXPECT_NEAR(ScreenOfObject(unit).x, start.x, 0.5f) << "straight up";
  // Screen y grows downwards, so the text's lower edge must have a smaller y than the tray's top
  // edge.
  EXPECT_LT(text->y + text->height, tray->y) << "wholly above the tray";
}

TEST_F(FeedbackTest, TheComboClockDrainsByTheScoreAndFillsAgainWithEachClear) {
  auto* clock = gp->playSceneTopPart->GetComponent<app::ComboClock>();
  ASSERT_NE(clock, nullptr);
  Play();
  EXPECT_FALSE(clock->bar->activeInHierarchy()) << "no combo, no clock";
  FillFrame({1, 1, 1});
  ASSERT_TRUE(StepUntil([&] { return gd->currentScoreHitCnt == 1; }, 2.0));
  // One more frame lets the clock take up the new count; that is why it is held to above 0.95 and
  // not to exactly full.
  Step();
  EXPECT_TRUE(clock->bar->activeInHierarchy());
  EXPECT_GT(clock->Remaining(), 0.95f);
  // The width at the nearly full clock is the measure for the half-way check, which allows 5 % of
  // it either way.
  const float full = clock->fill->size.x;
  RunFor(gp->countDownTime / 2);
  EXPECT_NEAR(clock->Remaining(), 0.5f, 0.05f);
  EXPECT_NEAR(clock->fill->size.x, full / 2, full * 0.05f);
  EXPECT_LT(clock->fill->color.g, 0.85f) << "it reddens as it runs out";
  // The clock stands under the score, in sight.
  engine::DrawList list;
  list.Build(app->scene(), app->screen(), app->camera());
  const auto bar = list.ScreenBox(*clock->bar);
  const auto score = list.ScreenBox(gui->scoreTx->gameObject());
  ASSERT_TRUE(bar && score);
  EXPECT_GT(bar->y, score->y);
  EXPECT_LT(std::fabs((bar->x + bar->width / 2) - (score->x + score->width / 2)), 2.f);
  // A second clear within the window: full again, and the count goes on.
  FillFrame({2, 2, 2});
  // Half the window is already used, so this triple has to clear within the other half. Otherwise
  // the combo would end and the count would start again at 1, never reaching 2 here.
  ASSERT_TRUE(StepUntil([&] { return gd->currentScoreHitCnt == 2; }, 2.0));
  Step();
  EXPECT_GT(clock->Remaining(), 0.95f);
  RunFor(gp->countDownTime + 0.1);
  EXPECT_EQ(gd->currentScoreHitCnt, 0);
  EXPECT_FALSE(clock->bar->activeInHierarchy()) << "the combo is over";
}

TEST_F(FeedbackTest, FramePulsesRedExactlyWhileOneSlotIsFree) {
  Play();
  // Seven different kinds never form a triple, so after n picks exactly n slots are taken and the
  // seventh loses.
  const int kinds[7] = {1, 2, 3, 4, 5, 6, 7};
  for (int n = 1; n <= 7; ++n) {
    gp->PickUpTileWork(Put(0, n - 1, 8, kinds[n - 1]));
    RunFor(0.3);
    EXPECT_EQ(Feedback()->IsWarning(), n == 6) << n << " tiles";
    // The glow is checked only up to five tiles: at six it pulses, and at seven the loss keeps it
    // lit although the warning is over.
    if (n < 6) {
      EXPECT_FALSE(Glow()->enabled) << n << " tiles";
    }
  }
  EXPECT_EQ(gd->gameState, GameState::Lose);
}

TEST_F(FeedbackTest, PulseRisesAndFallsAndStopsWhenATripleClears) {
  Play();
  FillFrame({1, 1, 2, 3, 4, 5});
  Step();
  ASSERT_TRUE(Feedback()->IsWarning());
  // The two start at the opposite ends of the range, so the first sample replaces both. Sampling
  // begins after a whole period because the fade-in passes through values below the pulse's low
  // point.
  float low = 1, high = 0;
  RunFor(app::FrameFeedback::kPulsePeriod);  // it has faded in
  for (int i = 0; i < 60; ++i) {             // a second: more than one pulse
    Step();
    low = std::min(low, Glow()->color.a);
    high = std::max(high, Glow()->color.a);
  }
  EXPECT_TRUE(Glow()->enabled);
  EXPECT_GE(low, app::FrameFeedback::kPulseLow - 0.01f) << "it never goes out";
  EXPECT_LT(low, 0.7f) << "it pulses";
  EXPECT_GT(high, 0.95f);
  EXPECT_LE(high, app::FrameFeedback::kPulsePeak);
  // The empty slot glows: the seventh, right of the six tiles, and under no tile.
  engine::Image* slot = Feedback()->slotGlow;
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->enabled);
  const engine::Vec2 at = slot->gameObject().position().xy();
  const engine::Vec2 sixth = gp->collectTileList[5]->gameObject().position().xy();
  // The distance between the fifth and sixth tiles is one slot, so the glow must lie that far
  // right of the sixth.
  const float pitch = (gp->collectTileList[5]->gameObject().position().x -
                       gp->collectTileList[4]->gameObject().position().x);
  EXPECT_NEAR(at.x - sixth.x, pitch, 0.02f);
  EXPECT_NEAR(at.y, sixth.y, 0.02f);

  FillFrame({1});  // the seventh tile completes a triple: no loss, room again
  Step();
  EXPECT_FALSE(Feedback()->IsWarning());
  EXPECT_FALSE(slot->enabled);
  EXPECT_EQ(gp->collectTileList.size(), 7u);  // the triple's tiles are still shrinking
  EXPECT_EQ(gd->gameState, GameState::Playing);
  // The warning ends at once but the rim fades out, so it is checked only after the fade time and
  // a small margin.
  RunFor(app::FrameFeedback::kFadeOutTime + 0.05);
  EXPECT_FALSE(Glow()->enabled);
  EXPECT_EQ(Glow()->color.a, 0.f);
}

TEST_F(FeedbackTest, SixthTileThatCompletesATripleGivesNoWarning) {
  Play();
  FillFrame({1, 1, 2, 3, 4});
  FillFrame({1});
  Step();
  // The finished triple is still in the list, so six tiles are counted while only three will stay.
  // A warning that went by the list's size alone would show here.
  ASSERT_EQ(gp->collectTileList.size(), 6u);
  EXPECT_FALSE(Feedback()->IsWarning());
  EXPECT_FALSE(Glow()->enabled);
}

TEST_F(FeedbackTest, LossShakesTheFrameSidewaysAndPutsItBack) {
  // Taken before the loss, since the shake moves this same object.
  const engine::Vec3 rest = gp->tileCollectorForAdjust->localPosition;
  LoseLevel();
  float widest = 0;
  const double end = Now() + app::FrameFeedback::kShakeTime;
  while (Now() < end) {
    Step();
    const engine::Vec3 p = gp->tileCollectorForAdjust->localPosition;
    // A single frame may catch the frame near its middle, so the largest distance over the whole
    // shake is kept.
    widest = std::max(widest, std::fabs(p.x - rest.x));
    EXPECT_EQ(p.y, rest.y);
  }
  EXPECT_GT(widest, 20.f) << "a shake the eye cannot miss";
  EXPECT_LE(widest, app::FrameFeedback::kShakeStrength);
  EXPECT_TRUE(Glow()->enabled) << "the rim burns red through the loss";
  EXPECT_FLOAT_EQ(Glow()->color.a, app::FrameFeedback::kPulsePeak);
  EXPECT_FALSE(Panel().has_value()) << "all of it before the panel comes";
  // Two frames past the shake's end let it finish; the position must then equal the old one
  // exactly, so repeated losses cannot make the frame drift.
  Step(2);
  EXPECT_FALSE(Feedback()->IsShaking());
  EXPECT_EQ(gp->tileCollectorForAdjust->localPosition, rest);
  RunFor(1.2);  // the loss goes on as before: the panel comes
  EXPECT_TRUE(Panel().has_value());
}

TEST_F(FeedbackTest, WinLeavesTheFrameStill) {
  const engine::Vec3 rest = gp->tileCollectorForAdjust->localPosition;
  WinLevel(3, 900);
  for (int i = 0; i < 40; ++i) {
    Step();
    EXPECT_EQ(gp->tileCollectorForAdjust->localPosition, rest);
  }
  EXPECT_FALSE(Feedback()->IsShaking());
}

TEST_F(FeedbackTest, WinPanelCelebratesWithConfettiThatLeavesItsButtonsPressable) {
  WinLevel(3, 900);
  ASSERT_TRUE(StepUntil([&] { return Panel() == game::GamePlay::PanelType::win; }, 2.0));
  auto* win = gp->winPanel->GetComponent<game::WinPanel>();
  auto* confetti = win->celebration->GetComponent<app::ConfettiBurst>();
  ASSERT_NE(confetti, nullptr);
  EXPECT_TRUE(win->celebration->activeInHierarchy());
  EXPECT_GT(confetti->LivePieceCnt(), 0);
  RunFor(0.6);  // the panel has landed; the confetti is still in the air
  EXPECT_GT(confetti->LivePieceCnt(), 0);
  // Pressed while pieces are still flying, as the check above makes sure; reaching level 4 from
  // level 3 shows that the press counted.
  ClickButton("NextLevelBtnClick");
  RunFor(2.0);
  EXPECT_EQ(gd->currentLv, 4);
  EXPECT_EQ(confetti->LivePieceCnt(), 0);
}

}  // namespace
}  // namespace gametest
