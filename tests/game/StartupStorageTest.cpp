// The root's start-up with stored data: the level file, then the save file,
// the save mirror or a fresh record; the save moments; and every kind of bad
// stored input landing on its fallback without losing readable progress.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "StorageTestSupport.h"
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

GameSaveData RecordWithLastLv(int lastLv) {
  GameSaveData r;
  r.lastLv = lastLv;
  r.lvStarNumDic = {{1, 3}, {2, 2}};
  return r;
}

// Sets preferences in a data folder's store before a run.
void SetPrefs(const TempFolder& dir, const std::map<std::string, std::string>& values) {
  engine::PrefStore p;
  ASSERT_TRUE(p.Open(dir / "prefs.sqlite"));
  for (const auto& [k, v] : values) p.SetString(k, v);
}

std::string StoredPref(const TempFolder& dir, const std::string& key) {
  engine::PrefStore p;
  if (!p.OpenReadOnly(dir / "prefs.sqlite")) return "<no store>";
  return p.HasKey(key) ? p.GetString(key) : "<missing>";
}

GameSaveData StoredRecord(const std::string& path) {
  return GameSaveData::FromJson(Crypt::Decrypt(ReadFile(path)));
}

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
  const GameSaveData written = StoredRecord(dir / "sav");
  EXPECT_EQ(written.dataVersion, 1);
  EXPECT_EQ(written.openCnt, 0u);
  EXPECT_EQ(run.app().prefs().GetString("sav"), ReadFile(dir / "sav"));
  EXPECT_EQ(run.app().prefs().GetString("/sav-location"), dir / "sav");
  EXPECT_EQ(game::Helper::GetSaveDataPath(), dir / "sav");
}

TEST(StartupStorage, FreshRecordClearsTheStore) {
  TempFolder dir;
  SetPrefs(dir, {{"value_gold", "x"}});
  GameRun run(dir.path());
  run.Start();
  EXPECT_FALSE(run.app().prefs().HasKey("value_gold"));
  EXPECT_TRUE(run.app().prefs().HasKey("sav"));
}

TEST(StartupStorage, NextRunReadsTheRecordBackWithOpenCntGrown) {
  TempFolder dir;
  {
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
  storage_test::InstallKey();
  WriteFile(dir / "sav", EncryptedRecord(RecordWithLastLv(10)));
  SetPrefs(dir, {{"sav", EncryptedRecord(RecordWithLastLv(20))}, {"value_gold", "5"}});
  GameRun run(dir.path());
  GameData& gd = run.Start();
  EXPECT_EQ(gd.gameSaveData->lastLv, 10);
  EXPECT_EQ(gd.gameSaveData->openCnt, 1u);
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
  run.app().SetApplicationPaused(true);
  EXPECT_EQ(StoredRecord(dir / "sav").lastLv, 20);
}

TEST(StartupStorage, RememberedPathStaysInForceAfterTheDataFolderMoves) {
  TempFolder oldDir, newDir;
  storage_test::InstallKey();
  WriteFile(oldDir / "sav", EncryptedRecord(RecordWithLastLv(33)));
  SetPrefs(newDir, {{"/sav-location", oldDir / "sav"}});
  GameRun run(newDir.path());
  GameData& gd = run.Start();
  EXPECT_EQ(gd.gameSaveData->lastLv, 33);
  run.app().Quit();
  EXPECT_EQ(StoredRecord(oldDir / "sav").openCnt, 1u);
  EXPECT_FALSE(engine::Files::Exists(newDir / "sav"));
}

TEST(StartupStorage, PauseSavesOnceAndResetsTheWinCount) {
  TempFolder dir;
  GameRun run(dir.path());
  GameData& gd = run.Start();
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
  SetPrefs(dir, {{"/sav-location", dir / "gone/sav"}});
  {
    GameRun run(dir.path());
    GameData& gd = run.Start();  // no file, no mirror: a fresh record, store cleared
    gd.gameSaveData->lastLv = 12;
    run.app().prefs().SetString("/sav-location", dir / "gone/sav");
    gd.SaveGameData();
    EXPECT_FALSE(engine::Files::Exists(dir / "gone/sav"));
    EXPECT_EQ(GameSaveData::FromJson(Crypt::Decrypt(run.app().prefs().GetString("sav"))).lastLv,
              12);
  }
  GameRun next(dir.path());
  EXPECT_EQ(next.Start().gameSaveData->lastLv, 12);
}

TEST(StartupStorage, LevelWonThenProcessKilledKeepsLastLvButNotTheStars) {
  TempFolder dir;
  {
    GameRun first(dir.path());
    first.Start();
    first.app().Quit();
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    GameRun run(dir.path());
    GameData& gd = run.Start();
    // What a win does: lastLv, the save, then the star record in memory.
    gd.gameSaveData->lastLv = 8;
    gd.SaveGameData();
    gd.gameSaveData->lvStarNumDic[7] = 3;
    _exit(0);  // killed: no quit hook, no destructors
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  GameRun run(dir.path());
  GameData& gd = run.Start();
  EXPECT_EQ(gd.gameSaveData->lastLv, 8);
  EXPECT_FALSE(gd.gameSaveData->lvStarNumDic.count(7));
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
  EXPECT_FALSE(run.Start("").levelData);
  EXPECT_TRUE(run.gd().gameSaveData);
}

TEST(StartupStorage, EditorBuildReadsTheWorkingLevelFileFirstAndSkipsTheMirror) {
  TempFolder dir;
  LevelData working = SampleLevels();
  working.tileData[2] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
  storage_test::InstallKey();
  const std::string shipped = Crypt::Encrypt(SampleLevels().ToJson());
  const std::string workingText = Crypt::Encrypt(working.ToJson());
  SetPrefs(dir, {{"sav", EncryptedRecord(RecordWithLastLv(20))}});
  {
    GameData::isOpenEditMode = true;
    GameRun run(dir.path());
    GameData& gd = run.Start(shipped);  // no working file yet: the shipped text
    EXPECT_EQ(gd.levelData->ToJson(), SampleLevels().ToJson());
    EXPECT_EQ(gd.gameSaveData->lastLv, -1);  // the mirror is not consulted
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
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(LevelData::FromJson(Crypt::Decrypt(text)).ToJson(), gd.levelData->ToJson());
  }
  GameData::isOpenEditMode = true;
  GameRun run(dir.path());
  EXPECT_EQ(run.Start("").levelData->tileData.count(5), 1u);
}

TEST(StartupStorage, GeneratorPermutesEachBlockAndASecondRunReplacesOnlyItsRange) {
  TempFolder dir;
  GameRun run(dir.path());
  LevelData authored;
  for (int n = 1; n <= 1455; ++n) authored.tileData[n] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
  authored.tileDataAdditional[5000] = 7;  // outside the generator's range
  authored.tileDataAdditional[1500] = 1;
  GameData& gd = run.Start(Crypt::Encrypt(authored.ToJson()));
  auto check = [&](const LevelData& d) {
    std::set<int> targets;
    for (int k = 0; k < 1433; ++k) {
      const int level = 1456 + k;
      ASSERT_TRUE(d.tileDataAdditional.count(level)) << level;
      const int target = d.tileDataAdditional.at(level);
      const int blockStart = 23 + 50 * (k / 50);
      EXPECT_GE(target, blockStart) << level;
      EXPECT_LE(target, std::min(blockStart + 49, 1455)) << level;
      targets.insert(target);
    }
    EXPECT_EQ(targets.size(), 1433u);  // each of 23..1455 exactly once
    EXPECT_EQ(*targets.begin(), 23);
    EXPECT_EQ(*targets.rbegin(), 1455);
    EXPECT_EQ(d.tileDataAdditional.at(5000), 7);
    EXPECT_FALSE(d.tileDataAdditional.count(1455));
    EXPECT_FALSE(d.tileDataAdditional.count(2889));
  };
  gd.AddAdditionnalLevels();
  check(*gd.levelData);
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
    Crypt::ClearKey();
    GameData& gd = run.Start();
    ASSERT_TRUE(gd.gameSaveData);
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
std::optional<std::string> EncryptJson(const std::string& json) {
  return Crypt::Encrypt(json);
}

const BadInput kBadInputs[] = {
    {"missing file, no mirror", None, None, -1, false},
    {"missing file, good mirror", None, GoodMirror, 77, false},
    {"good file", GoodFile, GoodMirror, 55, false},
    {"empty file", [] { return std::optional<std::string>(""); }, GoodMirror, 77, true},
    {"not Base64", [] { return std::optional<std::string>("%%% not base64 %%%"); }, GoodMirror, 77,
     true},
    {"length not a multiple of 16",
     [] { return std::optional<std::string>(engine::Base64Encode("twenty bytes of text")); },
     GoodMirror, 77, true},
    {"another key",
     [] {
       const engine::Cipher other("OtherKey00000000", "Hc3vYe8JdS6uAf1G");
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
       const std::string t = *GoodFile();
       return std::optional<std::string>(t.substr(0, t.size() / 2 + 1));
     },
     GoodMirror, 77, true},
    {"truncated at a block boundary",
     [] {
       const std::string bytes = engine::Base64Decode(*GoodFile());
       return std::optional<std::string>(engine::Base64Encode(bytes.substr(0, 48)));
     },
     GoodMirror, 77, true},
    {"bad file and bad mirror", [] { return std::optional<std::string>("!!"); },
     [] { return std::optional<std::string>("!!"); }, -1, true},
    {"bad mirror, no file", None, [] { return EncryptJson("[]"); }, -1, false},
};

TEST(StartupStorage, BadStoredInputLandsOnItsFallback) {
  for (const BadInput& c : kBadInputs) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    storage_test::InstallKey();
    const std::optional<std::string> file = c.file(), mirror = c.mirror();
    if (file) WriteFile(dir / "sav", *file);
    std::map<std::string, std::string> prefs{{"HasExceeded", "kept"}};
    if (mirror) prefs["sav"] = *mirror;
    SetPrefs(dir, prefs);

    GameRun run(dir.path());
    GameData& gd = run.Start();
    ASSERT_EQ(GameData::instance, &gd);
    ASSERT_TRUE(gd.gameSaveData);
    EXPECT_EQ(gd.gameSaveData->lastLv, c.lastLv);
    // The store is emptied only when a fresh record was needed.
    EXPECT_EQ(run.app().prefs().HasKey("HasExceeded"), c.lastLv != -1);
    // The unreadable bytes are kept, exactly.
    EXPECT_EQ(engine::Files::Exists(dir / "sav.corrupt"), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(ReadFile(dir / "sav.corrupt"), *file);
    }
    // After the next save moment the file and the mirror hold the record again.
    run.app().Quit();
    EXPECT_EQ(StoredRecord(dir / "sav").lastLv, c.lastLv);
    EXPECT_EQ(run.app().prefs().GetString("sav"), ReadFile(dir / "sav"));
  }
}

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
  bool loaded;
};

const BadLevels kBadLevels[] = {
    {"not Base64", [] { return std::string("{\"tileData\":{}}"); }, false},
    {"another key",
     [] {
       return engine::Cipher("OtherKey00000000", "Hc3vYe8JdS6uAf1G")
           .Encrypt(SampleLevels().ToJson());
     },
     false},
    {"wrong shape", [] { return Crypt::Encrypt("{\"tileData\":{\"1\":\"0,0,0,0\"}}"); }, false},
    {"truncated",
     [] {
       const std::string t = Crypt::Encrypt(SampleLevels().ToJson());
       return t.substr(0, t.size() - 24);
     },
     false},
    {"malformed tile entry",
     [] {
       LevelData d = SampleLevels();
       d.tileData[2][1] = "0,4";
       return Crypt::Encrypt(d.ToJson());
     },
     true},
};

TEST(StartupStorage, BadLevelTextLeavesNoRecordOrAnUndealtLayout) {
  for (const BadLevels& c : kBadLevels) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    storage_test::InstallKey();
    const std::string text = c.text();
    GameRun run(dir.path());
    GameData& gd = run.Start(text);
    ASSERT_EQ(GameData::instance, &gd);
    EXPECT_TRUE(gd.gameSaveData);  // the save record does not depend on the levels
    ASSERT_EQ(static_cast<bool>(gd.levelData), c.loaded);
    if (c.loaded) {
      EXPECT_TRUE(gd.levelData->tileData.at(2).empty());  // never dealt
      EXPECT_EQ(gd.levelData->tileData.at(1), SampleLevels().tileData.at(1));
      EXPECT_EQ(gd.levelData->LevelCount(), 3);
    }
  }
}

}  // namespace
