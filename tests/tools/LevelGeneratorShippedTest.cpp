// The shipped level file: the committed resources/levels/levels.dat decrypts,
// keeps every level check and the difficulty curve, is exactly what the
// generator writes now, and is what the game loads; the designer commands read it.
#include <gtest/gtest.h>

#include <set>

#include "DifficultyCurve.h"
#include "LevelDifficulty.h"
#include "LevelGenerator.h"
#include "ShippedLevels.h"
#include "app/SceneBuilder.h"
#include "engine/Application.h"
#include "game/GameData.h"
#include "game/StorageTestSupport.h"
#include "game/levels/LevelChecks.h"

namespace {

using storage_test::RunCommand;
using storage_test::TempFolder;

// The committed level file is held against a record built afresh by the generator, against the
// level and curve checks, and against what the game and the command-line tool make of it. Built
// makes that record once and the tests share it, so a test that needs a variant works on a copy.
// Tool puts together command lines for the built program, whose exit status and output are then
// checked. Files written on the way go to temporary folders, and the committed file is only read.
const std::string kShippedPath =
    std::string(STACKMATCH_TEST_DIR) + "/../resources/levels/levels.dat";

// One build of the record per test program run.
const game::LevelData& Built() {
  // The initialiser runs at the first call only. If the build fails, the failure is recorded in
  // the test that called first, and an empty record is kept, so later tests fail in their
  // comparisons instead of reading an empty optional.
  static const game::LevelData data = [] {
    std::string error;
    auto d = tools::BuildShippedLevelData(&error);
    EXPECT_TRUE(d) << error;
    return d.value_or(game::LevelData{});
  }();
  return data;
}

std::string Tool(const std::string& args) {
  // Only the program's path is quoted here. The arguments are passed on as they are, so callers
  // quote their own paths.
  return storage_test::Quoted(storage_test::BinaryPath("stackmatch-tool")) + " " + args;
}

}  // namespace

TEST(ShippedLevels, TheCommittedFileIsTheGeneratorsOutputAndKeepsEveryCheck) {
  storage_test::InstallKey();
  const std::string text = storage_test::ReadFile(kShippedPath);
  ASSERT_FALSE(text.empty()) << kShippedPath;
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << "one line of Base64";
  std::string json = game::Crypt::Decrypt(text);
  // Stops the test before parsing if the decrypted text does not start as a level record.
  ASSERT_EQ(json.rfind("{\"tileData\":{", 0), 0u);
  const game::LevelData file = game::LevelData::FromJson(json);
  // 1455 authored levels and 1433 additional ones.
  EXPECT_EQ(file.LevelCount(), 2888);
  // The parts are compared one by one before the whole text, so a difference shows which part has
  // changed. The text comparison further down also needs the encoding to give the same result for
  // the same record every time.
  EXPECT_EQ(file.tileData, Built().tileData);
  EXPECT_EQ(file.tileTypeMaxCnt, Built().tileTypeMaxCnt);
  EXPECT_EQ(file.tileDataAdditional, Built().tileDataAdditional);
  EXPECT_EQ(text, tools::EncodeShippedLevelData(Built()))
      << "regenerate with: stackmatch-tool levels generate "
         "resources/levels/levels.dat";
  auto problems = game::levels::CheckLevelSet(file);
  for (auto& p : tools::CheckDifficultyCurve(file)) problems.push_back(std::move(p));
  // Reports at most twenty problems, without stopping at the first. With 25 problems the test
  // prints 20 and fails all the same.
  for (size_t i = 0; i < problems.size() && i < 20; ++i) ADD_FAILURE() << problems[i];
}

// The second tutorial level is a new player's second level: a simple greedy
// player wins it nearly always, dealt at base streaks and as it comes right
// after the first level's win, which adds one to its kind base.
TEST(ShippedLevels, TheSecondTutorialLevelIsWonByASimpleGreedyPlayer) {
  // A copy, because the built record is shared by the other tests.
  game::LevelData afterWin = Built();
  afterWin.tileTypeMaxCnt[2] += 1;
  tools::DifficultyOptions options;
  // At a required rate of 0.98, at most 80 of the 4000 plays may be lost.
  options.plays = 4000;
  // Only the greedy player's figures are checked below, so no plays are spent on the look-ahead
  // player.
  options.lookaheadPlays = 0;
  options.levels = {2};
  const game::LevelData* sets[] = {&Built(), &afterWin};
  for (const game::LevelData* data : sets) {
    const std::vector<tools::LevelFigures> figures = tools::MeasureDifficulty(*data, options);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0].greedy.plays, 4000);
    EXPECT_GE(figures[0].greedy.WinRate(), 0.98) << "kind base " << data->GetKindBase(2);
  }
}

TEST(ShippedLevels, AdditionalLevelsReplayEachLaterAuthoredLevelOnce) {
  const auto& add = Built().tileDataAdditional;
  // As many as the levels 23 to 1455: 1455 - 23 + 1 = 1433. With the first key 1456 and the last
  // 2888, this count also proves that the numbering has no gaps.
  ASSERT_EQ(add.size(), 1433u);
  EXPECT_EQ(add.begin()->first, 1456);
  EXPECT_EQ(add.rbegin()->first, 2888);
  std::multiset<int> targets;
  for (const auto& [n, target] : add) {
    targets.insert(target);
    if (n <= 2855) {  // blocks of fifty: 1456 + 50 i + j plays one of 23 + 50 i to 72 + 50 i
      // Whole-number division gives the block: for level 1510, 54 / 50 is 1, so its target lies
      // between 73 and 122. The 28 full blocks end at level 2855.
      const int first = 23 + 50 * ((n - 1456) / 50);
      EXPECT_GE(target, first) << n;
      EXPECT_LE(target, first + 49) << n;
    } else {
      // The last block is short: levels 2856 to 2888 are 33 levels for the 33 targets 1423 to
      // 1455. The upper end is covered by the count below.
      EXPECT_GE(target, 1423) << n;
    }
  }
  // 1433 levels each found once among 1433 targets leave no room for a repeat or for a target
  // outside the range.
  for (int lv = 23; lv <= 1455; ++lv) EXPECT_EQ(targets.count(lv), 1u) << lv;
  // Additional levels keep the dealer's default kind count.
  EXPECT_EQ(Built().GetKindBase(2000), game::LevelData::kDefaultKindBase);
}

TEST(ShippedLevels, TheGameLoadsTheShippedFileAtStartUp) {
  storage_test::InstallKey();
  TempFolder dir;
  engine::Application app;
  // The storage is pointed at the temporary folder before the scene is built, so that start-up
  // works on an empty data folder.
  ASSERT_TRUE(app.storage().SetDataPath(dir.path()));
  app::Options options;
  options.dataDir = dir.path();
  options.headless = true;
  app::BuildScene(app, options);
  // The instance appears while the scene is built; the test stops here if it did not, since the
  // next line reads through it.
  ASSERT_NE(game::GameData::instance, nullptr);
  const auto& loaded = game::GameData::instance->levelData;
  ASSERT_TRUE(loaded) << "the shipped level file did not load";
  EXPECT_EQ(loaded->LevelCount(), 2888);
  EXPECT_EQ(loaded->tileData, Built().tileData);
}

TEST(ShippedLevels, GenerateWritesTheShippedFile) {
  TempFolder dir;
  const std::string out = dir / "levels.dat";
  auto r = RunCommand(Tool("levels generate " + storage_test::Quoted(out)));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("2888 levels (1455 authored, 1433 additional)"), std::string::npos) << r.out;
  // The files are compared as raw text without decrypting either, so no key is installed in this
  // test; the tool runs as a process of its own.
  EXPECT_EQ(storage_test::ReadFile(out), storage_test::ReadFile(kShippedPath));
  // The command takes exactly one path: none or two is a usage error with status 2, while a path
  // that cannot be written, below, gives status 1.
  for (const char* args : {"levels generate", "levels generate a b"})
    EXPECT_EQ(RunCommand(Tool(args)).status, 2) << args;
  r = RunCommand(
      Tool("levels generate " + storage_test::Quoted(dir / "no/such/folder/levels.dat")));
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(r.err.empty());
}

TEST(ShippedLevels, DesignersReviewASetWithShowCheckAndInfo) {
  // The first twelve authored levels and one additional level, encrypted as shipped.
  storage_test::InstallKey();
  game::LevelData data = tools::LevelGenerator().GenerateLevelData(12);
  // Number 13 follows directly on the twelve authored levels, so the set stays without a gap.
  data.tileDataAdditional[13] = 5;
  TempFolder dir;
  // Already quoted, for command lines only. The file is written through the plain path, as the
  // quotes would otherwise become part of its name.
  const std::string file = storage_test::Quoted(dir / "levels.dat");
  storage_test::WriteFile(dir / "levels.dat", tools::EncodeShippedLevelData(data));

  auto r = RunCommand(Tool("levels show " + file + " 1"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.out.rfind("level 1: 30 tiles, 2 layers, kind base 9\nlayer 0 (aligned, 26 tiles)\n", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find("\n 8  . 1 2 1 . 1 2 1 .\n"), std::string::npos)
      << r.out;  // the heart's lobes under layer 1
  EXPECT_NE(r.out.find("\n 4  . . . 0 0 0 . . .\n"), std::string::npos)
      << r.out;  // its point, the first triple
  r = RunCommand(Tool("levels show " + file + " 13"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("level 13 (plays the layout of level 5): ", 0), 0u) << r.out;

  r = RunCommand(Tool("levels check " + file));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("13 levels, every check passes"), std::string::npos) << r.out;

  r = RunCommand(Tool("levels info " + file));
  EXPECT_EQ(r.status, 0) << r.err;
  // Thirteen levels but twelve silhouettes, as level 13 repeats the layout of level 5.
  EXPECT_NE(r.out.find("distinct silhouettes: 12\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("kind bases: 8x1 9x7 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n   12 "), std::string::npos) << "one line per authored level:\n" << r.out;

  // A broken layout fails the check and names the level and the rule.
  data.tileData[7].pop_back();
  // Written under another name, so the sound file stays available to the cases below.
  storage_test::WriteFile(dir / "broken.dat", tools::EncodeShippedLevelData(data));
  r = RunCommand(Tool("levels check " + storage_test::Quoted(dir / "broken.dat")));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("level 7: tile count"), std::string::npos) << r.out;

  // The number is the expected exit status: 2 for a command line that is wrong in itself, such as
  // level 0, "3x" or a missing argument, and 1 for a proper request that cannot be met, such as
  // level 14 of 13 or a missing file. "3x" must not be read as 3.
  const std::pair<std::string, int> wrong[] = {
      {"levels show " + file + " 0", 2},
      {"levels show " + file + " 3x", 2},
      {"levels show " + file, 2},
      {"levels show " + file + " 14", 1},
      {"levels show " + storage_test::Quoted(dir / "missing.dat") + " 1", 1},
      {"levels check", 2},
      {"levels check " + storage_test::Quoted(dir / "missing.dat"), 1},
  };
  for (const auto& [args, status] : wrong) {
    r = RunCommand(Tool(args));
    EXPECT_EQ(r.status, status) << args << ": " << r.err;
    // Whatever the status, the reason has to appear on the error output.
    EXPECT_FALSE(r.err.empty()) << args;
  }
  EXPECT_NE(
      RunCommand(Tool("levels show " + file + " 14")).err.find("has no level 14 (levels 1 to 13)"),
      std::string::npos);
}
