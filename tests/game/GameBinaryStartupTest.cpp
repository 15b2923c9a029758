// The game binary's start-up smoke run on a data folder: the first run creates
// the save file and its mirror, the next reads them back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>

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

// Every file of a folder with its content.
std::map<std::string, std::string> FolderContent(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    out[e.path().filename().string()] = storage_test::ReadFile(e.path().string());
  return out;
}

// The names of the files whose content differs (or that only one side has).
std::string Differences(const std::map<std::string, std::string>& a,
                        const std::map<std::string, std::string>& b) {
  std::string out;
  for (const auto& [name, content] : a)
    if (!b.count(name) || b.at(name) != content) out += name + " ";
  for (const auto& [name, content] : b)
    if (!a.count(name)) out += name + " ";
  return out;
}

TEST(GameBinary, ASecondGameOnTheSameDataFolderSaysSoAndTouchesNothing) {
  TempFolder dir;
  storage_test::InstallKey();
  const std::string dataDir = dir / "data";
  const std::string game = storage_test::Quoted(storage_test::BinaryPath("stackmatch")) +
                           " --headless --data-dir " + storage_test::Quoted(dataDir);
  // The first game answers one state and then waits for commands until its
  // standard input is closed.
  FILE* first = ::popen(
      (game + " --script - > " + storage_test::Quoted(dir / "first.out") + " 2>&1").c_str(), "w");
  ASSERT_TRUE(first);
  std::fputs("state\n", first);
  std::fflush(first);
  for (int i = 0;
       i < 6000 && storage_test::ReadFile(dir / "first.out").find('\n') == std::string::npos; ++i)
    ::usleep(10000);
  const auto before = FolderContent(dataDir);
  ASSERT_TRUE(before.count("sav"));

  const auto r = storage_test::RunCommand(game);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("another game is running on the data folder " + dataDir), std::string::npos)
      << r.err;
  EXPECT_EQ(Differences(before, FolderContent(dataDir)), "");

  EXPECT_EQ(::pclose(first), 0);  // the end of its script: a normal quit
  EXPECT_EQ(StoredRecord(dataDir).openCnt, 1u);
  EXPECT_EQ(storage_test::RunCommand(game).status, 0);  // free again
  EXPECT_EQ(StoredRecord(dataDir).openCnt, 2u);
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
