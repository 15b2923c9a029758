// The root's start-up with stored data: the level file, then the save file,
// the save mirror or a fresh record; the save moments; and every kind of bad
// stored input landing on its fallback without losing readable progress.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "StorageTestSupport.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "engine/storage/Cipher.h"
#include "engine/storage/PrefStore.h"
#include "game/Helper.h"

namespace {

using game::Crypt;
using game::GameData;
using game::GameSaveData;
using game::LevelData;
using storage_test::EncryptedRecord;
using storage_test::GameRun;
using storage_test::ReadFile;
using storage_test::TempFolder;
using storage_test::WriteFile;

// The value of lastLv is the marker by which the tests tell sources apart: file, mirror and
// foreign folder each get a number of their own. The two star entries give the record progress and
// make it distinguishable from a fresh one, whose star map is empty.
GameSaveData RecordWithLastLv(int lastLv) {
  GameSaveData r;
  r.lastLv = lastLv;
  r.lvStarNumDic = {{1, 3}, {2, 2}};
  return r;
}

// Sets preferences in a data folder's store before a run.
void SetPrefs(const TempFolder& dir, const std::map<std::string, std::string>& values) {
  // The store is a local object, so it is gone before the run opens the same database. A failed
  // assertion here returns from this helper only; the calling test goes on with the preferences
  // unset.
  engine::PrefStore p;
  ASSERT_TRUE(p.Open(dir / "prefs.sqlite"));
  for (const auto& [k, v] : values) p.SetString(k, v);
}

// Reads through a connection of its own, so it works both beside a live run and after one. The two
// bracketed results are not Base64 text, so a missing store or key shows up as a plain mismatch
// when compared with the save file.
std::string StoredPref(const TempFolder& dir, const std::string& key) {
  engine::PrefStore p;
  if (!p.OpenReadOnly(dir / "prefs.sqlite")) return "<no store>";
  return p.HasKey(key) ? p.GetString(key) : "<missing>";
}

// The reverse of EncryptedRecord. The cipher key must already be installed in this process, by
// InstallKey or by the constructor of a GameRun.
GameSaveData StoredRecord(const std::string& path) {
  return GameSaveData::FromJson(Crypt::Decrypt(ReadFile(path)));
}

// Every file of a folder with its content.
std::map<std::string, std::string> FolderContent(const std::string& folder) {
  // The iterator gives the entries in no fixed order; the map sorts them by name, so two snapshots
  // of a folder can be compared directly. Subfolders are not descended into.
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    out[e.path().filename().string()] = ReadFile(e.path().string());
  return out;
}

// Three levels in all: 1 and 2 have layouts of their own, while 3 is an additional level that
// points to level 1. Tests that add a layout for level 3 must clear that additional entry first.
LevelData SampleLevels() {
  LevelData d;
  d.tileData[1] = {"0,1,1,1", "1,1,1,0", "0,2,2,0"};
  d.tileData[2] = {"0,3,3,0", "0,4,3,0", "0,5,3,0"};
  d.tileDataAdditional[3] = 1;
  return d;
}

TEST(StartupStorage, FirstStartWritesAFreshRecordToFileAndMirror) {
  TempFolder dir;
  GameRun run(dir.path());
  GameData& gd = run.Start();
  ASSERT_EQ(GameData::instance, &gd);
  ASSERT_TRUE(gd.gameSaveData);
  EXPECT_EQ(gd.gameSaveData->openCnt, 1u);
  // The fresh record is written before the start is counted, so the file says 0 while the record
  // in memory already says 1.
  const GameSaveData written = StoredRecord(dir / "sav");
  EXPECT_EQ(written.dataVersion, 1);
  EXPECT_EQ(written.openCnt, 0u);
  EXPECT_EQ(run.app().prefs().GetString("sav"), ReadFile(dir / "sav"));
  EXPECT_EQ(run.app().prefs().GetString("/sav-location"), dir / "sav");
  EXPECT_EQ(game::Helper::GetSaveDataPath(), dir / "sav");
}

// The old key is gone but "sav" is there, which fixes the order: the store is cleared first and
// the mirror set afterwards. The other way round the new mirror would be wiped too.
TEST(StartupStorage, FreshRecordClearsTheStore) {
  TempFolder dir;
  SetPrefs(dir, {{"value_gold", "x"}});
  GameRun run(dir.path());
  run.Start();
  EXPECT_FALSE(run.app().prefs().HasKey("value_gold"));
  EXPECT_TRUE(run.app().prefs().HasKey("sav"));
}

// The counts add up over both runs. The first start writes version 1 with openCnt 0 and raises the
// count to 1 in memory; quitting writes version 2 with openCnt 1. The second start raises the
// count to 2 and writes nothing, so the version stays 2.
TEST(StartupStorage, NextRunReadsTheRecordBackWithOpenCntGrown) {
  TempFolder dir;
  {
    // The inner scope ends the first run before the second one opens the same folder.
    GameRun run(dir.path());
    run.Start().gameSaveData->bestScoreDic[4] = 900;
    run.app().Quit();  // the quit hook saves
  }
  GameRun run(dir.path());
  GameData& gd = run.Start();
  EXPECT_EQ(gd.gameSaveData->openCnt, 2u);
  EXPECT_EQ(gd.gameSaveData->dataVersion, 2);
  EXPECT_EQ(gd.gameSaveData->bestScoreDic.at(4), 900);
}

TEST(StartupStorage, FileWinsOverADifferentMirror) {
  TempFolder dir;
  // The key is needed before the run exists, because the stored texts are encrypted here and the
  // constructor of GameRun would install it too late.
  storage_test::InstallKey();
  WriteFile(dir / "sav", EncryptedRecord(RecordWithLastLv(10)));
  SetPrefs(dir, {{"sav", EncryptedRecord(RecordWithLastLv(20))}, {"value_gold", "5"}});
  GameRun run(dir.path());
  GameData& gd = run.Start();
  EXPECT_EQ(gd.gameSaveData->lastLv, 10);
  // The stored record has the default openCnt of 0, so one start makes it 1.
  EXPECT_EQ(gd.gameSaveData->openCnt, 1u);
  // Finding a readable file counts as having stored data, so the store is not cleared.
  EXPECT_TRUE(run.app().prefs().HasKey("value_gold"));
}

TEST(StartupStorage, MirrorServesWhenTheFileIsMissingWithoutClearingTheStore) {
  TempFolder dir;
  storage_test::InstallKey();
  SetPrefs(dir, {{"sav", EncryptedRecord(RecordWithLastLv(20))}, {"value_gold", "5"}});
  GameRun run(dir.path());
  GameData& gd = run.Start();
  EXPECT_EQ(gd.gameSaveData->lastLv, 20);
  EXPECT_EQ(run.app().prefs().GetString("value_gold"), "5");
  EXPECT_FALSE(engine::Files::Exists(dir / "sav"));  // no save moment yet
  // Loading from the mirror leaves the file absent; the pause is the first save moment and creates
  // it from the record in memory.
  run.app().SetApplicationPaused(true);
  EXPECT_EQ(StoredRecord(dir / "sav").lastLv, 20);
}

// The remembered path in "/sav-location" must not decide where the save is read or written. Each
// possible source has its own number: 33 in the other folder, 44 in the folder's own file, 77 in
// the mirror. 45 is what the run itself saves.
TEST(StartupStorage, TheSaveFileIsTheOneOfTheDataFolderInUse) {
  struct Case {
    const char* name;
    // The remembered path, given the folder in use and another folder.
    std::function<std::string(const TempFolder& dir, const TempFolder& other)> remembered;
    // Decides the expected source: the folder's own file when there is one, otherwise the mirror.
    bool folderHasItsOwnFile;
  };
  const Case cases[] = {
      {"copied from a folder that still exists",
       [](const TempFolder&, const TempFolder& other) { return other / "sav"; }, true},
      {"copied from a folder that is gone",
       [](const TempFolder&, const TempFolder& other) { return other / "gone/sav"; }, true},
      {"tampered to name the preference store",
       [](const TempFolder& dir, const TempFolder&) { return dir / "prefs.sqlite"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir, other;
    storage_test::InstallKey();
    // Kept as a string so that the other folder's file can be compared byte for byte after the
    // run. A start that follows the remembered path would load 33.
    const std::string otherFile = EncryptedRecord(RecordWithLastLv(33));
    WriteFile(other / "sav", otherFile);
    if (c.folderHasItsOwnFile) WriteFile(dir / "sav", EncryptedRecord(RecordWithLastLv(44)));
    SetPrefs(dir, {{"/sav-location", c.remembered(dir, other)},
                   {"sav", EncryptedRecord(RecordWithLastLv(77))}});
    {
      GameRun run(dir.path());
      GameData& gd = run.Start();
      EXPECT_EQ(gd.gameSaveData->lastLv, c.folderHasItsOwnFile ? 44 : 77);
      gd.gameSaveData->lastLv = 45;
      run.app().Quit();
    }
    EXPECT_EQ(StoredRecord(dir / "sav").lastLv, 45);
    // The run replaces the foreign path with its own, so the next start finds a correct one.
    EXPECT_EQ(StoredPref(dir, "/sav-location"), dir / "sav");
    EXPECT_EQ(StoredPref(dir, "sav"), ReadFile(dir / "sav"));  // the store was not overwritten
    EXPECT_FALSE(engine::Files::Exists(dir / "prefs.sqlite.corrupt"));
    EXPECT_EQ(ReadFile(other / "sav"), otherFile);
    // Saving must not create the folder that the stale path names.
    EXPECT_FALSE(engine::Files::Exists(other / "gone"));
  }
}

TEST(StartupStorage, EverySaveMomentCommitsTheMirror) {
  TempFolder dir;
  GameRun run(dir.path());
  GameData& gd = run.Start();
  // Another connection sees only what is committed.
  EXPECT_EQ(StoredPref(dir, "sav"), ReadFile(dir / "sav"));
  for (int lastLv : {12, 13}) {
    gd.gameSaveData->lastLv = lastLv;
    // 12 goes through the pause hook and 13 through a direct call, so both ways of saving are
    // checked for a commit while the run is still open.
    if (lastLv == 12)
      run.app().SetApplicationPaused(true);
    else
      gd.SaveGameData();
    EXPECT_EQ(StoredRecord(dir / "sav").lastLv, lastLv);
    EXPECT_EQ(StoredPref(dir, "sav"), ReadFile(dir / "sav")) << lastLv;
  }
}

TEST(StartupStorage, CorruptPreferenceStoreIsKeptAsideAndAFreshOneStarts) {
  TempFolder dir;
  storage_test::InstallKey();
  // Two pages' worth of one letter, without the header that SQLite expects at the start of a
  // database file.
  const std::string garbage(8192, 'g');
  WriteFile(dir / "prefs.sqlite", garbage);
  // Takes the first name for a store kept aside, so the garbage has to go to the numbered one and
  // this older file must survive.
  WriteFile(dir / "prefs.sqlite.corrupt", "an older one");
  WriteFile(dir / "sav", EncryptedRecord(RecordWithLastLv(55)));
  {
    GameRun run(dir.path());
    EXPECT_EQ(run.Start().gameSaveData->lastLv, 55);
    run.app().Quit();
  }
  EXPECT_EQ(ReadFile(dir / "prefs.sqlite.corrupt"), "an older one");
  EXPECT_EQ(ReadFile(dir / "prefs.sqlite.2.corrupt"), garbage);
  // The fresh store is on disk and holds the mirror of the save.
  EXPECT_EQ(StoredPref(dir, "sav"), ReadFile(dir / "sav"));
  GameRun next(dir.path());
  // The first run raised the default 0 to 1 and saved it on quitting, so this one arrives at 2.
  EXPECT_EQ(next.Start().gameSaveData->openCnt, 2u);
  // No further file is kept aside, which shows that the replacement store was readable at the
  // second start.
  EXPECT_FALSE(engine::Files::Exists(dir / "prefs.sqlite.3.corrupt"));
}

TEST(StartupStorage, CountersStopAtTheirMaximum) {
  TempFolder dir;
  storage_test::InstallKey();
  GameSaveData r;
  // Both counters start at the top of their types: one more step would overflow the signed version
  // and wrap the unsigned count to 0. The start would raise openCnt and the save dataVersion, so
  // both steps are taken.
  r.dataVersion = std::numeric_limits<int32_t>::max();
  r.openCnt = std::numeric_limits<uint32_t>::max();
  WriteFile(dir / "sav", EncryptedRecord(r));
  GameRun run(dir.path());
  GameData& gd = run.Start();
  EXPECT_EQ(gd.gameSaveData->openCnt, std::numeric_limits<uint32_t>::max());
  run.app().Quit();
  const GameSaveData stored = StoredRecord(dir / "sav");
  EXPECT_EQ(stored.dataVersion, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(stored.openCnt, std::numeric_limits<uint32_t>::max());
}

// Opening a FIFO for reading normally blocks until someone opens it for writing, and here nobody
// does. The start has to recognise that the entry is not a regular file, move it aside and take
// the mirror's 77.
TEST(StartupStorage, ASaveThatIsAFifoDoesNotHoldUpTheStart) {
  TempFolder dir;
  storage_test::InstallKey();
  ASSERT_EQ(::mkfifo((dir / "sav").c_str(), 0644), 0);
  SetPrefs(dir, {{"sav", EncryptedRecord(RecordWithLastLv(77))}});
  // In a child of its own: a start that waits on the FIFO is ended by the alarm.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // If the start blocks, SIGALRM ends the child after 20 seconds. The parent then finds
    // WIFEXITED false and reports the hang instead of hanging itself.
    alarm(20);
    GameRun run(dir.path());
    const bool fromMirror = run.Start().gameSaveData->lastLv == 77;
    run.app().Quit();
    // Leaves without destructors or exit handlers, so the child does not run the test program's
    // own clean-up. The save must therefore be complete once Quit returns.
    _exit(fromMirror ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the start-up did not end";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  struct stat st {};
  // lstat looks at the entry without opening it; reading the FIFO here would block the test
  // itself.
  ASSERT_EQ(::lstat((dir / "sav.corrupt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));  // kept aside as it was
  // With the FIFO moved away the name is free again, and the save on quitting puts a regular file
  // there.
  EXPECT_EQ(StoredRecord(dir / "sav").lastLv, 77);
}

TEST(StartupStorage, PauseSavesOnceAndResetsTheWinCount) {
  TempFolder dir;
  GameRun run(dir.path());
  GameData& gd = run.Start();
  // The first start wrote version 1 and the pause makes it 2. The resume below also resets the win
  // count but leaves the version at 2, which shows that only the pause saves.
  gd.totalWinCnt = 3;
  run.app().SetApplicationPaused(true);
  EXPECT_EQ(gd.totalWinCnt, 0);
  EXPECT_EQ(StoredRecord(dir / "sav").dataVersion, 2);
  gd.totalWinCnt = 2;
  run.app().SetApplicationPaused(false);
  EXPECT_EQ(gd.totalWinCnt, 0);
  EXPECT_EQ(StoredRecord(dir / "sav").dataVersion, 2);
  EXPECT_EQ(run.app().prefs().GetString("sav"), ReadFile(dir / "sav"));
}

TEST(StartupStorage, FailedFileWriteStillSetsTheMirror) {
  TempFolder dir;
  {
    GameRun run(dir.path());
    GameData& gd = run.Start();  // no file, no mirror: a fresh record, store cleared
    gd.gameSaveData->lastLv = 12;
    // A folder in the way of the save file: the write fails.
    std::filesystem::remove(dir / "sav");
    // The inner folder keeps "sav" from being empty, so neither a rename over it nor a plain
    // removal can clear the way for the save file.
    std::filesystem::create_directories(dir / "sav/inner");
    gd.SaveGameData();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sav/inner"));
    EXPECT_EQ(GameSaveData::FromJson(Crypt::Decrypt(run.app().prefs().GetString("sav"))).lastLv,
              12);
  }
  // There is still a folder where the file should be, so the 12 can come only from the mirror.
  GameRun next(dir.path());
  EXPECT_EQ(next.Start().gameSaveData->lastLv, 12);
}

// A game started as the player starts it, on the layouts given, with its
// storage set up as the command line does.
std::unique_ptr<app::Game> StartedGame(const std::string& dataDir, const LevelData& levels) {
  app::Options o;
  o.headless = true;
  o.dataDir = dataDir;
  o.seed = 5;
  auto game = std::make_unique<app::Game>(o);
  std::string error;
  // A non-fatal check, because the fatal ones need a function that returns void. A failure is
  // recorded and the function goes on.
  EXPECT_TRUE(game->StartScene(error)) << error;
  // The root can be reached only after the scene has started, so these layouts replace what the
  // start loaded. The player's place has been settled by then and is not worked out again for
  // them.
  GameData::instance->levelData = std::make_shared<LevelData>(levels);
  return game;
}

TEST(StartupStorage, LevelWonThenProcessKilledKeepsTheWinInFileAndMirror) {
  TempFolder dir;
  storage_test::InstallKey();
  LevelData levels = SampleLevels();
  // Level 3 gets a layout of its own below, so its additional entry pointing to level 1 has to go.
  levels.tileDataAdditional.clear();
  levels.tileData[3] = {"0,1,1,0", "0,3,1,0", "0,5,1,0"};  // one free triple
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(60);
    auto game = StartedGame(dir.path(), levels);
    std::string error;
    if (!game->StartLevel(3, error)) _exit(3);
    // The taps name the three tiles of the layout above; the waits give the level time to open
    // beforehand and the win time to register afterwards.
    std::istringstream in("wait 1.5\ntap 0,1,1\ntap 0,3,1\ntap 0,5,1\nwait 1\n");
    std::ostringstream out, err;
    app::ScriptRunner runner(*game, out, err);
    const int status = runner.Run(in, "win", false);
    const bool won = GameData::instance->gameState == game::GameState::Win;
    // Each exit code names the step that failed: 3 the level did not open, 4 the script failed, 5
    // it ran without a win. 0 means the win was reached.
    _exit(status != 0 ? 4 : won ? 0 : 5);  // killed: no quit hook, no destructors
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const GameSaveData file = StoredRecord(dir / "sav");
  // Winning level 3 moves the place to 4, and the process ended without a quit save, so the win
  // itself must have written it.
  EXPECT_EQ(file.lastLv, 4);
  EXPECT_EQ(file.lvStarNumDic.count(3), 1u);  // the star record goes with the same write
  EXPECT_EQ(StoredPref(dir, "sav"), ReadFile(dir / "sav"));
  // Started without level text, so no wrap rule applies and the 4 is seen exactly as stored.
  GameRun run(dir.path());
  EXPECT_EQ(run.Start().gameSaveData->lastLv, 4);
}

TEST(StartupStorage, OneGamePerDataFolder) {
  TempFolder dir;
  app::Options o;
  o.headless = true;
  o.dataDir = dir.path();
  auto first = std::make_unique<app::Game>(o);
  std::string error;
  ASSERT_TRUE(first->StartScene(error)) << error;
  // Taken while the first game holds the folder, so any trace left by the refused second game
  // shows up as a difference.
  const auto before = FolderContent(dir.path());
  testing::internal::CaptureStderr();
  {
    app::Game second(o);
    // The second game can be constructed; it is Run that reports the refusal, through its result
    // and the message on standard error.
    EXPECT_EQ(second.Run(), 1);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("another game is running on the data folder " + dir.path()), std::string::npos)
      << err;
  // Compared with == inside EXPECT_TRUE, so a failure does not print the whole content of the
  // database and save files.
  EXPECT_TRUE(FolderContent(dir.path()) == before);
  // The folder is free again once the first game has ended.
  first.reset();
  app::Game third(o);
  EXPECT_EQ(third.Run(), 0);
}

TEST(StartupStorage, TemporaryFilesOfInterruptedWritesAreRemovedAtStart) {
  TempFolder dir;
  // The first three names are a storage file of the game followed by ".tmp-" and six characters.
  // The last has the same ending but belongs to no such file, so it must stay.
  for (const char* name :
       {"sav.tmp-Ab12Cd", "sav.tmp-000000", "levelData.txt.tmp-xYz123", "notes.tmp-abcdef"})
    WriteFile(dir / name, "left behind");
  app::Options o;
  o.headless = true;
  o.dataDir = dir.path();
  // Constructing the game is enough to remove the leftovers; neither StartScene nor Run is called.
  app::Game game(o);
  for (const char* name : {"sav.tmp-Ab12Cd", "sav.tmp-000000", "levelData.txt.tmp-xYz123"})
    EXPECT_FALSE(engine::Files::Exists(dir / name)) << name;
  EXPECT_EQ(ReadFile(dir / "notes.tmp-abcdef"), "left behind");
}

TEST(StartupStorage, ShippedLevelTextIsLoadedAndAnEmptyOneLeavesNone) {
  TempFolder dir;
  {
    GameRun run(dir.path());
    GameData& gd = run.Start(Crypt::Encrypt(SampleLevels().ToJson()));
    ASSERT_TRUE(gd.levelData);
    EXPECT_EQ(gd.levelData->ToJson(), SampleLevels().ToJson());
  }
  GameRun run(dir.path());
  // The folder still holds the save of the first run; missing levels do not keep that record from
  // loading.
  EXPECT_FALSE(run.Start("").levelData);
  EXPECT_TRUE(run.gd().gameSaveData);
}

TEST(StartupStorage, EditorBuildReadsTheWorkingLevelFileFirstAndSkipsTheMirror) {
  TempFolder dir;
  LevelData working = SampleLevels();
  // Only level 2 differs from the shipped levels, so comparing the JSON tells which of the two
  // texts was loaded.
  working.tileData[2] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
  storage_test::InstallKey();
  const std::string shipped = Crypt::Encrypt(SampleLevels().ToJson());
  const std::string workingText = Crypt::Encrypt(working.ToJson());
  SetPrefs(dir, {{"sav", EncryptedRecord(RecordWithLastLv(20))}});
  {
    // Must be set anew for each run, because the destructor of GameRun switches it off again.
    GameData::isOpenEditMode = true;
    GameRun run(dir.path());
    GameData& gd = run.Start(shipped);  // no working file yet: the shipped text
    EXPECT_EQ(gd.levelData->ToJson(), SampleLevels().ToJson());
    // The mirror is not consulted: a fresh record, its place settled at level 1.
    EXPECT_TRUE(gd.gameSaveData->lvStarNumDic.empty());
    // The fresh record's -1 becomes 1, the first level without stars. With 3 levels a place wraps
    // only above 3 - 2 = 1, so 1 stays; the mirror's 20 would not have.
    EXPECT_EQ(gd.gameSaveData->lastLv, 1);
  }
  WriteFile(dir / "levelData.txt", workingText);
  {
    GameData::isOpenEditMode = true;
    GameRun run(dir.path());
    EXPECT_EQ(run.Start(shipped).levelData->ToJson(), working.ToJson());
  }
  // An unreadable working file is not replaced by the shipped one.
  WriteFile(dir / "levelData.txt", "garbage!");
  GameData::isOpenEditMode = true;
  GameRun run(dir.path());
  EXPECT_FALSE(run.Start(shipped).levelData);
  // Outside the editor build the working file is not read at all.
  GameData::isOpenEditMode = false;
}

TEST(StartupStorage, SaveTileDataWritesTheWorkingFileTheEditorReadsBack) {
  TempFolder dir;
  {
    GameRun run(dir.path());
    GameData& gd = run.Start(Crypt::Encrypt(SampleLevels().ToJson()));
    gd.levelData->tileData[5] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
    gd.SaveTileData();
    const std::string text = ReadFile(dir / "levelData.txt");
    // The encrypted text is written as one unbroken line.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(LevelData::FromJson(Crypt::Decrypt(text)).ToJson(), gd.levelData->ToJson());
  }
  GameData::isOpenEditMode = true;
  GameRun run(dir.path());
  // The shipped text is empty, so level 5 can come only from the working file.
  EXPECT_EQ(run.Start("").levelData->tileData.count(5), 1u);
}

// The additional levels 1456 to 2888 are 1433 numbers, as many as the targets 23 to 1455. Targets
// are shuffled only within blocks of 50, so an additional level stays near the position of its
// target.
TEST(StartupStorage, GeneratorPermutesEachBlockAndASecondRunReplacesOnlyItsRange) {
  TempFolder dir;
  GameRun run(dir.path());
  LevelData authored;
  for (int n = 1; n <= 1455; ++n) authored.tileData[n] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
  authored.tileDataAdditional[5000] = 7;  // outside the generator's range
  // Inside the generator's range, with a target that its block does not allow: level 1500 must
  // point to something from 23 to 72. The old 1 therefore has to be replaced.
  authored.tileDataAdditional[1500] = 1;
  GameData& gd = run.Start(Crypt::Encrypt(authored.ToJson()));
  auto check = [&](const LevelData& d) {
    std::set<int> targets;
    for (int k = 0; k < 1433; ++k) {
      const int level = 1456 + k;
      ASSERT_TRUE(d.tileDataAdditional.count(level)) << level;
      const int target = d.tileDataAdditional.at(level);
      // Integer division picks the block. For level 1506, k is 50, so the block starts at 73 and
      // ends at 122. The last block starts at 23 + 50 * 28 = 1423 and is cut at 1455, leaving 33
      // targets.
      const int blockStart = 23 + 50 * (k / 50);
      EXPECT_GE(target, blockStart) << level;
      EXPECT_LE(target, std::min(blockStart + 49, 1455)) << level;
      targets.insert(target);
    }
    // The set drops duplicates, so 1433 entries between 23 and 1455 mean that no target is missing
    // or used twice.
    EXPECT_EQ(targets.size(), 1433u);  // each of 23..1455 exactly once
    EXPECT_EQ(*targets.begin(), 23);
    EXPECT_EQ(*targets.rbegin(), 1455);
    EXPECT_EQ(d.tileDataAdditional.at(5000), 7);
    // 1455 and 2889 lie just outside the generated range on either side and must get no entry.
    EXPECT_FALSE(d.tileDataAdditional.count(1455));
    EXPECT_FALSE(d.tileDataAdditional.count(2889));
  };
  gd.AddAdditionnalLevels();
  check(*gd.levelData);
  // A copy, since the second call changes the map in place.
  const auto firstRun = gd.levelData->tileDataAdditional;
  gd.AddAdditionnalLevels();
  check(*gd.levelData);
  EXPECT_NE(gd.levelData->tileDataAdditional, firstRun);  // a new draw (1433 numbers)
  // The working level file holds the second run.
  EXPECT_EQ(LevelData::FromJson(Crypt::Decrypt(ReadFile(dir / "levelData.txt"))).tileDataAdditional,
            gd.levelData->tileDataAdditional);
}

TEST(StartupStorage, WithoutACipherKeyNothingStoredIsTouched) {
  TempFolder dir;
  storage_test::InstallKey();
  const std::string file = EncryptedRecord(RecordWithLastLv(40));
  WriteFile(dir / "sav", file);
  SetPrefs(dir, {{"sav", file}, {"value_gold", "1"}});
  {
    GameRun run(dir.path());
    // Has to follow the constructor of GameRun, which installs the key. The stored texts were
    // encrypted earlier, while the key was still there.
    Crypt::ClearKey();
    GameData& gd = run.Start();
    ASSERT_TRUE(gd.gameSaveData);
    // A run without the key has a record to play with, but its save on quitting must overwrite
    // neither the file nor the mirror, both of which are still readable once the key is back.
    run.app().Quit();
  }
  EXPECT_EQ(ReadFile(dir / "sav"), file);
  EXPECT_FALSE(engine::Files::Exists(dir / "sav.corrupt"));
  EXPECT_EQ(StoredPref(dir, "sav"), file);
  EXPECT_EQ(StoredPref(dir, "value_gold"), "1");
}

// --- bad stored input ---

struct BadInput {
  const char* name;
  std::function<std::optional<std::string>()> file;    // the save file; nullopt: absent
  std::function<std::optional<std::string>()> mirror;  // the "sav" preference; nullopt: absent
  int lastLv;      // what the run starts from: 55 the file, 77 the mirror, -1 a fresh record
  bool keptAside;  // the save file is kept as sav.corrupt
  bool storeEmptied = false;     // nothing was stored: the store starts empty
  bool mirrorKeptAside = false;  // the mirror's text is kept as sav-mirror.corrupt
};

std::optional<std::string> None() {
  return std::nullopt;
}
std::optional<std::string> GoodFile() {
  return EncryptedRecord(RecordWithLastLv(55));
}
std::optional<std::string> GoodMirror() {
  return EncryptedRecord(RecordWithLastLv(77));
}
// Encrypts with the right key, so decryption succeeds and only the reading of the record can fail.
std::optional<std::string> EncryptJson(const std::string& json) {
  return Crypt::Encrypt(json);
}

// Whitespace around the text and line breaks within it are accepted, but a space within it is not.
// A readable file can also lose: an empty record is kept aside when the mirror has progress. If
// the mirror has none either, the file stays in use; its -1 tells it from the mirror's 1.
const BadInput kBadInputs[] = {
    {"missing file, no mirror", None, None, -1, false, true},
    {"missing file, good mirror", None, GoodMirror, 77, false},
    {"good file", GoodFile, GoodMirror, 55, false},
    {"good file with a trailing line break", [] { return std::optional(*GoodFile() + "\n"); },
     GoodMirror, 55, false},
    {"good file between spaces and CRLF",
     [] { return std::optional(" \t" + *GoodFile() + "\r\n\r\n"); }, GoodMirror, 55, false},
    {"good file wrapped at 76 columns",
     [] {
       const std::string t = *GoodFile();
       std::string wrapped;
       // Every piece of up to 76 characters ends in a line break, the last one included.
       for (size_t i = 0; i < t.size(); i += 76) wrapped += t.substr(i, 76) + "\n";
       return std::optional(wrapped);
     },
     GoodMirror, 55, false},
    {"missing file, mirror with a trailing line break", None,
     [] { return std::optional(*GoodMirror() + "\n"); }, 77, false},
    {"spaces within the Base64 text",
     [] {
       const std::string t = *GoodFile();
       return std::optional(t.substr(0, 8) + " " + t.substr(8));
     },
     GoodMirror, 77, true},
    {"empty file", [] { return std::optional<std::string>(""); }, GoodMirror, 77, true},
    {"not Base64", [] { return std::optional<std::string>("%%% not base64 %%%"); }, GoodMirror, 77,
     true},
    {"length not a multiple of 16",
     [] { return std::optional<std::string>(engine::Base64Encode("twenty bytes of text")); },
     GoodMirror, 77, true},
    {"another key",
     [] {
       // Well-formed Base64 of whole cipher blocks, so nothing but the key is wrong and the fault
       // shows only in decryption or afterwards.
       const engine::Cipher other("OtherKey00000000", "Hc8vFe8LtT5gGv6M");
       return std::optional<std::string>(other.Encrypt(RecordWithLastLv(55).ToJson()));
     },
     GoodMirror, 77, true},
    {"encrypted text that is not JSON", [] { return EncryptJson("this is not a record"); },
     GoodMirror, 77, true},
    {"map where a number belongs", [] { return EncryptJson("{\"propRecDic\":{\"0\":{\"a\":1}}}"); },
     GoodMirror, 77, true},
    {"key that is not a number", [] { return EncryptJson("{\"lvStarNumDic\":{\"first\":3}}"); },
     GoodMirror, 77, true},
    {"number out of 32-bit range", [] { return EncryptJson("{\"lastLv\":3000000000}"); },
     GoodMirror, 77, true},
    {"truncated Base64",
     [] {
       // Padded Base64 has a length of 4n, so half of it plus one is 2n + 1. That is odd, and the
       // cut cannot fall between two groups of four characters.
       const std::string t = *GoodFile();
       return std::optional<std::string>(t.substr(0, t.size() / 2 + 1));
     },
     GoodMirror, 77, true},
    {"truncated at a block boundary",
     [] {
       // 48 bytes are three whole blocks of 16, so both the Base64 form and the length are valid
       // and the loss shows only once the text is decrypted.
       const std::string bytes = engine::Base64Decode(*GoodFile());
       return std::optional<std::string>(engine::Base64Encode(bytes.substr(0, 48)));
     },
     GoodMirror, 77, true},
    {"bad file and bad mirror", [] { return std::optional<std::string>("!!"); },
     [] { return std::optional<std::string>("!!"); }, -1, true, false, true},
    {"bad mirror, no file", None, [] { return EncryptJson("[]"); }, -1, false, false, true},
    {"an empty record beside a mirror with progress", [] { return EncryptJson("{}"); }, GoodMirror,
     77, true},
    {"a record without progress beside a mirror without", [] { return EncryptJson("{}"); },
     [] { return EncryptJson("{\"lastLv\":1}"); }, -1, false},
};

TEST(StartupStorage, BadStoredInputLandsOnItsFallback) {
  for (const BadInput& c : kBadInputs) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    storage_test::InstallKey();
    // Each function is called once and its result kept, because the same bytes are compared with
    // the files kept aside later on.
    const std::optional<std::string> file = c.file(), mirror = c.mirror();
    if (file) WriteFile(dir / "sav", *file);
    // A preference unrelated to the save, which shows whether the store was cleared.
    std::map<std::string, std::string> prefs{{"HasExceeded", "kept"}};
    if (mirror) prefs["sav"] = *mirror;
    SetPrefs(dir, prefs);

    GameRun run(dir.path());
    // No level text is given, so the player's place is not settled and a fresh record still shows
    // its -1.
    GameData& gd = run.Start();
    ASSERT_EQ(GameData::instance, &gd);
    ASSERT_TRUE(gd.gameSaveData);
    EXPECT_EQ(gd.gameSaveData->lastLv, c.lastLv);
    // The store is emptied only when nothing at all was stored.
    EXPECT_EQ(run.app().prefs().HasKey("HasExceeded"), !c.storeEmptied);
    // The unreadable bytes are kept, exactly.
    EXPECT_EQ(engine::Files::Exists(dir / "sav.corrupt"), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(ReadFile(dir / "sav.corrupt"), *file);
    }
    EXPECT_EQ(engine::Files::Exists(dir / "sav-mirror.corrupt"), c.mirrorKeptAside);
    if (c.mirrorKeptAside) {
      EXPECT_EQ(ReadFile(dir / "sav-mirror.corrupt"), *mirror);
    }
    // After the next save moment the file and the mirror hold the record again.
    run.app().Quit();
    EXPECT_EQ(StoredRecord(dir / "sav").lastLv, c.lastLv);
    EXPECT_EQ(run.app().prefs().GetString("sav"), ReadFile(dir / "sav"));
  }
}

// The number goes before the ending: with "sav.corrupt" taken, the next name is "sav.2.corrupt",
// the same pattern as for the preference store.
TEST(StartupStorage, KeptAsideFilesNeverOverwriteEachOther) {
  TempFolder dir;
  storage_test::InstallKey();
  WriteFile(dir / "sav.corrupt", "older");
  WriteFile(dir / "sav", "newer broken");
  GameRun run(dir.path());
  run.Start();
  EXPECT_EQ(ReadFile(dir / "sav.corrupt"), "older");
  EXPECT_EQ(ReadFile(dir / "sav.2.corrupt"), "newer broken");
}

struct BadLevels {
  const char* name;
  std::function<std::string()> text;
  // Says whether the text gives level data at all, not whether each of its layouts can be played.
  bool loaded;
  int storedLastLv = 0;  // the player's place before the run (0: a fresh record)
};

// A readable text can still be refused: with a stored place of 7, a file of 3 levels or of none is
// treated as unusable, so the place is not moved to fit it. A single malformed tile entry does not
// refuse the text; it affects its own level only.
const BadLevels kBadLevels[] = {
    {"not Base64", [] { return std::string("{\"tileData\":{}}"); }, false},
    {"another key",
     [] {
       return engine::Cipher("OtherKey00000000", "Hc8vFe8LtT5gGv6M")
           .Encrypt(SampleLevels().ToJson());
     },
     false},
    {"wrong shape", [] { return Crypt::Encrypt("{\"tileData\":{\"1\":\"0,0,0,0\"}}"); }, false},
    {"truncated",
     [] {
       // 24 is a multiple of 4, so what remains still consists of whole Base64 groups.
       const std::string t = Crypt::Encrypt(SampleLevels().ToJson());
       return t.substr(0, t.size() - 24);
     },
     false},
    {"trailing line break", [] { return Crypt::Encrypt(SampleLevels().ToJson()) + "\n"; }, true},
    {"malformed tile entry",
     [] {
       LevelData d = SampleLevels();
       // Two numbers where the other entries have four.
       d.tileData[2][1] = "0,4";
       return Crypt::Encrypt(d.ToJson());
     },
     true},
    {"fewer levels than the player's place", [] { return Crypt::Encrypt(SampleLevels().ToJson()); },
     false, 7},
    {"no levels at all", [] { return Crypt::Encrypt("{}"); }, false, 7},
};

TEST(StartupStorage, BadLevelTextLeavesNoRecordOrAnUndealtLayout) {
  for (const BadLevels& c : kBadLevels) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    storage_test::InstallKey();
    const std::string text = c.text();
    if (c.storedLastLv) WriteFile(dir / "sav", EncryptedRecord(RecordWithLastLv(c.storedLastLv)));
    GameRun run(dir.path());
    GameData& gd = run.Start(text);
    ASSERT_EQ(GameData::instance, &gd);
    EXPECT_TRUE(gd.gameSaveData);  // the save record does not depend on the levels
    ASSERT_EQ(static_cast<bool>(gd.levelData), c.loaded);
    if (c.storedLastLv) {
      // The player's place stays as stored, through a save moment.
      EXPECT_EQ(game::Helper::GetLastLv(), c.storedLastLv);
      run.app().SetApplicationPaused(true);
      EXPECT_EQ(StoredRecord(dir / "sav").lastLv, c.storedLastLv);
    }
    if (c.loaded) {
      // Kept as stored: a layout that cannot be played is refused when it is opened.
      EXPECT_EQ(gd.levelData->tileData.at(2).size(), 3u);
      // Expects a playable level 2 only in the row with this name, so renaming that row changes
      // what is checked here.
      EXPECT_EQ(gd.levelData->FindLayoutProblem(2).empty(),
                std::string(c.name) == "trailing line break");
      EXPECT_EQ(gd.levelData->tileData.at(1), SampleLevels().tileData.at(1));
      // The two layouts and the additional level 3 count together.
      EXPECT_EQ(gd.levelData->LevelCount(), 3);
    }
  }
}

// The player's place is settled when the record is loaded, from the stars
// it holds, and stays so for the run: a star record gained later moves nothing.
TEST(StartupStorage, ThePlayersPlaceIsSettledOnceWhenTheRecordIsLoaded) {
  LevelData levels;
  for (int lv = 1; lv <= 100; ++lv) levels.tileData[lv] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
  std::map<int, int> allStarred;
  for (int lv = 1; lv <= 100; ++lv) allStarred[lv] = 2;
  // A stored place below 1 is replaced by the first level without stars: with stars on 1 and 3
  // that is 2, with stars on 1 to 3 it is 4. Then the wrap rule applies: of 100 levels 98 is the
  // last place kept, and 99 or more becomes kWrapLevel. With all levels starred the search ends
  // past 100, so it wraps as well.
  const struct {
    int stored;
    std::map<int, int> stars;
    int settled;
  } cases[] = {
      {-1, {}, 1},
      {-1, {{1, 3}, {3, 1}}, 2},
      {0, {{1, 3}, {2, 2}, {3, 1}}, 4},
      {std::numeric_limits<int32_t>::min(), {{1, 3}, {2, 2}, {3, 1}}, 4},
      {98, {}, 98},
      {99, {}, LevelData::kWrapLevel},
      {101, {}, LevelData::kWrapLevel},  // the last level won: one past it
      {-1, allStarred, LevelData::kWrapLevel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TempFolder dir;
    storage_test::InstallKey();
    GameSaveData record;
    record.lastLv = c.stored;
    record.lvStarNumDic = c.stars;
    WriteFile(dir / "sav", EncryptedRecord(record));
    GameRun run(dir.path());
    // Level data is needed here, because without it the place would be left as stored.
    GameData& gd = run.Start(Crypt::Encrypt(levels.ToJson()));
    ASSERT_TRUE(gd.levelData);
    EXPECT_EQ(gd.gameSaveData->lastLv, c.settled);
    EXPECT_EQ(game::Helper::GetLastLv(), c.settled);
    // Stars on all levels would give a different result if the place were worked out again from
    // them.
    gd.gameSaveData->lvStarNumDic = allStarred;
    EXPECT_EQ(game::Helper::GetLastLv(), c.settled) << "settled once, not walked again";
    run.app().SetApplicationPaused(true);
    EXPECT_EQ(StoredRecord(dir / "sav").lastLv, c.settled);
  }
}

TEST(StartupStorage, AnUnreadableLevelFileLeavesThePlayersPlaceAsStored) {
  TempFolder dir;
  storage_test::InstallKey();
  // Far beyond the three sample levels, so any attempt to settle the place would change it.
  WriteFile(dir / "sav", EncryptedRecord(RecordWithLastLv(300)));
  {
    GameRun run(dir.path());
    GameData& gd = run.Start("not a level file");
    ASSERT_FALSE(gd.levelData);
    EXPECT_EQ(game::Helper::GetLastLv(), 300);
    run.app().Quit();
  }
  EXPECT_EQ(StoredRecord(dir / "sav").lastLv, 300);
  // With level data the wrap rule applies again: of 3 levels, the place 2 is
  // past the last but two, so it becomes 50.
  WriteFile(dir / "sav", EncryptedRecord(RecordWithLastLv(2)));
  GameRun run(dir.path());
  run.Start(Crypt::Encrypt(SampleLevels().ToJson()));
  EXPECT_EQ(game::Helper::GetLastLv(), LevelData::kWrapLevel);
}

}  // namespace
