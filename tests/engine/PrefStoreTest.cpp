// The preference store: value kinds, deletion, flush as commit, and what a
// crash between flushes keeps.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/storage/PrefStore.h"
#include "support/TestFiles.h"

namespace {

using engine::PrefStore;
using testing_support::TempFolder;

// Exercises a store in three states: never opened, so held in memory; opened on a database in a
// temporary folder; and opened read-only. Persistence is checked by ending one store and opening
// another on the same path, so the values have to come from the file. Crashes are played by a
// child process that exits abruptly, and damage or lock conflicts are set up from outside the
// store, with raw bytes or a separate SQLite connection.
TEST(PrefStore, KeepsTextIntegerAndFloatApart) {
  PrefStore p;
  p.SetString("name", "sav\xe2\x9c\x93");
  p.SetInt("value_gold", -42);
  p.SetFloat("volume", 0.25f);
  EXPECT_EQ(p.GetString("name"), "sav\xe2\x9c\x93");
  EXPECT_EQ(p.GetInt("value_gold"), -42);
  EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.25f);
  // Asking for another kind, or a missing key, gives the fallback.
  EXPECT_EQ(p.GetInt("name", 7), 7);
  EXPECT_EQ(p.GetString("value_gold", "x"), "x");
  EXPECT_FLOAT_EQ(p.GetFloat("value_gold", 1.5f), 1.5f);
  EXPECT_EQ(p.GetString("missing", "fb"), "fb");
  // Writing a key again replaces value and kind.
  p.SetInt("name", 3);
  EXPECT_EQ(p.GetInt("name"), 3);
  EXPECT_EQ(p.GetString("name", "gone"), "gone");
}

TEST(PrefStore, HasDeleteAndDeleteAll) {
  PrefStore p;
  p.SetString("a", "");
  p.SetInt("b", 1);
  EXPECT_TRUE(p.HasKey("a"));  // an empty text is still a key
  p.DeleteKey("a");
  EXPECT_FALSE(p.HasKey("a"));
  EXPECT_TRUE(p.HasKey("b"));
  p.DeleteAll();
  EXPECT_FALSE(p.HasKey("b"));
}

TEST(PrefStore, FlushedAndClosedValuesSurviveReopening) {
  TempFolder dir;
  {
    PrefStore p;
    ASSERT_TRUE(p.Open(dir / "prefs.sqlite"));
    p.SetString("sav", "one");
    p.Flush();
    p.SetInt("HasExceeded", 1);  // committed when the store closes
  }
  // The first store ended with the block above, so both values are read from the file, the
  // unflushed one included.
  PrefStore p;
  ASSERT_TRUE(p.Open(dir / "prefs.sqlite"));
  EXPECT_EQ(p.GetString("sav"), "one");
  EXPECT_EQ(p.GetInt("HasExceeded"), 1);
}

// Uses its own read-only connection, so the verdict does not depend on PrefStore. Each step runs
// only if the one before succeeded; the finalize and close calls run either way, as SQLite accepts
// null for both and a failed open can still leave a handle to close.
bool IntegrityOk(const std::string& path) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
       sqlite3_step(st) == SQLITE_ROW &&
       std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

TEST(PrefStore, CrashBetweenFlushesLosesOnlyTheUnflushed) {
  TempFolder dir;
  const std::string path = dir / "prefs.sqlite";
  // The fork comes before this test opens a store, so no SQLite connection is carried across it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefStore p;
    // The child reports by exit code: a gtest assertion here would only return into a second copy
    // of the test runner.
    if (!p.Open(path)) _exit(3);
    p.SetString("sav", "flushed");
    p.SetInt("kept", 1);
    p.Flush();
    p.SetString("sav", "unflushed");
    p.DeleteKey("kept");
    p.SetInt("late", 2);
    // _exit runs no destructors, so p never gets the chance to commit on closing.
    _exit(0);  // dies without closing the store
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(IntegrityOk(path));
  PrefStore p;
  ASSERT_TRUE(p.Open(path));
  // The three unflushed changes were an overwrite, a deletion and a new key; each must be undone.
  EXPECT_EQ(p.GetString("sav"), "flushed");
  EXPECT_EQ(p.GetInt("kept"), 1);
  EXPECT_FALSE(p.HasKey("late"));
}

TEST(PrefStore, UnusableFileFallsBackToMemoryAndLeavesItAlone) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool corrupt;  // not a sound database, as opposed to one that cannot be reached
  };
  const Case cases[] = {
      {"not a database",
       [](const std::string& path) { testing_support::WriteFile(path, std::string(4096, 'x')); },
       true},
      {"a damaged database",
       [](const std::string& path) {
         {
           // The block closes the store before its file is read back. 200 values of 500 bytes make
           // about 100,000 bytes, well past the 20,480 required below.
           PrefStore p;
           ASSERT_TRUE(p.Open(path));
           for (int i = 0; i < 200; ++i) p.SetString(std::to_string(i), std::string(500, 'v'));
         }
         std::string bytes = testing_support::ReadFile(path);
         ASSERT_GT(bytes.size(), 5 * 4096u);
         // Overwrites bytes 8192 to 16383 and leaves the start of the file alone, so it still has
         // a database header and the damage lies further in.
         for (size_t i = 2 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
         // A leftover write-ahead log could supply good copies of the damaged pages. Removing a
         // file that does not exist is no error here.
         std::filesystem::remove(path + "-wal");
         std::filesystem::remove(path + "-shm");
         testing_support::WriteFile(path, bytes);
       },
       true},
      {"a folder", [](const std::string& path) { std::filesystem::create_directories(path); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string path = dir / "prefs.sqlite";
    c.make(path);
    const std::string before = testing_support::ReadFile(path);
    PrefStore p;
    std::string error;
    // Starts as the opposite of the expected answer, so the check passes only if Open sets it.
    bool corrupt = !c.corrupt;
    EXPECT_FALSE(p.Open(path, &error, &corrupt));
    EXPECT_EQ(corrupt, c.corrupt) << error;
    EXPECT_NE(error.find("prefs.sqlite"), std::string::npos);
    p.SetString("k", "v");  // still works, in memory
    EXPECT_EQ(p.GetString("k"), "v");
    // Closing comes before the comparison, so a write made on closing would show up too.
    p.Close();
    EXPECT_EQ(testing_support::ReadFile(path), before);
  }
}

TEST(PrefStore, ReadOnlyStoreReadsButNeverWrites) {
  TempFolder dir;
  {
    PrefStore p;
    ASSERT_TRUE(p.Open(dir / "prefs.sqlite"));
    p.SetString("sav", "x");
  }
  {
    PrefStore ro;
    ASSERT_TRUE(ro.OpenReadOnly(dir / "prefs.sqlite"));
    EXPECT_EQ(ro.GetString("sav"), "x");
    // These calls report nothing; the proof is the reopened store below, which must still hold
    // "x".
    ro.SetString("sav", "changed");
    ro.DeleteAll();
  }
  PrefStore p;
  ASSERT_TRUE(p.Open(dir / "prefs.sqlite"));
  EXPECT_EQ(p.GetString("sav"), "x");
  PrefStore missing;
  // A read-only open of a file that does not exist must fail.
  EXPECT_FALSE(missing.OpenReadOnly(dir / "none.sqlite"));
}

TEST(PrefStore, FlushSaysWhetherEveryChangeIsInTheFile) {
  TempFolder dir;
  PrefStore p;
  ASSERT_TRUE(p.Open(dir / "prefs.sqlite"));
  EXPECT_TRUE(p.Flush());  // nothing pending
  p.SetString("sav", "x");
  EXPECT_TRUE(p.Flush());
  // Another program holds the write lock: the change cannot be made, and the
  // flush says so rather than leaving it to look saved.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once instead of at the first write, so the store is blocked
  // although this connection changes nothing.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  p.SetString("sav", "y");
  EXPECT_FALSE(p.Flush());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // A fresh value is set after the lock is released, so this shows that the store can save again,
  // not what became of "y".
  p.SetString("sav", "z");
  EXPECT_TRUE(p.Flush());
  p.Close();
  // In memory, or read-only, nothing reaches a file.
  PrefStore memory;
  memory.SetString("sav", "x");
  // With a change pending and no file behind the store, the answer is false, unlike the idle flush
  // of an open file above.
  EXPECT_FALSE(memory.Flush());
  PrefStore ro;
  ASSERT_TRUE(ro.OpenReadOnly(dir / "prefs.sqlite"));
  EXPECT_EQ(ro.GetString("sav"), "z");
  ro.SetString("sav", "w");
  EXPECT_FALSE(ro.Flush());
}

}  // namespace
