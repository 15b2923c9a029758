// The level checks catch each broken rule and name the level and the rule.
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelGenerator.h"
#include "app/Resources.h"
#include "engine/Localization.h"
#include "game/levels/LevelChecks.h"
#include "game/levels/LevelLayout.h"

namespace {

// True when at least one message contains the text as a substring, so a case needs to give only a
// telling part of the message. Extra messages from other rules do not fail it; a test that wants
// silence compares Joined with "" or expects Mentions to be false.
bool Mentions(const std::vector<std::string>& messages, const std::string& text) {
  return std::any_of(messages.begin(), messages.end(),
                     [&](const std::string& m) { return m.find(text) != std::string::npos; });
}

// No messages give an empty string. Tests for a faultless layout compare with "" rather than check
// a flag, so a failure prints the unexpected messages.
std::string Joined(const std::vector<std::string>& messages) {
  std::string out;
  for (const auto& m : messages) out += m + "\n";
  return out;
}

// Level 3 (odd: layer 0 aligned): a 4 x 2 block with one tile above it and
// three shifted tiles on top.
const std::vector<std::string> kSound = {"0,2,4,1", "0,3,4,2", "0,4,4,2", "0,5,4,1",
                                         "0,2,5,1", "0,3,5,2", "0,4,5,2", "0,5,5,1",
                                         "0,4,6,0", "1,2,4,0", "1,3,4,0", "1,4,4,0"};

}  // namespace

TEST(LevelChecks, ASoundLayoutPasses) {
  EXPECT_EQ(Joined(game::levels::CheckLayout(3, kSound)), "");
}

// An entry reads layer, column, row, pile count. On level 3 a layer 1 tile at column c, row r lies
// over layer 0 columns c and c + 1 in rows r and r + 1. So in the pile count case 1,3,4 and 1,4,4
// both cover 0,4,4, whose entry claims 0; in the one corner case 1,4,4 finds only 0,4,4 beneath
// it. Level 4 starts with a shifted layer, so column 8 is already outside there, while on level 3
// the aligned layer's first bad column is 9.
TEST(LevelChecks, EachBrokenRuleIsNamedWithItsLevel) {
  struct Case {
    const char* what;
    int level;
    std::vector<std::string> entries;
    std::string expected;
  } cases[] = {
      {"count", 3, {"0,3,4,0", "0,4,4,0"}, "level 3: tile count"},
      {"empty", 5, {}, "level 5: tile count"},
      {"syntax", 3, {"0,3,4,0", "0,4,x,0", "0,5,4,0"}, "level 3: entry"},
      {"three numbers", 3, {"0,3,4", "0,4,4,0", "0,5,4,0"}, "level 3: entry"},
      {"duplicate", 3, {"0,3,4,0", "0,3,4,0", "0,5,4,0"}, "level 3: unique keys: tile 0,3,4"},
      {"aligned column 9",
       3,
       {"0,9,4,0", "0,4,4,0", "0,5,4,0"},
       "level 3: grid bounds: tile 0,9,4"},
      {"shifted column 8",
       4,
       {"0,8,4,0", "0,4,4,0", "0,5,4,0"},
       "level 4: grid bounds: tile 0,8,4"},
      {"shifted row 9", 4, {"0,3,9,0", "0,4,4,0", "0,5,4,0"}, "level 4: grid bounds: tile 0,3,9"},
      {"negative", 3, {"0,-1,4,0", "0,4,4,0", "0,5,4,0"}, "level 3: grid bounds"},
      {"pile count",
       3,
       {"0,3,4,0", "0,4,4,0", "0,5,4,0", "1,3,4,0", "1,4,4,0", "1,4,5,0"},
       "level 3: pile count: tile 0,4,4 has 0"},
      {"floating",
       3,
       {"0,1,1,0", "0,2,1,0", "0,3,1,0", "1,6,6,0", "1,5,6,0", "1,4,6,0"},
       "level 3: rests on the layer below: tile 1,6,6"},
      {"one corner only",
       3,
       {"0,4,4,1", "0,0,0,0", "0,8,0,0", "1,4,4,0", "1,0,0,0", "1,6,0,0"},
       "rests on the layer below: tile 1,4,4 lies over 1"},
      {"top too small",
       3,
       {"0,3,4,1", "0,4,4,2", "0,5,4,1", "0,3,5,1", "0,4,5,2", "0,5,5,1", "0,1,1,0", "1,3,4,0",
        "1,4,4,0"},
       "level 3: top layer: layer 1 has 2"},
  };
  for (const auto& c : cases) {
    const auto messages = game::levels::CheckLayout(c.level, c.entries);
    // Some layouts break a second rule as well: in the pile count case 1,4,5 has nothing beneath
    // it. Only the expected message is therefore looked for.
    EXPECT_TRUE(Mentions(messages, c.expected)) << c.what << ":\n" << Joined(messages);
  }
}

// The number in a message must agree with its noun by the rule of the language: French uses the
// singular for 0, and Russian has different forms for 1, for 2 to 4 and for 0.
TEST(LevelChecks, TheEditorsVerdictAgreesWithItsCountsInEachLanguage) {
  struct Case {
    const char* code;
    std::vector<std::string> entries;
    std::string expected;
  };
  // Six tiles, so the count rule is met; 1,4,4 covers columns 4 and 5 of rows 4 and 5, where only
  // 0,4,4 lies.
  const std::vector<std::string> oneUnder = {"0,4,4,1", "0,0,0,0", "0,8,0,0",
                                             "1,4,4,0", "1,0,0,0", "1,6,0,0"};
  // The lone 0,1,1 brings the count to nine and the pile counts match the two upper tiles, which
  // leaves the size of the top layer as the broken rule.
  const std::vector<std::string> twoOnTop = {"0,3,4,1", "0,4,4,2", "0,5,4,1", "0,3,5,1", "0,4,5,2",
                                             "0,5,5,1", "0,1,1,0", "1,3,4,0", "1,4,4,0"};
  const Case cases[] = {
      {"en", {"0,3,4,0"}, "tile count: 1 tile, not a positive multiple of 3"},
      {"en", {}, "tile count: 0 tiles, not"},
      {"fr", {}, "nombre de tuiles : 0 tuile, pas"},
      {"ru", {"0,3,4,0"}, "1 плитка — не"},
      {"ru", {"0,3,4,0", "0,4,4,0", "0,5,4,0", "0,6,4,0"}, "4 плитки — не"},
      {"ru", {}, "0 плиток — не"},
      {"en", {"5", "0,4,4,0", "0,5,4,0"}, "entry \"5\" has 1 number, not 4"},
      {"ru", {"0,3,4", "0,4,4,0", "0,5,4,0"}, "в записи «0,3,4» 3 числа, а не 4"},
      {"en", oneUnder, "tile 1,4,4 lies over 1 tile of layer 0, needs 2"},
      {"ru", oneUnder, "плитка 1,4,4 лежит на 1 плитке слоя 0, нужно 2"},
      {"en", twoOnTop, "layer 1 has 2 free tiles, needs 3"},
      {"de", twoOnTop, "Ebene 1 hat 2 freie Plättchen, braucht 3"},
      {"ru", twoOnTop, "на слое 1 2 свободные плитки, нужно 3"},
  };
  for (const auto& c : cases) {
    engine::Localization::Load(app::ResourceDir() + "/i18n", c.code);
    const auto messages = game::levels::LocalizedChecks(nullptr, 3, c.entries);
    EXPECT_TRUE(Mentions(messages, c.expected)) << c.code << ":\n" << Joined(messages);
  }
  // The loaded tables are shared by the whole process; without this the Russian of the last case
  // would stay in use for later tests.
  engine::Localization::SetTables({}, {});
}

TEST(LevelChecks, TutorialRulesOfLevelsOneAndTwo) {
  auto level1 = tools::LevelGenerator::TutorialLayout(1);
  auto level2 = tools::LevelGenerator::TutorialLayout(2);
  // A tile over a pointed tile of level 1 (shifted layer 1 over row 4) leaves it covered.
  auto covered1 = level1;
  // The erased strings must match the generator's entries exactly, pile count included: std::find
  // returns end() for a missing one, and erase must not be given end(). A change to TutorialLayout
  // has to be followed here.
  covered1.erase(std::find(covered1.begin(), covered1.end(), "0,4,4,0"));
  covered1.erase(std::find(covered1.begin(), covered1.end(), "0,5,4,0"));
  // 1,4,4 lies over both 0,4,4 and 0,5,4, so they come back with pile count 1 instead of 0.
  covered1.insert(covered1.end(), {"0,4,4,1", "0,5,4,1", "1,4,4,0"});
  // keep the count a multiple of three: drop a free corner pair and a centre tile
  covered1.erase(std::find(covered1.begin(), covered1.end(), "0,4,5,0"));
  auto m = game::levels::CheckLayout(1, covered1);
  EXPECT_TRUE(Mentions(m, "level 1: tutorial: tap 2 points at 0,4,4, still covered by 1"))
      << Joined(m);
  // The same cell on two layers would deal a fourth tile of a fixed kind.
  auto twice = level1;
  // Only 1,6,6 matters for the expected message; the other two keep the tile count a multiple of
  // three.
  twice.insert(twice.end(), {"1,6,6,0", "1,5,6,0", "1,1,6,0"});
  m = game::levels::CheckLayout(1, twice);
  EXPECT_TRUE(Mentions(m, "level 1: tutorial: column 6, row 6 is on 2 layers")) << Joined(m);
  // Level 2 without slot 5's tile.
  auto missing = level2;
  // Slots count from 0 and taps in the messages from 1, so slot 5 is reported as tap 6.
  missing.erase(std::find(missing.begin(), missing.end(), "0,5,5,1"));
  m = game::levels::CheckLayout(2, missing);
  EXPECT_TRUE(Mentions(m, "level 2: tutorial: tap 6 points at 0,5,5, which is not on the board"))
      << Joined(m);
  // A second top tile over slot 1 keeps it covered after slot 0 is taken.
  auto blocked = level2;
  // The pile count is raised to agree with the extra cover added below. With two tiles over 2,3,4,
  // taking slot 0's still leaves one, hence "covered by 1".
  for (auto& e : blocked)
    if (e == "2,3,4,1") e = "2,3,4,2";
  // On level 2 layer 3 is aligned, so 3,3,5 lies over columns 2 and 3 of rows 4 and 5 and covers
  // 2,3,4. The other two tiles sit at row 2, clear of that cell.
  blocked.insert(blocked.end(), {"3,3,5,0", "3,3,2,0", "3,5,2,0"});
  // Runs the tutorial rules alone on the parsed layout. The result of Parse is dereferenced at
  // once, so the entries must stay well formed.
  m = game::levels::CheckTutorial(*game::levels::Layout::Parse(2, blocked));
  EXPECT_TRUE(Mentions(m, "level 2: tutorial: tap 2 points at 2,3,4, still covered by 1"))
      << Joined(m);
}

TEST(LevelChecks, SetRulesCoverNumberingVarietyAndRhythm) {
  game::LevelData data;
  const auto sound = kSound;
  for (int n = 1; n <= 3; ++n)
    data.tileData[n] = n == 1   ? tools::LevelGenerator::TutorialLayout(1)
                       : n == 2 ? tools::LevelGenerator::TutorialLayout(2)
                                : sound;
  for (int n = 1; n <= 3; ++n) data.tileTypeMaxCnt[n] = 9;
  // Level 4 replays level 3, which has a layout; level 6 points at level 9, which has none. Number
  // 5 is left out on purpose, so the gap shows up as a numbering message for level 6.
  data.tileDataAdditional = {{4, 3}, {6, 9}};
  data.tileTypeMaxCnt[6] = 40;
  auto m = game::levels::CheckLevelSet(data);
  EXPECT_TRUE(Mentions(m, "level 6: numbering")) << Joined(m);
  EXPECT_TRUE(Mentions(m, "level 6: additional level: plays level 9, which has no layout"))
      << Joined(m);
  EXPECT_TRUE(Mentions(m, "level 6: kind base: 40")) << Joined(m);
  // Level 4 has no tileTypeMaxCnt entry either, so this also pins down that an additional level is
  // not reported for lacking one. The colon limits the match to messages about level 4 itself.
  EXPECT_FALSE(Mentions(m, "level 4:")) << Joined(m);

  // Two neighbours with one silhouette, a lopsided layer, a missing kind base.
  game::LevelData same;
  same.tileData[1] = tools::LevelGenerator::TutorialLayout(1);
  same.tileData[2] = tools::LevelGenerator::TutorialLayout(2);
  same.tileData[3] = sound;
  same.tileData[4] = {"0,3,4,0", "0,4,4,0", "0,5,4,0"};
  // The same cells as level 4, though level 5 starts aligned and level 4 shifted: silhouettes are
  // compared across layer kinds, and the later level gets the message.
  same.tileData[5] = {"0,3,4,0", "0,4,4,0", "0,5,4,0"};
  // Level 6 starts shifted, where column c mirrors to 7 - c: 3 and 4 pair up, but 6 would need a
  // tile at column 1.
  same.tileData[6] = {"0,3,4,0", "0,4,4,0", "0,6,4,0"};
  // Stops at 5 so that level 6 has no kind base.
  for (int n = 1; n <= 5; ++n) same.tileTypeMaxCnt[n] = 9;
  m = game::levels::CheckLevelSet(same);
  EXPECT_TRUE(Mentions(m, "level 5: variety: same silhouette as level 4")) << Joined(m);
  EXPECT_TRUE(Mentions(m, "level 6: symmetry")) << Joined(m);
  EXPECT_TRUE(Mentions(m, "level 6: kind base: no tileTypeMaxCnt entry")) << Joined(m);
  EXPECT_TRUE(Mentions(m, "level 4: layer count: 1 layers")) << Joined(m);
}

TEST(LevelChecks, ABreatherHarderThanItsPeakIsReported) {
  tools::LevelGenerator gen;
  game::LevelData data = gen.GenerateLevelData(20);
  // The generated set must start without messages; otherwise the rhythm message below could not be
  // put down to the swap.
  ASSERT_EQ(Joined(game::levels::CheckLevelSet(data)), "");
  std::swap(data.tileData[19],
            data.tileData[20]);  // parity changes too: the check still sees the sizes
  // The kind base moves with its layout, so level 20 takes over both from level 19.
  std::swap(data.tileTypeMaxCnt[19], data.tileTypeMaxCnt[20]);
  EXPECT_TRUE(Mentions(game::levels::CheckLevelSet(data), "level 20: rhythm"));
}

TEST(LevelLayout, SilhouettesCompareOutlinesWhateverTheLayerKinds) {
  // The same three tiles on an aligned (level 3) and a shifted (level 4) bottom layer.
  const std::vector<std::string> row = {"0,2,4,0", "0,3,4,0", "0,4,4,0"};
  EXPECT_EQ(game::levels::Layout::Parse(3, row)->SilhouetteKey(),
            game::levels::Layout::Parse(4, row)->SilhouetteKey());
  // Both sides have three tiles, so the keys must differ by where the tiles lie, not by their
  // number.
  EXPECT_NE(game::levels::Layout::Parse(3, row)->SilhouetteKey(),
            game::levels::Layout::Parse(3, {"0,2,4,0", "0,3,4,0", "0,3,5,0"})->SilhouetteKey());
  // Mirror lines: aligned column c pairs with 8 - c, shifted with 7 - c.
  EXPECT_TRUE(
      game::levels::Layout::Parse(3, {"0,1,4,0", "0,4,4,0", "0,7,4,0"})->IsMirrorSymmetric(false));
  // Shifted pairs: 1 with 6 and 3 with 4.
  EXPECT_TRUE(game::levels::Layout::Parse(4, {"0,1,4,0", "0,3,4,0", "0,4,4,0", "0,6,4,0"})
                  ->IsMirrorSymmetric(false));
  // The columns that pass on level 3 fail on level 4: 1, 4 and 7 would need partners at 6, 3 and
  // 0.
  EXPECT_FALSE(
      game::levels::Layout::Parse(4, {"0,1,4,0", "0,4,4,0", "0,7,4,0"})->IsMirrorSymmetric(false));
}

TEST(LevelChecks, FileFaultsAreFoundOnceForEveryReport) {
  // Level 3: layer 0 aligned, layer 1 shifted; 1,2,4 covers 0,3,4 among others.
  const auto f = game::levels::FindLayoutFaults(
      3, {"0,3,4,1", "0,3,4,0", "0,4,x,0", "0,9,4,0", "0,3,5,0", "1,2,4,0", "-1,0,0,0"});
  EXPECT_EQ(f.malformed, std::vector<std::string>{"0,4,x,0"});
  ASSERT_EQ(f.duplicates.size(), 1u);
  // The duplicates list holds the rejected second entry, with pile count 0; the first, with pile
  // count 1, stays in the layout.
  EXPECT_EQ(f.duplicates[0].pileCnt, 0) << "the first tile at a key is the one kept";
  std::vector<std::string> outside;
  for (const auto& t : f.outsideGrid) outside.push_back(game::levels::FormatEntry(t));
  EXPECT_EQ(outside, (std::vector<std::string>{"0,9,4,0", "-1,0,0,0"}));
  std::vector<std::string> piles;
  for (const auto& [t, cover] : f.wrongPiles)
    piles.push_back(game::levels::FormatEntry(t) + " covered by " + std::to_string(cover));
  // 1,2,4 covers both 0,3,4 and 0,3,5. The kept 0,3,4 says 1 and is right; 0,3,5 says 0 and is
  // listed with the real cover.
  EXPECT_EQ(piles, std::vector<std::string>{"0,3,5,0 covered by 1"});
  // Seven entries less the malformed one and the duplicate. Tiles outside the grid are reported
  // but still kept in the layout.
  EXPECT_EQ(f.layout.tiles.size(), 5u);
}
