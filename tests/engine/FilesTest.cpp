// Whole-file reads and atomic writes in the data folder, and the folder itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "engine/Application.h"
#include "engine/storage/Files.h"
#include "support/TestFiles.h"

namespace {

using engine::Files;
using testing_support::TempFolder;

// Counts the direct children only, so a folder with contents is one entry. Dot files count too,
// which is what lets the tests below notice a leftover temporary file.
int EntriesIn(const std::string& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(Files, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
  TempFolder dir;
  const std::string path = dir / "sav";
  // The long content goes first: if the three bytes were written over it without truncation, 4997
  // old bytes would remain behind them.
  ASSERT_TRUE(Files::WriteAtomic(path, std::string(5000, 'a')));
  // The explicit length keeps the zero byte and the c after it; built from the literal alone, the
  // string would end at b.
  ASSERT_TRUE(Files::WriteAtomic(path, std::string("b\0c", 3)));
  EXPECT_EQ(Files::ReadAll(path).value(), std::string("b\0c", 3));
  // Empty content is a valid write. The file stays and reads back as a present but empty value,
  // unlike a file that isn't there.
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
  // The target is a non-empty folder, which a rename can't replace with a file. Only sav itself is
  // counted afterwards, since inner lies one level down; a forgotten temporary would make it 2.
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

TEST(Files, ReadAllTakesOnlyRegularFilesWithinTheLimit) {
  TempFolder dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  // The link itself leads to a character device, so the file type has to be judged after following
  // links, just as for the link to "fits" below.
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  std::filesystem::create_directories(dir / "folder");
  // 1001 and 1000 bytes sit on either side of the limit passed below: exactly 1000 is still read,
  // one more is refused.
  testing_support::WriteFile(dir / "big", std::string(1001, 'x'));
  testing_support::WriteFile(dir / "fits", std::string(1000, 'y'));
  std::filesystem::create_symlink(dir / "fits", dir / "link");
  struct Case {
    const char* name;
    bool read;
    const char* reason;
  };
  const Case cases[] = {
      {"fifo", false, "not a regular file"},  // would wait for a writer for ever
      {"zero", false, "not a regular file"},  // would be read until memory runs out
      {"folder", false, "not a regular file"},
      {"big", false, "larger than 1000 bytes"},
      {"fits", true, ""},
      {"link", true, ""},  // a link to a regular file is that file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto started = std::chrono::steady_clock::now();
    const auto content = Files::ReadAll(dir / c.name, &error, 1000);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(content.has_value(), c.read);
    if (c.read) {
      EXPECT_EQ(content->size(), 1000u);
    } else {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
  }
}

TEST(Files, KeepAsideNeverReplacesAnOlderCopy) {
  TempFolder dir;
  testing_support::WriteFile(dir / "sav", "first");
  // The file is moved away, not copied, so sav has to be written again before the next call. With
  // value_or a failure shows up as an unequal path instead of an exception.
  EXPECT_EQ(Files::KeepAside(dir / "sav").value_or(""), dir / "sav.corrupt");
  testing_support::WriteFile(dir / "sav", "second");
  // A check that follows links would take this name as free. The second copy must skip both
  // sav.corrupt and this one, and so gets number 3.
  std::filesystem::create_symlink(dir / "gone", dir / "sav.2.corrupt");  // a dangling link counts
  EXPECT_EQ(Files::KeepAside(dir / "sav").value_or(""), dir / "sav.3.corrupt");
  EXPECT_EQ(testing_support::ReadFile(dir / "sav.corrupt"), "first");
  EXPECT_EQ(testing_support::ReadFile(dir / "sav.3.corrupt"), "second");
  std::string error;
  // The previous call moved sav away, so nothing is left to keep and the call fails with the path
  // in its message.
  EXPECT_FALSE(Files::KeepAside(dir / "sav", &error));
  EXPECT_NE(error.find("sav"), std::string::npos);
}

TEST(Files, StaleTemporariesOfTheFileAreRemovedAndNothingElse) {
  TempFolder dir;
  // A temporary is the file's own name, ".tmp-" and exactly six characters. "short" has five and
  // "1234567" seven, so both stay; "other" and "xsav" belong to different files.
  for (const char* name : {"sav.tmp-a1B2c3", "sav.tmp-ZZZZZZ", "sav", "sav.tmp-short",
                           "sav.tmp-1234567", "other.tmp-abcdef", "xsav.tmp-abcdef"})
    testing_support::WriteFile(dir / name, "x");
  // "folder" has six letters and fits the name pattern, so it stays only because it is a
  // directory.
  std::filesystem::create_directories(dir / "sav.tmp-folder");
  EXPECT_EQ(Files::RemoveStaleTemporaries(dir / "sav"), 2);
  std::set<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"sav", "sav.tmp-short", "sav.tmp-1234567",
                                         "other.tmp-abcdef", "xsav.tmp-abcdef", "sav.tmp-folder"}));
}

TEST(FileLock, OneHolderAtATimeAndReleasedWithTheObject) {
  TempFolder dir;
  const std::string path = dir / "lock";
  auto first = engine::FileLock::TryAcquire(path);
  ASSERT_TRUE(first);
  bool heldElsewhere = false;
  std::string error;
  // The second attempt comes from the same process and must still be refused while the first
  // object lives.
  EXPECT_FALSE(engine::FileLock::TryAcquire(path, &error, &heldElsewhere));
  EXPECT_TRUE(heldElsewhere);
  EXPECT_NE(error.find("locked"), std::string::npos);
  first.reset();
  EXPECT_TRUE(engine::FileLock::TryAcquire(path, &error, &heldElsewhere));
  // A folder that does not exist is no lock held by anyone.
  EXPECT_FALSE(engine::FileLock::TryAcquire(dir / "missing/lock", &error, &heldElsewhere));
  // The flag was true after the refusal above, so this holds only if a later call writes false to
  // it.
  EXPECT_FALSE(heldElsewhere);
}

TEST(Storage, DataFolderIsCreatedWithoutTrailingSeparatorAndHoldsThePrefs) {
  TempFolder dir;
  engine::Application app;
  // Neither a nor b exists yet; both are made on the way.
  ASSERT_TRUE(app.storage().SetDataPath(dir / "a/b/"));
  EXPECT_EQ(app.dataPath(), dir / "a/b");
  app.prefs().SetString("k", "v");
  app.prefs().Flush();
  EXPECT_TRUE(Files::Exists(dir / "a/b/prefs.sqlite"));
}

TEST(Storage, DefaultFolderIsTheUsersOwn) {
  TempFolder home;
  using Value = std::optional<std::string>;  // nullopt: unset
  struct Case {
    Value xdg, home;
    std::string folder;
  };
  const std::string h = home.path();
  const Case cases[] = {
      {h, "/nonexistent", h + "/Stackmatch/Stackmatch"},
      {h + "/xdg/", std::nullopt, h + "/xdg/Stackmatch/Stackmatch"},
      {"", h, h + "/.local/share/Stackmatch/Stackmatch"},
      {std::nullopt, h, h + "/.local/share/Stackmatch/Stackmatch"},
      {std::nullopt, std::nullopt, ""},
      // Missing parents are made; a relative XDG_DATA_HOME is not used, and
      // nothing ever falls back to the current folder.
      {h + "/new/deep", std::nullopt, h + "/new/deep/Stackmatch/Stackmatch"},
      {std::nullopt, h + "/fresh-user", h + "/fresh-user/.local/share/Stackmatch/Stackmatch"},
      {"relative/data", h, h + "/.local/share/Stackmatch/Stackmatch"},
      {"relative/data", std::nullopt, ""},
      {std::nullopt, "relative-home", ""},
  };
  // The environment belongs to the whole process, so the old values are put back at the end for
  // the tests that run after this one.
  std::map<std::string, Value> saved;
  for (const char* var : {"XDG_DATA_HOME", "HOME"}) {
    const char* old = std::getenv(var);
    // Copied into a string because a later setenv may invalidate the pointer from getenv. An unset
    // variable is kept as nullopt, so it is unset again and not left as an empty string.
    saved[var] = old ? Value(old) : std::nullopt;
  }
  // These parents exist beforehand, while new/deep and fresh-user don't, so the cases cover both.
  std::filesystem::create_directories(h + "/xdg");
  std::filesystem::create_directories(h + "/.local/share");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // Both variables are set or unset in each round, so no value carries over from the case
    // before.
    for (const auto& [var, value] : {std::pair{"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}}) {
      if (value)
        setenv(var, value->c_str(), 1);
      else
        unsetenv(var);
    }
    std::string why;
    const std::string path = Files::DefaultDataPath(&why);
    EXPECT_EQ(path, c.folder);
    // DefaultDataPath has to run first, as it makes the folder. An empty path is no directory,
    // which matches the cases without a usable variable; there a reason is expected instead.
    EXPECT_EQ(std::filesystem::is_directory(path), !c.folder.empty());
    EXPECT_EQ(why.empty(), !c.folder.empty()) << why;
    EXPECT_EQ(Files::DataPathName(), c.folder);
  }
  for (const auto& [var, value] : saved) {
    if (value)
      setenv(var.c_str(), value->c_str(), 1);
    else
      unsetenv(var.c_str());
  }
}

}  // namespace
