// The designers' printouts of a level and of a whole set.
#include <gtest/gtest.h>

#include "LevelText.h"

namespace {

// Level 4 (even): layer 0 shifted, layer 1 aligned.
const std::vector<std::string> kSmall = {"0,3,4,1", "0,4,4,1", "1,4,5,0"};

}  // namespace

TEST(LevelText, PrintsEachLayerWithPileCountsAndTheViewFromAbove) {
  const std::string text = tools::FormatLayoutText(*game::levels::Layout::Parse(4, kSmall));
  // Layer grids print the highest row first and show each entry's fourth number at its column and
  // row. The view from above shows layer numbers on a grid of half tiles, so shifted layers fit
  // between aligned ones: after a margin of 4, layer 1's column 4 lands at 4 + 2*4 = 12, and layer
  // 0's shifted column 3 at 4 + 2*3 + 1 = 11. Empty rows there carry no trailing spaces.
  const std::string expected =
      "layer 0 (shifted, 2 tiles)\n"
      " 8   . . . . . . . .\n 7   . . . . . . . .\n 6   . . . . . . . .\n 5   . . . . . . . .\n"
      " 4   . . . 1 1 . . .\n"
      " 3   . . . . . . . .\n 2   . . . . . . . .\n 1   . . . . . . . .\n 0   . . . . . . . .\n"
      "     0 1 2 3 4 5 6 7\n"
      "layer 1 (aligned, 1 tile)\n"
      " 9  . . . . . . . . .\n 8  . . . . . . . . .\n 7  . . . . . . . . .\n 6  . . . . . . . . .\n"
      " 5  . . . . 0 . . . .\n"
      " 4  . . . . . . . . .\n 3  . . . . . . . . .\n 2  . . . . . . . . .\n 1  . . . . . . . . .\n"
      " 0  . . . . . . . . .\n"
      "    0 1 2 3 4 5 6 7 8\n"
      "from above (highest layer at each place)\n"
      "\n\n\n\n\n\n\n\n"
      "            1\n"
      "           0 0\n"
      "\n\n\n\n\n\n\n\n\n";
  EXPECT_EQ(text, expected);
}

TEST(LevelText, ALevelOfARecordNamesWhatItPlays) {
  game::LevelData data;
  data.tileData[1] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
  data.tileData[2] = kSmall;
  data.tileDataAdditional[3] = 2;
  data.tileTypeMaxCnt[2] = 10;
  // 52 characters take in the 40 of the header, its newline and the first 11 of the layer title.
  EXPECT_EQ(tools::FormatLevelText(data, 2).substr(0, 52),
            "level 2: 3 tiles, 2 layers, kind base 10\nlayer 0 (sh");
  // An additional level keeps its own kind base and the layer kinds of the layout it plays.
  const std::string third = tools::FormatLevelText(data, 3);
  // Level 3 has no kind base set, so 12 is the fallback; 10 would mean it was taken from level 2.
  EXPECT_EQ(third.substr(0, third.find('\n')),
            "level 3 (plays the layout of level 2): 3 tiles, 2 layers, kind base 12");
  // Shifting follows the parity of the layout's level, 2, not of the odd level being played.
  EXPECT_NE(third.find("layer 0 (shifted"), std::string::npos);
  // A level with neither a layout nor a reference to one gives empty text.
  EXPECT_EQ(tools::FormatLevelText(data, 4), "");
  data.tileData[1] = {"0,0,zero,0"};
  EXPECT_EQ(tools::FormatLevelText(data, 1),
            "level 1: entry \"0,0,zero,0\" is not four integers\n");
}

TEST(LevelText, TheSummaryCountsLevelsSilhouettesAndKindBases) {
  game::LevelData data;
  data.tileData[1] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
  data.tileData[2] = kSmall;
  data.tileData[3] = {"0,5,0,0", "0,6,0,0", "0,7,0,0"};  // level 1's outline, moved
  // A level that borrows its layout adds no row and no kind base to the summary.
  data.tileDataAdditional[4] = 1;
  data.tileTypeMaxCnt = {{1, 9}, {2, 9}, {3, 11}};
  const std::string text = tools::FormatSummaryText(game::levels::SummarizeLevelSet(data));
  // Silhouettes are numbered from 0 in order of first appearance, so level 3 repeats level 1's 0.
  EXPECT_EQ(text,
            "distinct silhouettes: 2\n"
            "kind bases: 9x2 11x1\n"
            "level tiles layers base silhouette\n"
            "    1     3      1    9          0\n"
            "    2     3      2    9          1\n"
            "    3     3      1   11          0\n");
}
