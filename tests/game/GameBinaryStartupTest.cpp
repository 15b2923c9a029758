// The game binary's start-up smoke run on a data folder: the first run creates
// the save file and its mirror, the next reads them back.
#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "engine/storage/PrefStore.h"

namespace {

using storage_test::TempFolder;

game::GameSaveData StoredRecord(const std::string& dir) {
  return game::GameSaveData::FromJson(game::Crypt::Decrypt(storage_test::ReadFile(dir + "/sav")));
}

std::string StoredMirror(const std::string& dir) {
  engine::PrefStore p;
  EXPECT_TRUE(p.OpenReadOnly(dir + "/prefs.sqlite"));
  return p.GetString("sav");
}

TEST(GameBinary, HeadlessRunsKeepTheRecordInTheDataFolder) {
  TempFolder dir;
  storage_test::InstallKey();
  const std::string dataDir = dir / "data";  // created by the game
  std::string game = storage_test::Quoted(storage_test::BinaryPath("stackmatch"));
  game += " --headless --data-dir ";
  game += storage_test::Quoted(dataDir);
  auto r = storage_test::RunCommand(game);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto first = StoredRecord(dataDir);
  EXPECT_EQ(first.openCnt, 1u);     // counted at start-up, saved on quit
  EXPECT_EQ(first.dataVersion, 2);  // the fresh record's write and the quit
  EXPECT_EQ(StoredMirror(dataDir), storage_test::ReadFile(dataDir + "/sav"));

  r = storage_test::RunCommand(game);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto second = StoredRecord(dataDir);
  EXPECT_EQ(second.openCnt, 2u);
  EXPECT_EQ(second.dataVersion, 3);
  EXPECT_EQ(StoredMirror(dataDir), storage_test::ReadFile(dataDir + "/sav"));
}

TEST(GameBinary, RelativeDataFolderIsRememberedAbsolute) {
  TempFolder dir;
  storage_test::InstallKey();
  const auto r = storage_test::RunCommand("cd '" + dir.path() + "' && '" +
                                          storage_test::BinaryPath("stackmatch") +
                                          "' --headless --data-dir rel/d");
  ASSERT_EQ(r.status, 0) << r.err;
  engine::PrefStore p;
  ASSERT_TRUE(p.OpenReadOnly(dir / "rel/d/prefs.sqlite"));
  EXPECT_EQ(p.GetString("/sav-location"), dir / "rel/d/sav");
}

}  // namespace
