// The difficulty curve's rules on measured figures: a set that keeps the
// curve passes, and each way of leaving it is named with its levels and rule;
// the check of a whole set measures it the same way every time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "DifficultyCurve.h"
#include "LevelGenerator.h"

namespace {

using tools::LevelFigures;

// The curve's rules are tested on made-up win rates, so no level has to be played. CurveSet builds
// a set that keeps every rule, a test then changes some rates through Set, and Check returns the
// messages of the rules that are broken. Additional levels copy the rates of the authored levels
// they replay, so authored rates have to be filled in first. Only the last test generates real
// levels and measures them.
tools::StrengthFigures Rate(double share) {
  tools::StrengthFigures s;
  s.plays = 100;
  // Rounded, not cut: 0.29 * 100 is slightly below 29 in floating point and would become 28 wins.
  s.wins = static_cast<int>(std::lround(share * 100));
  return s;
}

// `authored` levels and `additional` more that replay levels 11, 12, ... in
// turn; the layouts themselves do not matter to the rules.
struct CurveSet {
  game::LevelData data;
  std::vector<LevelFigures> figures;

  CurveSet(int authored, int additional) {
    for (int n = 1; n <= authored; ++n) data.tileData[n] = {"0,1,1,0", "0,2,1,0", "0,3,1,0"};
    // Additional levels are numbered straight on from the authored ones: with 300 authored, level
    // 301 replays 11, 302 replays 12, and level 400 replays 110.
    for (int i = 0; i < additional; ++i) data.tileDataAdditional[authored + 1 + i] = 11 + i;
    for (int n = 1; n <= authored + additional; ++n) {
      LevelFigures f;
      f.level = n;
      f.layoutLevel = n <= authored ? n : data.tileDataAdditional.at(n);
      f.lookahead = Rate(0.9);
      figures.push_back(f);
    }
    // A slow decline, each ninth level a dip and each tenth a lift.
    for (int n = 1; n <= authored; ++n) {
      // With 300 authored levels the normal rate is 0.82 at level 100 and 0.62 at level 300. The
      // product with 0.3 comes first, which keeps the division out of whole numbers.
      const double normal = n <= 10 ? 0.97 : 0.92 - 0.3 * n / authored;
      // The place within a block of ten, from 1 to 10: level 19 gives 9, level 20 gives 10 and
      // level 21 gives 1.
      const int place = (n - 1) % 10 + 1;
      Set(n, n <= 10 ? 0.97 : place == 9 ? normal - 0.2 : place == 10 ? normal + 0.07 : normal);
    }
    // Runs after the authored loop because it copies finished rates. The last digit is kept when
    // the authored count is a multiple of ten: 309 replays 19, so dips and lifts stay in place.
    for (int n = authored + 1; n <= authored + additional; ++n)
      Set(n, Greedy(data.tileDataAdditional.at(n)));
  }
  // Levels count from 1 and the vector from 0. Only the greedy player's rate changes; the
  // look-ahead rate stays at 0.9, well above the floor.
  void Set(int n, double greedy) { figures[n - 1].greedy = Rate(greedy); }
  double Greedy(int n) const { return figures[n - 1].greedy.WinRate(); }
  void ForLevels(int from, int to, const std::function<void(int)>& change) {
    for (int n = from; n <= to; ++n) change(n);
  }
  std::vector<std::string> Check() const { return tools::CheckCurveFigures(data, figures); }
};

std::string Joined(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += s + "\n";
  return out;
}

TEST(DifficultyCurve, ASetOnTheCurvePassesAndEachWayOffItIsNamed) {
  // The unchanged set must give no message at all, or a message below could not be put down to its
  // case's change.
  ASSERT_EQ(Joined(CurveSet(300, 100).Check()), "");
  struct Case {
    const char* what;
    std::function<void(CurveSet&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"one early level too hard", [](CurveSet& s) { s.Set(3, 0.8); },
       "level 3: first levels: the greedy player wins 80.0 %, needs 85.0 %"},
      {"the first ten too hard on average",
       [](CurveSet& s) { s.ForLevels(1, 10, [&](int n) { s.Set(n, 0.9); }); },
       "levels 1-10: first levels: the greedy player wins 90.0 % on average, needs 95.0 %"},
      {"below the floor", [](CurveSet& s) { s.figures[149].lookahead = Rate(0.15); },
       "level 150: floor: the look-ahead player wins 15.0 %, needs 20.0 %"},
      {"no peaks",
       [](CurveSet& s) {
         // Level 109 takes the rate of 108, and so on, which removes the dips of this hundred and
         // leaves its other levels alone.
         s.ForLevels(101, 200, [&](int n) {
           if (n % 10 == 9) s.Set(n, s.Greedy(n - 1));
         });
       },
       "levels 101-200: rhythm: the ninth levels win"},
      {"no breathers",
       [](CurveSet& s) {
         // The tenth level copies the eighth, since the ninth between them is the dip.
         s.ForLevels(201, 300, [&](int n) {
           if (n % 10 == 0) s.Set(n, s.Greedy(n - 2));
         });
       },
       "levels 201-300: rhythm: the tenth levels win"},
      {"a hundred much easier than the one before",
       [](CurveSet& s) {
         // Dips and lifts are kept, so the rhythm rule stays quiet. The hundred averages 0.945
         // against about 0.76 in the one before, a rise of some 19 points where 10 are allowed.
         s.ForLevels(201, 300, [&](int n) {
           s.Set(n, n % 10 == 9 ? 0.85 : n % 10 == 0 ? 1 : 0.95);
         });
       },
       "at most 10.0 % more"},
      {"a hundred much harder than the one before",
       [](CurveSet& s) { s.ForLevels(201, 300, [&](int n) { s.Set(n, s.Greedy(n) - 0.2); }); },
       "at most 15.0 % less"},
      {"additional levels without peaks",
       [](CurveSet& s) {
         s.ForLevels(301, 400, [&](int n) {
           if (n % 10 == 9) s.Set(n, s.Greedy(n - 1));
         });
       },
       "levels 301-400: rhythm: the ninth additional levels win"},
      {"additional levels without breathers",
       [](CurveSet& s) {
         s.ForLevels(301, 400, [&](int n) {
           if (n % 10 == 0) s.Set(n, s.Greedy(n - 2));
         });
       },
       "levels 301-400: rhythm: the tenth additional levels win"},
      {"additional levels harder than all they replay",
       // Every one much harder, each in its place of the rhythm.
       [](CurveSet& s) { s.ForLevels(301, 350, [&](int n) { s.Set(n, s.Greedy(n) - 0.6); }); },
       "levels 301-350: additional levels: the greedy player wins "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new set for each case, so that changes do not add up.
    CurveSet set(300, 100);
    c.change(set);
    const auto m = set.Check();
    // Exactly one message: a change that trips a second rule as well fails the case.
    ASSERT_EQ(m.size(), 1u) << Joined(m);
    EXPECT_NE(m[0].find(c.message), std::string::npos) << m[0];
  }
}

TEST(DifficultyCurve, ALongSetMustEndWellBelowItsStartAndSmallGroupsAreNotJudged) {
  CurveSet flat(1000, 5);  // five additional levels: too few to compare
  // Each full hundred after the first averages 0.89, so the rhythm holds but nothing declines.
  // Levels 1 to 10 keep their 0.97 and satisfy the rule for first levels.
  flat.ForLevels(11, 1000, [&](int n) {
    const int place = (n - 1) % 10 + 1;
    flat.Set(n, place == 9 ? 0.7 : place == 10 ? 1.0 : 0.9);
  });
  // A rate of 0.1 is far below that of the levels replayed and would be reported if a group of
  // five were judged.
  flat.ForLevels(1001, 1005, [&](int n) { flat.Set(n, 0.1); });
  const auto m = flat.Check();
  ASSERT_EQ(m.size(), 1u) << Joined(m);
  EXPECT_EQ(m[0].rfind("levels 901-1000: decline: wins ", 0), 0u) << m[0];
  EXPECT_NE(m[0].find("needs 30.0 % less than levels 1-100"), std::string::npos) << m[0];
}

TEST(DifficultyCurve, TheCheckMeasuresTheSameWayOnEveryRun) {
  const game::LevelData data = tools::LevelGenerator().GenerateLevelData(30);
  // The two measurements differ in their second argument, 1 and 3, and must still give the same
  // table to the last character.
  const auto a = tools::MeasureForCurveCheck(data, 1);
  const auto b = tools::MeasureForCurveCheck(data, 3);
  EXPECT_EQ(tools::DifficultyCsv(a), tools::DifficultyCsv(b));
  ASSERT_EQ(a.size(), 30u);
  // Entry 0 is level 1 and entry 20 is level 21.
  EXPECT_GT(a[0].greedy.plays, a[20].greedy.plays) << "the first levels get a closer look";
  EXPECT_EQ(Joined(tools::CheckCurveFigures(data, a)), "") << "the authored start keeps the curve";
}

}  // namespace
