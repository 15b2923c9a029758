// The game binaries' command line: what each option sets, and the message a
// wrong one gives.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Splits "a b c" into words and parses them after a program name.
std::optional<app::Options> Parse(const std::string& line, std::string& error) {
  // The first word takes the place of the program name, as in a real argv.
  std::vector<std::string> words{"stackmatch"};
  std::istringstream in(line);
  // Reading with >> splits on white space and cannot yield an empty word, so '' in a test line
  // stands for an empty argument. An argument with a space in it cannot be written here.
  for (std::string w; in >> w;) words.push_back(w == "''" ? "" : w);
  std::vector<char*> argv;
  // The pointers lead into the strings of words, so they are taken only once the vector has
  // stopped growing; a later push_back could move the strings and leave them dangling.
  for (auto& w : words) argv.push_back(w.data());
  // Tests reuse one error string, so a message from an earlier parse must not linger.
  error.clear();
  return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(GameOptionsParse, ValuesLandInTheirFields) {
  std::string error;
  // Many options share one line, which also shows that they do not disturb each other: -h at the
  // end sets help and the values before it are still kept.
  const auto o = Parse(
      "--data-dir /tmp/d --seed 42 --size 640x960 --safe-area 0,10,640,900 --offline "
      "--ads fail-show --lang de --level 7 --screenshot s.png --reduced-motion -h",
      error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->width, 640);
  EXPECT_EQ(o->height, 960);
  EXPECT_TRUE(o->sizeGiven);
  // The safe area is kept both as the text given and as numbers; 10 and 900 are its second and
  // fourth parts.
  EXPECT_EQ(o->safeArea, "0,10,640,900");
  EXPECT_FLOAT_EQ(o->safeY, 10);
  EXPECT_FLOAT_EQ(o->safeH, 900);
  EXPECT_TRUE(o->offline);
  EXPECT_TRUE(o->reducedMotion);
  EXPECT_EQ(o->ads, "fail-show");
  EXPECT_EQ(o->lang, "de");
  EXPECT_EQ(o->level, 7);
  EXPECT_EQ(o->screenshot, "s.png");
  EXPECT_TRUE(o->help);
  // Neither --screenshot nor --offline turns headless on; the script case below does.
  EXPECT_FALSE(o->headless);

  // A lone dash is accepted as the option's value, although it begins like an option.
  const auto script = Parse("--script -", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->script, "-");
  EXPECT_TRUE(script->headless) << "a script runs headless";

  // For disk the mode and the file are split at the colon: "disk:/tmp/m.raw" gives the mode
  // "disk", and the path is checked separately after the loop.
  const std::pair<const char*, const char*> audio[] = {
      {"--audio device", "device"}, {"--audio none", "none"}, {"--audio disk:/tmp/m.raw", "disk"}};
  for (auto& [line, mode] : audio) {
    const auto a = Parse(line, error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->audio, mode) << line;
  }
  EXPECT_EQ(Parse("--audio disk:/tmp/m.raw", error)->audioFile, "/tmp/m.raw");

  // An empty line leaves just the program name, so these are the defaults.
  const auto plain = Parse("", error);
  ASSERT_TRUE(plain) << error;
  EXPECT_FALSE(plain->audio) << "the run decides: a device in a window, none headless";
  EXPECT_EQ(plain->ads, "ready");
  EXPECT_FALSE(plain->sizeGiven);
  EXPECT_FALSE(plain->seed);
}

TEST(GameOptionsParse, WrongValuesGiveTheirMessage) {
  struct Case {
    const char* line;
    const char* message;  // the whole message
  };
  // Several cases sit one step outside a limit: 63 and 16385 for --size, 17 letters for --lang, 0
  // and 241 for --fps, and a width of 1081 against the default screen of 1080. The nan cases
  // matter because NaN makes every ordered comparison false, so a test such as "width <= 0" would
  // not catch it. The 50-digit seed shows that a long value is quoted with its first 40 characters
  // and then "...".
  const Case cases[] = {
      {"--seed", "--seed needs a value"},
      {"--seed x", "--seed needs a whole number, not \"x\""},
      {"--seed -1", "--seed needs a whole number, not \"-1\""},
      {"--size 63x100", "--size needs WIDTHxHEIGHT in pixels (64 to 16384), not \"63x100\""},
      {"--size 64x16385", "--size needs WIDTHxHEIGHT in pixels (64 to 16384), not \"64x16385\""},
      {"--size 100", "--size needs WIDTHxHEIGHT in pixels (64 to 16384), not \"100\""},
      {"--safe-area 1,2,3", "--safe-area needs X,Y,W,H in pixels, not \"1,2,3\""},
      {"--safe-area 0,0,0,5", "--safe-area needs X,Y,W,H in pixels, not \"0,0,0,5\""},
      {"--safe-area 0,0,1081,100", "--safe-area lies outside the screen"},
      {"--safe-area nan,nan,nan,nan",
       "--safe-area needs X,Y,W,H in pixels, not \"nan,nan,nan,nan\""},
      {"--safe-area 0,0,inf,100", "--safe-area needs X,Y,W,H in pixels, not \"0,0,inf,100\""},
      {"--safe-area 0,-nan,100,100", "--safe-area needs X,Y,W,H in pixels, not \"0,-nan,100,100\""},
      {"--seed 12345678901234567890123456789012345678901234567890",
       "--seed needs a whole number, not \"1234567890123456789012345678901234567890...\""},
      {"--averyveryveryveryveryveryveryverylongoption",
       "unknown option \"--averyveryveryveryveryveryveryverylongo...\" (see --help)"},
      {"--ads sometimes", "--ads needs ready, none, fail-load or fail-show, not \"sometimes\""},
      {"--lang ''", "--lang needs a language code such as en"},
      {"--lang abcdefghijklmnopq", "--lang needs a language code such as en"},
      {"--level 0", "--level needs a level number from 1, not \"0\""},
      {"--data-dir ''", "--data-dir needs a folder"},
      {"--audio loud", "--audio needs device, none or disk:FILE, not \"loud\""},
      {"--audio disk:", "--audio needs device, none or disk:FILE, not \"disk:\""},
      {"--fps 0", "--fps needs a whole number from 1 to 240, not \"0\""},
      {"--fps 241", "--fps needs a whole number from 1 to 240, not \"241\""},
      {"--fps 30.5", "--fps needs a whole number from 1 to 240, not \"30.5\""},
      {"--verbose", "unknown option \"--verbose\" (see --help)"},
      {"headless", "unknown option \"headless\" (see --help)"},
  };
  // Each case gets a fresh error string and must both fail and give exactly its message. EXPECT
  // rather than ASSERT lets the remaining cases run after a mismatch.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.line, error)) << c.line;
    EXPECT_EQ(error, c.message) << c.line;
  }
  std::string error;
  // The accepted side of the limits: 64 and 16384 are the smallest and largest sizes, and the
  // language code has 16 letters, one fewer than the refused one.
  EXPECT_TRUE(Parse("--size 64x16384 --lang abcdefghijklmnop", error)) << error;
  const auto capped = Parse("--fps 30", error);
  ASSERT_TRUE(capped) << error;
  EXPECT_EQ(capped->fps, 30);
  EXPECT_TRUE(Parse("--size 800x600 --safe-area 0,0,800,600", error))
      << "the safe area follows --size: " << error;
}

TEST(GameOptionsUsage, ListsEveryOptionInColumns) {
  const std::string text = app::UsageText("stackmatch");
  // Searching backwards from position 0 can match only at the very start, so this is a "starts
  // with" test.
  EXPECT_EQ(text.rfind("Usage: stackmatch [options]\n", 0), 0u);
  // The leading line break and two spaces tie each entry to the start of a line, and the fixed gap
  // checks that the descriptions line up, 25 characters in. Entries that end in a line break pin
  // the whole line; those for --safe-area and --script pin only its beginning.
  for (const char* line : {
           "\n  --data-dir DIR         keep the save file and preferences in DIR\n",
           "\n  --size WxH             screen size in pixels (default 1080x1920)\n",
           "\n  --safe-area X,Y,W,H    simulate a safe area",
           "\n  --offline              no network reachable\n",
           "\n  --ads MODE             rewarded videos: ready | none | fail-load | fail-show\n",
           "\n  --script FILE|-        run headless commands",
           "\n  --help                 show this text\n",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
  // The spaces around the name make it match as a whole word after an indent, so a mention inside
  // another description, with a single space before it, does not count.
  for (const char* option :
       {"--data-dir", "--seed", "--size", "--safe-area", "--offline", "--ads", "--lang", "--level",
        "--headless", "--script", "--screenshot", "--audio", "--fps", "--help"})
    EXPECT_NE(text.find(std::string("  ") + option + " "), std::string::npos) << option;
}

}  // namespace
