// Rich-text markup of interface texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RichText.h"

using namespace engine;

namespace {

// A line as "text@size" pieces, e.g. {"3 Hit@40"}.
std::vector<std::vector<std::string>> Flat(const std::string& s, bool rich = true) {
  std::vector<std::vector<std::string>> out;
  // The base style is size 48, not bold, so text outside tags shows up as "@48".
  for (const TextLine& l : ParseRichText(s, TextStyle{48, false, Color::White()}, rich)) {
    // Added before its runs are read, so a line without runs still appears, as an empty list.
    out.push_back({});
    for (const TextRun& r : l.runs)
      out.back().push_back(r.text + "@" + std::to_string(static_cast<int>(r.style.size)) +
                           (r.style.bold ? "b" : ""));
  }
  return out;
}

using Lines = std::vector<std::vector<std::string>>;

// Each closing tag returns to the style around it: in the nested case "d" goes back to 20 and "e"
// to 48. A closing tag with nothing to close stays as text. Empty input still gives one line, and
// a lone line break gives two.
TEST(RichText, Table) {
  struct Case {
    const char* input;
    Lines expected;
  } cases[] = {
      {"900", {{"900@48"}}},
      // The floating score of a combo.
      {"<size=40>3 Hit</size>\n900", {{"3 Hit@40"}, {"900@48"}}},
      {"a<size=20>b<size=10>c</size>d</size>e", {{"a@48", "b@20", "c@10", "d@20", "e@48"}}},
      {"<b>Bold</b> and <size=30><b>both</b></size>", {{"Bold@48b", " and @48", "both@30b"}}},
      // Not tags: kept as they are.
      {"a < b > c", {{"a < b > c@48"}}},
      {"<size=big>x</size>", {{"<size=big>x</size>@48"}}},
      {"<size=>x", {{"<size=>x@48"}}},
      {"x</size>", {{"x</size>@48"}}},
      {"<unknown>x", {{"<unknown>x@48"}}},
      {"<<size=20>x", {{"<@48", "x@20"}}},
      // Unclosed: the style runs to the end.
      {"<size=20>open", {{"open@20"}}},
      // Sizes are kept to a sane range.
      {"<size=99999>x</size><size=0>y</size>", {{"x@500", "y@1"}}},
      {"", {{}}},
      {"\n", {{}, {}}},
      {"a\r\nb", {{"a@48"}, {"b@48"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Flat(c.input), c.expected) << "input: " << c.input;
}

TEST(RichText, ColoursAndPlainMode) {
  const auto lines = ParseRichText(
      "<color=#FF0000>red</color><color=#00FF0080>half</color><color=white>w</color>", TextStyle{});
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].runs.size(), 3u);
  EXPECT_EQ(lines[0].runs[0].style.color, (Color{1, 0, 0, 1}));
  // Eight digits carry the alpha in the last two: 0x80 is 128, so 128 / 255.
  EXPECT_NEAR(lines[0].runs[1].style.color.a, 128.f / 255.f, 1e-6);
  EXPECT_EQ(lines[0].runs[2].style.color, Color::White());
  // G is not a hex digit, so the tag is kept as text, and so is the closing tag that then matches
  // nothing.
  EXPECT_EQ(Flat("<color=#GG0000>x</color>"), (Lines{{"<color=#GG0000>x</color>@48"}}));
  // Typed text is never markup.
  EXPECT_EQ(Flat("<size=40>3</size>", false), (Lines{{"<size=40>3</size>@48"}}));
  // Stripping removes the tags but keeps the line break.
  EXPECT_EQ(StripRichText("<size=40>3 Hit</size>\n900"), "3 Hit\n900");
}

}  // namespace
