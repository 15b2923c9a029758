// stackmatch-tool's crypt, save and levels commands, driven as a designer runs
// them, and the level file checks behind "levels info".
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "LevelFile.h"
#include "StorageTestSupport.h"
#include "engine/storage/PrefStore.h"

namespace {

using storage_test::BinaryPath;
using storage_test::RunCommand;
using storage_test::TempFolder;

// Only the binary's path is quoted here. The arguments go to the shell as written, so a test
// passing a folder or file puts its own quotes round it, and empty arguments run the bare tool.
std::string Tool(const std::string& args) {
  std::string line = "'";
  line += BinaryPath("stackmatch-tool");
  line += "' ";
  line += args;
  return line;
}

// Each row pairs an argument line with a part of the message it must bring. Wrong usage has its
// own status, 2, apart from the 1 that the tests below expect for bad data.
TEST(StorageTool, WrongUsageExitsWith2AndSaysWhy) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "no stackmatch-tool command given"},
      {"frobnicate", "unknown stackmatch-tool command \"frobnicate\""},
      {"crypt", "crypt needs encrypt or decrypt"},
      {"crypt scramble", "unknown crypt command"},
      {"crypt encrypt extra", "unexpected argument \"extra\""},
      {"save", "no save command given"},
      {"save show --data-dir", "--data-dir needs a folder"},
      {"save show --verbose", "unexpected argument"},
      {"levels", "no levels command given"},
      {"levels info", "needs exactly one FILE"},
      {"levels info a b", "needs exactly one FILE"},
      {"levels generate-everything", "unknown levels command"},
  };
  for (const auto& [args, message] : cases) {
    const auto r = RunCommand(Tool(args));
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find(message), std::string::npos) << args << ": " << r.err;
    EXPECT_NE(r.err.find("Usage:"), std::string::npos) << args;
    // Standard output stays empty on wrong usage, so a pipe behind the tool gets no usage text as
    // data.
    EXPECT_EQ(r.out, "") << args;
  }
}

TEST(StorageTool, HelpOnEveryCommand) {
  for (const char* args : {"--help", "crypt --help", "crypt encrypt --help", "save --help",
                           "save show --help", "levels --help", "levels info --help"}) {
    const auto r = RunCommand(Tool(args));
    EXPECT_EQ(r.status, 0) << args;
    // rfind with position 0 can match only at index 0, which makes this a "starts with" check: the
    // usage must be the first thing printed, and on standard output.
    EXPECT_EQ(r.out.rfind("Usage: stackmatch-tool", 0), 0u) << args << ": " << r.out;
  }
}

TEST(StorageTool, CryptRoundTripsThroughStandardStreams) {
  // The key has to be in place before game::Crypt is called in this process, because its results
  // are the expected values for the tool's output.
  storage_test::InstallKey();
  // Ends in a three-byte UTF-8 check mark, so bytes outside ASCII must survive the pipes and the
  // round trip too.
  const std::string text = "{\"tileData\":{}} \xe2\x9c\x93";
  const auto enc = RunCommand(Tool("crypt encrypt"), text);
  ASSERT_EQ(enc.status, 0) << enc.err;
  // Comparing two separate encryptions works only while equal text and key give equal output; a
  // random part in the encryption would break this line.
  EXPECT_EQ(enc.out, game::Crypt::Encrypt(text));  // one line, no line break
  // The added line break stands for text saved by an editor or echo; decrypt has to ignore it.
  const auto dec = RunCommand(Tool("crypt decrypt"), enc.out + "\n");
  ASSERT_EQ(dec.status, 0) << dec.err;
  EXPECT_EQ(dec.out, text);
  // Plain decrypt must give back the original text, while --keep-fill must match what
  // game::Crypt::Decrypt itself returns.
  const auto kept = RunCommand(Tool("crypt decrypt --keep-fill"), enc.out);
  EXPECT_EQ(kept.out, game::Crypt::Decrypt(enc.out));
  // Three characters do not make a full Base64 group of four, so this is refused as bad data with
  // status 1.
  const auto bad = RunCommand(Tool("crypt decrypt"), "abc");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("not Base64"), std::string::npos) << bad.err;
  EXPECT_EQ(RunCommand(Tool("crypt encrypt"), "").out, "");
}

// The steps build on one folder and depend on their order: both sources good, then the file
// broken, then the mirror broken as well. A second, empty folder covers the case of no sources.
TEST(StorageTool, SaveShowNamesEachUnreadableSource) {
  TempFolder dir;
  {
    // The inner block ends the game run before the tool looks at the folder, so the save is read
    // as a finished session left it.
    storage_test::GameRun run(dir.path());
    run.Start().gameSaveData->bestScoreDic[3] = 4200;
    run.app().Quit();
  }
  auto r = RunCommand(Tool("save show --data-dir '" + dir.path() + "'"));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto shown = nlohmann::json::parse(r.out);
  EXPECT_EQ(shown["bestScoreDic"]["3"], 4200);
  // One start in a new folder counts as one opening.
  EXPECT_EQ(shown["openCnt"], 1);
  // A line break and two spaces before a top-level key show indented output; compact JSON would
  // have neither.
  EXPECT_NE(r.out.find("\n  \"propRecDic\""), std::string::npos);  // pretty
  // The source is named on standard error, which leaves standard output as pure JSON for the parse
  // above.
  EXPECT_NE(r.err.find("save file " + (dir / "sav")), std::string::npos) << r.err;

  // A broken file: the mirror serves and the file's problem is named.
  storage_test::WriteFile(dir / "sav", "garbage");
  r = RunCommand(Tool("save show --data-dir '" + dir.path() + "'"));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("save file " + (dir / "sav") + ": unreadable: not Base64"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("record from the save mirror"), std::string::npos) << r.err;
  // The score matches the one set in the game run, so the mirror held the same record as the file.
  EXPECT_EQ(nlohmann::json::parse(r.out)["bestScoreDic"]["3"], 4200);
  EXPECT_EQ(storage_test::ReadFile(dir / "sav"), "garbage");  // the tool changes nothing

  {
    engine::PrefStore p;
    ASSERT_TRUE(p.Open(dir / "prefs.sqlite"));
    // "[1]" decrypts and parses, but is an array, so the mirror fails at a later stage than the
    // file does. The file still holds "garbage", which leaves no source to fall back on.
    p.SetString("sav", game::Crypt::Encrypt("[1]"));
  }
  r = RunCommand(Tool("save show --data-dir '" + dir.path() + "'"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("save mirror"), std::string::npos);
  EXPECT_NE(r.err.find("expected an object"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no readable save record"), std::string::npos) << r.err;

  TempFolder empty;
  r = RunCommand(Tool("save show --data-dir '" + empty.path() + "'"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(": absent"), std::string::npos) << r.err;
  // Opening an SQLite database normally creates it, so this checks that showing a save leaves no
  // new store behind.
  EXPECT_FALSE(engine::Files::Exists(empty / "prefs.sqlite"));
}

// The valid base the other tests break on purpose. Entries read layer, column, row, pile count;
// levels 1 and 2 have layouts of six and three tiles, and level 3 replays level 1's.
game::LevelData GoodLevels() {
  game::LevelData d;
  // Level 1 (odd): layer 0 aligned; the layer-1 tile at (1,1) covers (1,1),(2,1),(1,2),(2,2).
  d.tileData[1] = {"0,1,1,1", "0,2,1,1", "0,1,2,1", "0,2,2,1", "1,1,1,0", "0,5,5,0"};
  d.tileData[2] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
  d.tileTypeMaxCnt[1] = 3;
  d.tileDataAdditional[3] = 1;
  return d;
}

TEST(LevelChecks, WellFormedFileHasNoProblems) {
  const auto r = tools::CheckLevels(GoodLevels());
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(r.problems.empty()) << r.problems.front();
  EXPECT_EQ(r.levelCount, 3);
  EXPECT_EQ(r.authoredCnt, 2);
  EXPECT_EQ(r.additionalCnt, 1);
  // The smallest layout is level 2's three tiles, the largest level 1's six; level 1 also gives
  // the two layers below.
  EXPECT_EQ(r.tiles.min, 3);
  EXPECT_EQ(r.tiles.max, 6);
  EXPECT_EQ(r.layers.max, 2);
}

TEST(LevelChecks, EveryBrokenRuleIsReported) {
  game::LevelData d = GoodLevels();
  d.tileData[2].pop_back();            // 2 entries
  // Zero divides by 3 without a remainder, so the rule has to ask for a positive multiple to catch
  // this.
  d.tileData[4] = {};                  // empty layout
  d.tileDataAdditional[3] = 9;         // plays a level without a layout
  d.tileDataAdditional[2] = 1;         // both authored and additional
  // N is the authored count plus the additional count: levels 1, 2 and 4 plus 2, 3 and 40 give 6,
  // with level 2 counted twice.
  d.tileDataAdditional[40] = 1;        // beyond N = 6, and 5..6 missing
  d.tileData[1][5] = "0,5,x,0";        // malformed
  d.tileData[1].push_back("0,1,1,1");  // a second tile at 0,1,1
  d.tileData[1].push_back("0,9,0,0");  // outside the aligned grid (column 0-8)
  d.tileData[1][0] = "0,1,1,0";        // covered by 1,1,1 but says 0
  const auto r = tools::CheckLevels(d);
  // Searching the formatted report checks the wording a designer sees. Further problems may appear
  // beside the listed ones without failing the test.
  const std::string all = tools::FormatReport(r);
  for (const char* expected :
       {"level 2: 2 tile entries, not a positive multiple of 3",
        "level 4: 0 tile entries, not a positive multiple of 3",
        "additional level 3 plays level 9, which has no layout",
        "levels both authored and additional: 2", "levels outside 1 to N = 6: 40",
        "levels of 1 to N = 6 with no layout: 5-6", "level 1: malformed tile entry \"0,5,x,0\"",
        "level 1: two tiles at 0,1,1",
        "level 1: tile 0,9,0 lies outside the grid of its aligned layer",
        "level 1: tile 0,1,1 has pile count 0 but 1 tile(s) of the layer above cover it"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
}

TEST(StorageTool, LevelsInfoReadsEveryFormAndExitsByTheChecks) {
  TempFolder dir;
  storage_test::InstallKey();
  const game::LevelData good = GoodLevels();
  const auto bson = good.ToBson();
  storage_test::WriteFile(dir / "levels.dat", game::Crypt::Encrypt(good.ToJson()));
  storage_test::WriteFile(dir / "levels.json", good.ToJson());
  storage_test::WriteFile(dir / "levels.bson", std::string(bson.begin(), bson.end()));
  storage_test::WriteFile(dir / "newline.dat", game::Crypt::Encrypt(good.ToJson()) + "\r\n");
  struct Case {
    const char* file;
    const char* form;
    bool gameReadsIt;  // as a level file; the others are a problem
  };
  for (const Case& c :
       {Case{"levels.dat", "encrypted JSON", true}, Case{"newline.dat", "encrypted JSON", true},
        Case{"levels.json", "JSON", false}, Case{"levels.bson", "BSON", true}}) {
    SCOPED_TRACE(c.file);
    const auto r = RunCommand(Tool("levels info '" + (dir / c.file) + "'"));
    EXPECT_EQ(r.status, c.gameReadsIt ? 0 : 1) << r.err;
    // The colon and line break pin the whole name: ": JSON" is found neither in ": encrypted JSON"
    // nor in ": BSON".
    EXPECT_NE(r.out.find(std::string(": ") + c.form + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level count N: 3 (2 authored, 1 additional)"), std::string::npos)
        << r.out;
    // Compares both ways: "problems: none" must be there for a form the game reads and missing for
    // plain JSON.
    EXPECT_EQ(r.out.find("problems: none") != std::string::npos, c.gameReadsIt) << r.out;
    if (!c.gameReadsIt) {
      EXPECT_NE(r.out.find("the game reads level files (levels.dat, levelData.txt) only in the "
                           "encrypted text form"),
                std::string::npos)
          << r.out;
    }
  }
  game::LevelData broken = good;
  // Two numbers instead of four. Level 2 keeps three entries, so the count rule still holds and
  // the malformed entry is what fails.
  broken.tileData[2][0] = "0,0";
  storage_test::WriteFile(dir / "broken.dat", game::Crypt::Encrypt(broken.ToJson()));
  auto r = RunCommand(Tool("levels info '" + (dir / "broken.dat") + "'"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("malformed tile entry \"0,0\""), std::string::npos) << r.out;
  // "!" is outside the Base64 alphabet. The file cannot be decoded, so the message comes on
  // standard error instead of in the report.
  storage_test::WriteFile(dir / "junk.dat", "junk!");
  r = RunCommand(Tool("levels info '" + (dir / "junk.dat") + "'"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not Base64"), std::string::npos) << r.err;
  r = RunCommand(Tool("levels info '" + (dir / "none.dat") + "'"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot open"), std::string::npos) << r.err;
}

}  // namespace
