// Whole-file reads and atomic writes in the data folder, and the folder itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "../game/StorageTestSupport.h"
#include "engine/Application.h"
#include "engine/storage/Files.h"

namespace {

using engine::Files;
using storage_test::TempFolder;

int EntriesIn(const std::string& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(Files, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
  TempFolder dir;
  const std::string path = dir / "sav";
  ASSERT_TRUE(Files::WriteAtomic(path, std::string(5000, 'a')));
  ASSERT_TRUE(Files::WriteAtomic(path, std::string("b\0c", 3)));
  EXPECT_EQ(Files::ReadAll(path).value(), std::string("b\0c", 3));
  ASSERT_TRUE(Files::WriteAtomic(path, ""));
  EXPECT_EQ(Files::ReadAll(path).value(), "");
  EXPECT_EQ(EntriesIn(dir.path()), 1);
}

TEST(Files, FailedWriteKeepsTheOldContentAndSaysWhy) {
  TempFolder dir;
  std::string error;
  EXPECT_FALSE(Files::WriteAtomic(dir / "missing/sav", "x", &error));
  EXPECT_NE(error.find("missing/sav"), std::string::npos);
  // A folder in the way: the rename fails and the temporary file is removed.
  std::filesystem::create_directories(dir / "sav/inner");
  EXPECT_FALSE(Files::WriteAtomic(dir / "sav", "x", &error));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "sav/inner"));
  EXPECT_EQ(EntriesIn(dir.path()), 1);
}

TEST(Files, ReadAllReportsAMissingFile) {
  TempFolder dir;
  std::string error;
  EXPECT_FALSE(Files::ReadAll(dir / "nothing", &error));
  EXPECT_NE(error.find("nothing"), std::string::npos);
  EXPECT_FALSE(Files::Exists(dir / "nothing"));
}

TEST(Storage, DataFolderIsCreatedWithoutTrailingSeparatorAndHoldsThePrefs) {
  TempFolder dir;
  engine::Application app;
  ASSERT_TRUE(app.storage().SetDataPath(dir / "a/b/"));
  EXPECT_EQ(app.dataPath(), dir / "a/b");
  app.prefs().SetString("k", "v");
  app.prefs().Flush();
  EXPECT_TRUE(Files::Exists(dir / "a/b/prefs.sqlite"));
}

TEST(Storage, DefaultFolderIsTheUsersOwn) {
  TempFolder home;
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  const std::string path = Files::DefaultDataPath();
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(path, home / "Stackmatch/Stackmatch");
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace
