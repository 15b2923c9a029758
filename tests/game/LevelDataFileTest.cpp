// The level record: its JSON and BSON forms, tolerant reading, malformed tile
// entries, and the lookups every level number goes through.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "app/Resources.h"
#include "app/StorageSetup.h"
#include "engine/storage/Files.h"
#include "engine/storage/Json.h"
#include "game/Cript.h"
#include "game/Helper.h"
#include "game/LevelData.h"
#include "game/LevelJsonReaders.h"
#include "game/PlayRules.h"

namespace {

using game::LevelData;

// Two authored levels of three entries each, with additional levels 3 and 4 replaying levels 1 and
// 2. The gaps matter as much as the values: levels 1 and 3 have no kind count, which the lookup
// tests use to reach the default. Changing a value here moves the literal JSON below and those
// lookups.
LevelData Sample() {
  LevelData d;
  d.tileData[1] = {"0,1,1,1", "1,1,1,0", "0,2,2,0"};
  d.tileData[2] = {"2,5,7,1", "3,5,7,0", "0,0,0,0"};
  d.tileTypeMaxCnt[2] = 8;
  d.tileTypeMaxCnt[4] = 5;
  d.tileDataAdditional[3] = 1;
  d.tileDataAdditional[4] = 2;
  return d;
}

TEST(LevelDataJson, CompactWithTheThreeMembersInOrder) {
  // The comparison is byte for byte, so it fixes the member order, the ascending level numbers and
  // the absence of spaces all at once.
  EXPECT_EQ(
      Sample().ToJson(),
      "{\"tileData\":{\"1\":[\"0,1,1,1\",\"1,1,1,0\",\"0,2,2,0\"],\"2\":[\"2,5,7,1\",\"3,5,7,0\","
      "\"0,0,0,0\"]},\"tileTypeMaxCnt\":{\"2\":8,\"4\":5},\"tileDataAdditional\":{\"3\":1,\"4\":2}"
      "}");
  // An empty map is still written as an empty object and not left out.
  EXPECT_EQ(LevelData().ToJson(),
            "{\"tileData\":{},\"tileTypeMaxCnt\":{},\"tileDataAdditional\":{}}");
}

TEST(LevelDataJson, TolerantReader) {
  // Any member order, unknown members, a missing map, trailing NULs.
  const LevelData d =
      LevelData::FromJson(std::string("{\"tileDataAdditional\":{\"2\":1},\"editorNote\":\"x\","
                                      "\"tileData\":{\"1\":[\"0,0,0,0\"]}}") +
                          std::string(2, '\0'));
  EXPECT_EQ(d.tileData.at(1), std::vector<std::string>{"0,0,0,0"});
  EXPECT_EQ(d.tileDataAdditional.at(2), 1);
  // A map missing from the text leaves an empty map and is not a fault.
  EXPECT_TRUE(d.tileTypeMaxCnt.empty());
  EXPECT_EQ(LevelData::FromJson("{}").LevelCount(), 0);
  // Unknown members are skipped whatever they hold, at any depth.
  const LevelData skipped = LevelData::FromJson(
      "{\"a\":[[1,{\"tileData\":{\"9\":[\"0,0,0,0\"]}}],\"x\"],\"b\":{\"c\":{}},\"d\":null,"
      "\"tileTypeMaxCnt\":{\"3\":7},\"e\":1.5}");
  // Level 9 sits in a member called tileData, but inside two lists under "a". Only a member of the
  // outermost object counts, so nothing may arrive here.
  EXPECT_TRUE(skipped.tileData.empty());
  EXPECT_EQ(skipped.tileTypeMaxCnt, (std::map<int, int>{{3, 7}}));
  EXPECT_EQ(LevelData::FromJson(Sample().ToJson()).ToJson(), Sample().ToJson());
}

// Only the exception type is checked here; the wording is checked in FaultsAreNamed. The texts
// cover a wrong container, a wrong element, a level name that is no number, a count given as text,
// and input that stops early.
TEST(LevelDataJson, WrongShapesAreRejected) {
  for (const char* text :
       {"[]", "{\"tileData\":[]}", "{\"tileData\":{\"1\":\"0,0,0,0\"}}",
        "{\"tileData\":{\"1\":[0,0,0,0]}}", "{\"tileData\":{\"a\":[]}}",
        "{\"tileTypeMaxCnt\":{\"1\":\"12\"}}", "{\"tileTypeMaxCnt\":{\"1\":1e3}}",
        "{\"tileDataAdditional\":{\"1456\":4294967296}}", "{\"tileData\":{"})
    EXPECT_THROW(LevelData::FromJson(text), engine::JsonError) << text;
}

// What the fast reader takes must read as the event reader reads it: escapes,
// repeated members and levels (the later one wins), integers at the 32-bit
// edges. The stored form is read in place, FromJson from a copy.
TEST(LevelDataJson, EveryReadingAgrees) {
  struct Case {
    const char* text;
    const char* read;  // the record as ToJson writes it
  };
  // The names "007" and "7" both read as level 7, so the later -2147483648 replaces the 1. A
  // repeated tileData replaces the whole earlier map: level 1 disappears instead of being merged
  // with level 2. The entry "0/1,0,0" passes because reading keeps entries as text and does not
  // check their numbers.
  const Case cases[] = {
      {R"({"tileData":{"1":["\u0030,0,0,0","0\/1,0,0"]}})",
       R"({"tileData":{"1":["0,0,0,0","0/1,0,0"]},"tileTypeMaxCnt":{},"tileDataAdditional":{}})"},
      {R"({"tileData":{"1":["a"],"1":["b"]},"tileData":{"2":["c"]}})",
       R"({"tileData":{"2":["c"]},"tileTypeMaxCnt":{},"tileDataAdditional":{}})"},
      {R"({"tileTypeMaxCnt":{"-2147483648":2147483647,"007":1,"7":-2147483648}})",
       R"({"tileData":{},"tileTypeMaxCnt":{"-2147483648":2147483647,"7":-2147483648},)"
       R"("tileDataAdditional":{}})"},
      {R"( {"tileDataAdditional":{"1456":23},"x":{"y":[1,2.5,"\n",null,true]}} )",
       R"({"tileData":{},"tileTypeMaxCnt":{},"tileDataAdditional":{"1456":23}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LevelData::FromJson(c.text).ToJson(), c.read);
  }
  // The shipped size through the stored form, read in place, as FromJson reads it.
  LevelData big;
  // This makes 9000 entries, and no two are alike: the last one of level 300 is "29,1,2,300". An
  // entry lost, swapped or filed under another level therefore changes the written text.
  for (int n = 1; n <= 300; ++n)
    for (int e = 0; e < 30; ++e)
      big.tileData[n].push_back(std::to_string(e) + ",1,2," + std::to_string(n));
  big.tileTypeMaxCnt[7] = 9;
  const std::string json = big.ToJson();
  std::string error;
  // Encrypting and reading the stored form both need the key, so the test stops here if it cannot
  // be installed.
  ASSERT_TRUE(app::InstallCipherKey(&error)) << error;
  EXPECT_EQ(LevelData::FromStoredText(game::Crypt::Encrypt(json)).ToJson(), json);
  EXPECT_EQ(LevelData::FromJson(json).ToJson(), json);
  // The key is shared by the whole program through static calls, so it is dropped before other
  // tests run. A failed EXPECT above does not return, so a mismatch still reaches this line.
  game::Crypt::ClearKey();
}

// A fault is named as the event reader names it, whichever reader saw it first.
TEST(LevelDataJson, FaultsAreNamed) {
  // Each message starts with the path to the fault, the member first and then the level, as in
  // "tileData.1". Note that 1e3 counts as a fraction although its value is whole, and that
  // 2147483648 is just one past the largest 32-bit integer.
  const std::pair<const char*, const char*> cases[] = {
      {"[]", "level record: expected an object, found a list"},
      {R"({"tileData":[]})", "tileData: expected an object, found a list"},
      {R"({"tileData":{"1":"0,0,0,0"}})",
       "tileData.1: expected a list of tile entries, found text"},
      {R"({"tileData":{"1":[0]}})", "tileData.1: expected tile entries as text, found a number"},
      {R"({"tileData":{"a":[]}})", "tileData: member name \"a\" is not a 32-bit integer"},
      {R"({"tileData":{"2147483648":[]}})",
       "tileData: member name \"2147483648\" is not a 32-bit integer"},
      {R"({"tileTypeMaxCnt":{"1":1e3}})",
       "tileTypeMaxCnt.1: expected an integer, found a fraction"},
      {R"({"tileTypeMaxCnt":{"1":true}})", "tileTypeMaxCnt.1: expected an integer, found a flag"},
      {R"({"tileDataAdditional":{"1456":4294967296}})",
       "tileDataAdditional.1456: 4294967296 is out of the 32-bit range"},
      {R"({"tileDataAdditional":{"1":-2147483649}})",
       "tileDataAdditional.1: -2147483649 is out of the 32-bit range"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    try {
      LevelData::FromJson(text);
      // Reached only when nothing was thrown. It records the failure without leaving the test, so
      // the remaining cases still run.
      ADD_FAILURE() << "read without a fault";
    } catch (const engine::JsonError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
  // Broken JSON is named by the event reader's parser, with the place.
  for (const char* text : {"", R"({"tileData":{)", R"({"tileData":{}} x)", R"({"a":"\ud800"})"}) {
    SCOPED_TRACE(text);
    try {
      LevelData::FromJson(text);
      ADD_FAILURE() << "read without a fault";
    } catch (const engine::JsonError& e) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test. The position and detail that follow the parser's error number are left open.
      EXPECT_EQ(std::string(e.what()).rfind("not JSON: [json.exception.parse_error.101]", 0), 0u)
          << e.what();
    }
  }
}

// The one-pass reader takes the form the game writes and reads it as the
// general reader does; anything else it leaves to that reader, which reads or
// names it.
TEST(LevelDataJson, TheCompactReaderAgreesWithTheGeneralOne) {
  struct Case {
    std::string text;
    bool compact;  // the one-pass reader takes it
  };
  const Case cases[] = {
      {Sample().ToJson(), true},
      {LevelData().ToJson(), true},
      {"{}", true},
      {R"({"tileData":{"1":[],"3":["a"],"2":["x,y"],"3":["b","c"]},"tileData":{"9":["d"]}})", true},
      {R"({"tileTypeMaxCnt":{"-2147483648":2147483647,"007":1,"7":-2147483648,"8":-0}})", true},
      {R"({"tileDataAdditional":{"1456":0},"tileTypeMaxCnt":{}})", true},
      {R"({"tileData":{"1":[" ~!#$%&'()*+,-./:;<=>?@[]^_`{|}"]}})", true},
      // Left to the general reader, which reads them...
      {R"( {"tileData":{}})", false},
      {R"({"tileData": {}})", false},
      {"{\"tileData\":{}}\n", false},
      {R"({"tileData":{"1":["\u0030,0,0,0"]}})", false},
      {"{\"tileData\":{\"1\":[\"\xc3\xa9\"]}}", false},
      {R"({"editorNote":"x","tileData":{}})", false},
      // ...or names them.
      {R"({"tileData":{"1":["0,0,0,0"]})", false},
      {R"({"tileData":{"1":["0,0,0,0"]}}})", false},
      {R"({"tileData":{"1":["0,0,0,0",]}})", false},
      {R"({"tileData":{"1":["0,0,0,0"],}})", false},
      {R"({"tileData":{"+1":[]}})", false},
      {R"({"tileData":{"2147483648":[]}})", false},
      {R"({"tileData":{"1":"0,0,0,0"}})", false},
      {R"({"tileData":{"1":[0]}})", false},
      {"{\"tileData\":{\"1\":[\"0\t0\"]}}", false},
      {"{\"tileData\":{\"1\":[\"0,0,0,0", false},
      {R"({"tileTypeMaxCnt":{"1":01}})", false},
      {R"({"tileTypeMaxCnt":{"1":1.0}})", false},
      {R"({"tileTypeMaxCnt":{"1":1e3}})", false},
      {R"({"tileTypeMaxCnt":{"1":-}})", false},
      {R"({"tileTypeMaxCnt":{"1":"12"}})", false},
      {R"({"tileDataAdditional":{"1":2147483648}})", false},
      {R"({"tileDataAdditional":{"1":-2147483649}})", false},
      {R"({"tileDataAdditional":{"1":12345678901}})", false},
      {"[]", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LevelData compact;
    const bool took = game::level_json::ReadCompact(c.text, compact);
    EXPECT_EQ(took, c.compact);
    // The record as ToJson writes it, or the fault's message.
    const auto outcome = [](const auto& read) {
      try {
        return read().ToJson();
      } catch (const engine::JsonError& e) {
        return std::string("fault: ") + e.what();
      }
    };
    const std::string general =
        outcome([&] { return game::level_json::ReadGeneral(c.text, c.text.size()); });
    if (took) {
      EXPECT_EQ(compact.ToJson(), general);
    }
    EXPECT_EQ(outcome([&] { return LevelData::FromJson(c.text); }), general) << "FromJson";
  }
}

// The shipped level file is in the form the one-pass reader takes, and it
// reads it as the general reader does.
TEST(LevelDataJson, TheShippedFileTakesTheCompactReader) {
  std::string error;
  ASSERT_TRUE(app::InstallCipherKey(&error)) << error;
  const auto stored = engine::Files::ReadAll(app::ResourceDir() + "/levels/levels.dat");
  ASSERT_TRUE(stored);
  const std::string json(engine::StripTrailingNuls(game::Crypt::DecryptFileText(*stored)));
  LevelData compact;
  ASSERT_TRUE(game::level_json::ReadCompact(json, compact));
  EXPECT_GT(compact.LevelCount(), 1000);
  EXPECT_EQ(compact.ToJson(), game::level_json::ReadGeneral(json, json.size()).ToJson());
  game::Crypt::ClearKey();
}

TEST(LevelDataBson, RoundTripsAndRejectsGarbage) {
  const auto bytes = Sample().ToBson();
  // BSON contains zero bytes, so the string is built from a range; a plain C string would end at
  // the first zero. The length check below joins only the two low bytes of the four-byte length,
  // which is enough while the sample stays under 65536 bytes.
  const std::string s(bytes.begin(), bytes.end());
  EXPECT_EQ(LevelData::FromBson(s).ToJson(), Sample().ToJson());
  // The document opens with its own length, as BSON does.
  EXPECT_EQ(
      static_cast<size_t>(static_cast<unsigned char>(s[0]) | static_cast<unsigned char>(s[1]) << 8),
      s.size());
  // With three bytes cut off, the length at the front promises more than is there.
  EXPECT_THROW(LevelData::FromBson(s.substr(0, s.size() - 3)), engine::JsonError);
  EXPECT_THROW(LevelData::FromBson("{}"), engine::JsonError);
}

TEST(LevelDataBson, AnEntryThatIsNotUtf8IsRefusedAsJsonWouldBe) {
  // BSON carries any bytes; a record read from it has to write back as JSON.
  const std::pair<const char*, bool> entries[] = {
      {"0,1,2,0", true},           {"0,1,\xc3\xa9,0", true},  // e-acute
      {"0,\xff,2,0", false},       {"0,\xc3,2,0", false},     // a lone lead byte
      {"0,\xc0\xaf,2,0", false},                              // an overlong "/"
      {"0,\xed\xa0\x80,0", false},                            // a surrogate half
  };
  for (const auto& [entry, read] : entries) {
    LevelData d;
    d.tileData[1] = {entry};
    // This stands outside the try block, so even a malformed entry has to be written without a
    // throw. The refusal is expected from FromBson alone.
    const auto bytes = d.ToBson();
    SCOPED_TRACE(entry);
    if (read) {
      EXPECT_EQ(LevelData::FromBson(std::string(bytes.begin(), bytes.end())).ToJson(), d.ToJson());
    } else {
      try {
        LevelData::FromBson(std::string(bytes.begin(), bytes.end()));
        ADD_FAILURE() << "read";
      } catch (const engine::JsonError& e) {
        EXPECT_STREQ(e.what(), "tileData.1: a tile entry is not UTF-8 text");
      }
    }
  }
}

TEST(LevelDataEntries, WellFormedMeansFourIntegers) {
  EXPECT_TRUE(LevelData::IsWellFormedEntry("2,5,7,1"));
  EXPECT_TRUE(LevelData::IsWellFormedEntry("-1,+5,7,0"));
  // This check is the strict one: exactly four numbers, at most one sign each, no spaces, and
  // every number within the integer range. 99999999999 fails on range alone.
  for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,x,4", "1,,3,4", "1,2,3,4,", " 1,2,3,4",
                          "1,2,3,99999999999", "1,+-2,3,4", "1,-+2,3,4", "1,++2,3,4"})
    EXPECT_FALSE(LevelData::IsWellFormedEntry(bad)) << bad;
  // The entry of layer 2, column 5, row 7, covered by one tile.
  EXPECT_EQ(game::Helper::GetTileValue("2,5,7,1"), (std::vector<int>{2, 5, 7, 1}));
  // Unlike the check above, this reader ignores blanks around each number.
  EXPECT_EQ(game::Helper::GetTileValue(" 2, 5 ,7,1\t"), (std::vector<int>{2, 5, 7, 1}));
}

TEST(LevelDataEntries, TheDealerReadsSpacesAndFurtherNumbersButNothingElse) {
  struct Case {
    const char* entry;
    std::optional<game::PlayRules::TileEntry> read;
    // Compared only when the entry is refused; it stays empty for entries that are read.
    const char* why;
  };
  using E = game::PlayRules::TileEntry;
  // The limit of 1000 is inclusive in both directions, so -1000 is read and 1001 is not. The
  // smallest 32-bit integer has no positive counterpart in an int, yet must be refused for the
  // same reason. A fifth value is ignored only if it is a number: "2,5,7,1,x" is refused as a
  // whole.
  const Case cases[] = {
      {"2,5,7,1", E{2, 5, 7, 1}, ""},
      {"2,5,7,1 ", E{2, 5, 7, 1}, ""},
      {" 2 , 5 ,\t7, 1", E{2, 5, 7, 1}, ""},
      {"2,5,7,1,9", E{2, 5, 7, 1}, ""},  // the dealer uses the first four
      {"-1,+5,1000,-1000", E{-1, 5, 1000, -1000}, ""},
      {"2,5,7", std::nullopt, "has fewer than four numbers"},
      {"2,5,seven,1", std::nullopt, "is not numbers joined by commas"},
      {"2,5,7,1,x", std::nullopt, "is not numbers joined by commas"},
      {"2,5 7,1", std::nullopt, "is not numbers joined by commas"},
      {"", std::nullopt, "is not numbers joined by commas"},
      {"0,2147483000,0,0", std::nullopt, "has a number beyond 1000"},
      {"-2147483648,0,0,0", std::nullopt, "has a number beyond 1000"},
      {"0,0,0,1001", std::nullopt, "has a number beyond 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    std::string why;
    const auto t = game::PlayRules::ReadTileEntry(c.entry, &why);
    // It must stop the test on a mismatch, because the branch below reads both optionals and one
    // of them would be empty.
    ASSERT_EQ(t.has_value(), c.read.has_value());
    if (t) {
      EXPECT_EQ(std::tie(t->layer, t->column, t->row, t->pileCnt),
                std::tie(c.read->layer, c.read->column, c.read->row, c.read->pileCnt));
    } else {
      EXPECT_EQ(why, c.why);
    }
  }
}

TEST(LevelDataEntries, ALayoutThatCannotBePlayedIsNamedWithItsEntry) {
  LevelData d = Sample();
  d.tileData[5] = {"0,0,0,0", "0,1,0,0"};
  // Zero is a multiple of 3 too, so the empty level 6 shows that the count also has to be
  // positive.
  d.tileData[6] = {};
  // Six entries satisfy the count rule, so the search gets as far as the unreadable fifth one. Its
  // 5000 characters must appear shortened in the message, and entries are numbered from one.
  d.tileData[7] = {"0,0,0,0", "0,1,0,0", "0,2,0,0", "0,3,0,0", std::string(5000, 'z'), "0,5,0,0"};
  // The third entry differs from the first as text but reads as the same place, so duplicates have
  // to be found by the numbers read.
  d.tileData[8] = {"0,0,0,0", "0,1,0,0", " 0, 0, 0, 0"};
  d.tileData[9] = {"0,0,0,0", "0,1,0,0 ", "0,2,0,0,3"};
  // Level 10 has no layout of its own, so the fault of level 5 is reported under both numbers.
  d.tileDataAdditional[10] = 5;
  d.tileDataAdditional[11] = 9;
  const std::pair<int, const char*> cases[] = {
      {1, ""},
      {9, ""},   // spaces and a fifth number are read
      {11, ""},  // an additional level replaying a good layout
      {5, "level 5 has 2 tile entries, not a positive multiple of 3"},
      {6, "level 6 has 0 tile entries, not a positive multiple of 3"},
      {7, "level 7: tile entry 5 \"zzzzzzzzzzzzzzzzzzzzzzzz...\" is not numbers joined by commas"},
      {8, "level 8: tile entry 3 \" 0, 0, 0, 0\" takes a place an earlier entry holds"},
      {10, "level 10 (which replays level 5) has 2 tile entries, not a positive multiple of 3"},
      {12, "level 12 has no layout"},
  };
  // An empty string means that the layout can be played.
  for (const auto& [level, problem] : cases) EXPECT_EQ(d.FindLayoutProblem(level), problem);
}

TEST(LevelDataLookups, LayoutLevelKindsAndCount) {
  const LevelData d = Sample();
  // The addresses are compared: the lookup returns a pointer into the record's own map, so it is
  // valid only as long as that entry exists.
  EXPECT_EQ(d.GetLayout(1), &d.tileData.at(1));
  EXPECT_EQ(d.GetLayout(4), &d.tileData.at(2));  // additional level 4 plays level 2
  EXPECT_EQ(d.GetLayout(9), nullptr);
  EXPECT_EQ(d.GetLayoutLevel(2), 2);
  EXPECT_EQ(d.GetLayoutLevel(3), 1);
  // An unknown level gives -1 here and a null pointer from GetLayout.
  EXPECT_EQ(d.GetLayoutLevel(9), -1);
  // An additional level takes the kind count under its own number only.
  EXPECT_EQ(d.GetKindBase(2), 8);
  // Level 3 has no count of its own and gets the default of 12. Level 4 gets its own 5, not the 8
  // of the level 2 it replays.
  EXPECT_EQ(d.GetKindBase(3), 12);
  EXPECT_EQ(d.GetKindBase(4), 5);
  // Two authored and two additional levels are counted together.
  EXPECT_EQ(d.LevelCount(), 4);
  LevelData authoredOnly = d;
  authoredOnly.tileDataAdditional.clear();
  EXPECT_EQ(authoredOnly.LevelCount(), 2);
}

// With 100 levels the turning point is 98. NextLevel already leaves 98 for 50, whereas
// ClampLastLevel keeps 98 and moves only what lies beyond it, so 99 becomes 50. The value -1
// passes through the clamp unchanged.
TEST(LevelDataLookups, AdvancingWrapsAtNMinus2) {
  LevelData d;
  for (int n = 1; n <= 100; ++n) d.tileData[n] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
  EXPECT_EQ(d.NextLevel(1), 2);
  EXPECT_EQ(d.NextLevel(97), 98);
  EXPECT_EQ(d.NextLevel(98), 50);
  EXPECT_EQ(d.NextLevel(100), 50);
  EXPECT_EQ(d.ClampLastLevel(98), 98);
  EXPECT_EQ(d.ClampLastLevel(99), 50);
  EXPECT_EQ(d.ClampLastLevel(-1), -1);
}

}  // namespace
