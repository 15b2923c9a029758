// The build's settings reader and the stored files' paths in the data folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StorageTestSupport.h"
#include "app/Settings.h"
#include "game/Helper.h"

namespace {

// One parsed object serves every check, so a read of one key must leave the others readable.
TEST(Settings, ReadsAnyKeyOfOneObject) {
  app::Settings s;
  ASSERT_TRUE(s.LoadText(
      R"({"cipherKey":"abc","adUnit":"u-1","retries":3,"on":true,"tokens":{"win":"t"}})"));
  EXPECT_EQ(s.GetString("adUnit"), "u-1");
  EXPECT_EQ(s.GetInt("retries"), 3);
  EXPECT_EQ(s.GetBool("on"), true);
  // ASSERT ends the test here on null, since the next line dereferences the pointer.
  ASSERT_NE(s.Get("tokens"), nullptr);
  EXPECT_EQ((*s.Get("tokens"))["win"], "t");
  // A missing key, or one of another kind, is absent.
  EXPECT_FALSE(s.GetString("retries"));
  EXPECT_FALSE(s.GetInt("nothing"));
  EXPECT_FALSE(s.Has("nothing"));
  std::string error;
  // Empty text and a cut-off object fail to parse; an array and a bare string are valid JSON but
  // not an object, and are refused too.
  for (const char* bad : {"", "[1]", "{\"a\":", "\"text\""}) {
    app::Settings t;
    EXPECT_FALSE(t.LoadText(bad, &error)) << bad;
    EXPECT_NE(error.find("settings.json"), std::string::npos);
  }
}

TEST(Settings, ShippedFileHoldsAUsableCipherPair) {
  app::Settings s;
  std::string error;
  ASSERT_TRUE(s.LoadResource(&error)) << error;
  // A missing key becomes empty text and fails the check, instead of reading an empty optional.
  EXPECT_TRUE(game::Crypt::IsValidKeyText(s.GetString("cipherKey").value_or("")));
  EXPECT_TRUE(game::Crypt::IsValidKeyText(s.GetString("cipherIv").value_or("")));
  EXPECT_NE(s.GetString("cipherKey"), s.GetString("cipherIv"));
}

TEST(Crypt, KeyTextIsSixteenAsciiLettersAndDigits) {
  EXPECT_TRUE(game::Crypt::IsValidKeyText("Ab3456789012345Z"));
  // The first two have 14 and 17 characters; the next two have 16, so only the hyphen or the space
  // can rule them out.
  for (const char* bad : {"Ab345678901234", "Ab3456789012345Z9", "Ab34567890123-5Z",
                          "Ab34567890123 5Z", "Ab34567890123\xc3\xa4"})
    EXPECT_FALSE(game::Crypt::IsValidKeyText(bad)) << bad;
  // The second argument is valid, so the exception must come from the short first one.
  EXPECT_THROW(game::Crypt::SetKey("short", "Ab3456789012345Z"), std::invalid_argument);
}

TEST(StoragePaths, FilesOfTheDataFolder) {
  // Declared before the run, so the folder is destroyed after it.
  storage_test::TempFolder dir;
  storage_test::GameRun run(dir.path());
  EXPECT_EQ(game::Helper::GetTileDataPath(), dir / "levelData.txt");
  EXPECT_EQ(game::Helper::GetNewTileDataPath(), dir / "levelData2.txt");
  EXPECT_EQ(game::Helper::GetCombineTileDataPath(), dir / "levelDataCombine.txt");
  // The first use remembers the path at once (flushed).
  EXPECT_EQ(game::Helper::GetSaveFilePath("/other"), dir / "other");
  // A second store on the same file sees what was written out, not what the run still holds in
  // memory.
  engine::PrefStore reader;
  ASSERT_TRUE(reader.OpenReadOnly(dir / "prefs.sqlite"));
  EXPECT_EQ(reader.GetString("/other-location"), dir / "other");
  // A remembered path elsewhere is not followed, and is replaced at once.
  for (const char* remembered : {"/elsewhere/other", "", "relative/other"}) {
    run.app().prefs().SetString("/other-location", remembered);
    run.app().prefs().Flush();
    EXPECT_EQ(game::Helper::GetSaveFilePath("/other"), dir / "other") << remembered;
    // No Flush stands between the call and this read, so GetSaveFilePath must have written the
    // replacement itself.
    EXPECT_EQ(reader.GetString("/other-location"), dir / "other") << remembered;
  }
}

}  // namespace
