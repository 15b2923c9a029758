// The game binary's start-up smoke run on a data folder: the first run creates
// the save file and its mirror, the next reads them back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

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
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::string& content = out[e.path().filename().string()];
    if (e.is_symlink())
      content = "link to " + std::filesystem::read_symlink(e.path()).string();
    else if (e.is_directory())
      content = "a folder";
    else
      content = storage_test::ReadFile(e.path().string());
  }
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

TEST(GameBinary, GameAndToolFindThePerUserFolderAndNeverUseAnother) {
  storage_test::TempFolder home;
  std::string tool = "'";
  tool += storage_test::BinaryPath("stackmatch-tool");
  tool += "' save show";
  std::string game = "'";
  game += storage_test::BinaryPath("stackmatch");
  game += "' --headless";
  const std::string folder = home / "share/Stackmatch/Stackmatch";
  const std::string env =
      "cd '" + home.path() + "' && env -u HOME XDG_DATA_HOME='" + home.path() + "/share' ";
  auto r = storage_test::RunCommand(env + tool);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("there is no data folder " + folder), std::string::npos) << r.err;
  // The game makes the folder with its parents and saves there; the tool reads it.
  r = storage_test::RunCommand(env + game);
  ASSERT_EQ(r.status, 0) << r.err;
  r = storage_test::RunCommand(env + tool);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out).value("openCnt", 0), 1);
  // With neither variable naming a folder, both say so and the folder they
  // were started in stays empty.
  storage_test::TempFolder cwd;
  const std::string none = "cd '" + cwd.path() + "' && env -u HOME -u XDG_DATA_HOME ";
  r = storage_test::RunCommand(none + game);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no per-user data folder"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
  r = storage_test::RunCommand(none + tool);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no per-user data folder"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

// --- bad start-ups: whatever is wrong with the data folder, the game starts
// from the player's progress, ends normally and leaves the progress stored ---

// The game's own record of a player at level 55, as file and as mirror.
std::string RecordAt55() {
  game::GameSaveData r;
  r.lastLv = 55;
  r.lvStarNumDic = {{1, 3}, {54, 2}};
  return storage_test::EncryptedRecord(r);
}

void WriteProgress(const std::string& dataDir) {
  std::filesystem::create_directories(dataDir);
  storage_test::WriteFile(dataDir + "/sav", RecordAt55());
  engine::PrefStore p;
  ASSERT_TRUE(p.Open(dataDir + "/prefs.sqlite"));
  p.SetString("sav", RecordAt55());
  p.SetString("/sav-location", dataDir + "/sav");
}

struct BadStartUp {
  const char* name;
  // Spoils the data folder; what it returns is held while the game runs.
  std::function<std::shared_ptr<void>(const std::string& dataDir)> spoil;
  const char* says;  // part of standard error, or empty
  // 0: the game plays from the progress; 1: it refuses the folder and
  // leaves every file in it as it was.
  int status = 0;
  // Spoils a copy of the game's resources the run uses instead (none: the shipped ones).
  std::function<void(const std::string& resources)> spoilResources = {};
  const char* args = "";           // more of the command line
  const char* script = "state\n";  // what the run does before its state
};

// A file of the resources the test's copy holds as a FIFO, a folder or a
// link to one, in place of the shipped one.
std::function<void(const std::string&)> ResourceAs(std::vector<std::string> files,
                                                   std::string what) {
  return [files, what](const std::string& res) {
    for (const std::string& file : files) {
      const std::string path = res + "/" + file;
      std::filesystem::remove(path);
      if (what == "fifo") {
        EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
      }
      if (what == "folder") std::filesystem::create_directory(path);
    }
  };
}

// Leaves the data folder as it is.
std::shared_ptr<void> Nothing(const std::string&) {
  return nullptr;
}

// Holds SQLite's write lock on the preference store, as another program might.
std::shared_ptr<void> LockStore(const std::string& dataDir) {
  sqlite3* db = nullptr;
  sqlite3_open((dataDir + "/prefs.sqlite").c_str(), &db);
  EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  return std::shared_ptr<void>(db, [](void* p) {
    sqlite3_exec(static_cast<sqlite3*>(p), "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(static_cast<sqlite3*>(p));
  });
}

const BadStartUp kBadStartUps[] = {
    {"the save is a FIFO",
     [](const std::string& d) {
       std::filesystem::remove(d + "/sav");
       EXPECT_EQ(::mkfifo((d + "/sav").c_str(), 0644), 0);
       return nullptr;
     },
     ""},
    {"the save links to /dev/zero",
     [](const std::string& d) {
       std::filesystem::remove(d + "/sav");
       std::filesystem::create_symlink("/dev/zero", d + "/sav");
       return nullptr;
     },
     ""},
    {"the remembered save path is tampered to name the preference store",
     [](const std::string& d) {
       engine::PrefStore p;
       EXPECT_TRUE(p.Open(d + "/prefs.sqlite"));
       p.SetString("/sav-location", d + "/prefs.sqlite");
       return nullptr;
     },
     ""},
    {"the remembered save path names a folder that is gone",
     [](const std::string& d) {
       engine::PrefStore p;
       EXPECT_TRUE(p.Open(d + "/prefs.sqlite"));
       p.SetString("/sav-location", d + "/gone/sav");
       return nullptr;
     },
     ""},
    {"the preference store is corrupt",
     [](const std::string& d) {
       storage_test::WriteFile(d + "/prefs.sqlite", std::string(8192, 'g'));
       std::filesystem::remove(d + "/prefs.sqlite-wal");
       std::filesystem::remove(d + "/prefs.sqlite-shm");
       return nullptr;
     },
     ""},
    {"another program holds the preference store's lock", LockStore, "database is locked"},
    {"the lock file is a folder",
     [](const std::string& d) {
       std::filesystem::create_directory(d + "/stackmatch.lock");
       return nullptr;
     },
     "cannot open the lock file " /* the folder's path follows */, 1},
    {"the lock file is a link",
     [](const std::string& d) {
       std::filesystem::create_symlink(d + "/elsewhere", d + "/stackmatch.lock");
       return nullptr;
     },
     "stackmatch.lock", 1},
    {"the language table is a FIFO", Nothing, "", 0, ResourceAs({"i18n/en.json"}, "fifo")},
    {"the language table is a folder", Nothing, "", 0, ResourceAs({"i18n/en.json"}, "folder")},
    {"the guide clips are FIFOs", Nothing, "", 0,
     ResourceAs(
         {"videos/tap.webm", "videos/triple.webm", "videos/fullframe.webm", "videos/boosters.webm"},
         "fifo"),
     "--level 20", "wait 2\ncall HelpBtnClick\nwait 1\nstate\n"},
    {"the sounds are FIFOs", Nothing, "", 0,
     [](const std::string& res) {
       std::vector<std::string> sounds;
       for (const auto& e : std::filesystem::directory_iterator(res + "/sounds"))
         sounds.push_back("sounds/" + e.path().filename().string());
       ResourceAs(sounds, "fifo")(res);
     },
     "--audio disk:/dev/null", "wait 0.5\nstate\n"},
};

// A copy of the shipped resources for the test to spoil: links to the
// shipped files, in folders of its own.
void CopyResources(const std::string& to) {
  for (const auto& e : std::filesystem::recursive_directory_iterator(STACKMATCH_RESOURCE_DIR)) {
    const std::string rel = std::filesystem::relative(e.path(), STACKMATCH_RESOURCE_DIR).string();
    if (e.is_directory())
      std::filesystem::create_directories(to + "/" + rel);
    else
      std::filesystem::create_symlink(e.path(), to + "/" + rel);
  }
}

// Runs the game on the data folder with a script ending in one `state`; the
// command line may be wrapped (a mount namespace). Returns the run and the
// snapshot's save record.
std::pair<storage_test::CommandResult, nlohmann::json> RunState(
    const std::string& dataDir, const std::function<std::string(std::string)>& wrap = {},
    const std::string& more = "", const std::string& script = "state\n") {
  std::string game = "timeout 60 " + storage_test::Quoted(storage_test::BinaryPath("stackmatch")) +
                     " --headless --data-dir " + storage_test::Quoted(dataDir) + " " + more +
                     " --script -";
  auto r = storage_test::RunCommand(wrap ? wrap(game) : game, script);
  nlohmann::json save;
  const size_t eol = r.out.find('\n');
  if (r.status == 0 && eol != std::string::npos)
    save = nlohmann::json::parse(r.out.substr(0, eol)).at("save");
  return {r, save};
}

// What every bad start-up must leave: the progress stored, sound stores, and
// no temporary file.
void ExpectProgressKept(const std::string& dataDir) {
  EXPECT_EQ(StoredRecord(dataDir).lastLv, 55);
  EXPECT_EQ(storage_test::IntegrityCheck(dataDir + "/prefs.sqlite"), "ok");
  for (const auto& e : std::filesystem::directory_iterator(dataDir))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST(GameBinary, BadStartUpsStartFromTheProgressAndKeepIt) {
  storage_test::InstallKey();
  for (const BadStartUp& c : kBadStartUps) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string dataDir = dir / "data";
    WriteProgress(dataDir);
    std::string more = c.args;
    if (c.spoilResources) {
      CopyResources(dir / "res");
      c.spoilResources(dir / "res");
      more = "--lang en " + more;
    }
    std::pair<storage_test::CommandResult, nlohmann::json> run;
    std::map<std::string, std::string> before;
    {
      const auto held = c.spoil(dataDir);
      // (Reading a file this process holds SQLite's locks on would drop them.)
      if (c.status != 0) before = FolderContent(dataDir);
      run = RunState(
          dataDir,
          c.spoilResources ? [&](std::string game) {
            return "STACKMATCH_RESOURCES=" + storage_test::Quoted(dir / "res") + " " + game;
          } : std::function<std::string(std::string)>(),
          more, c.script);
      if (c.status != 0) {
        EXPECT_EQ(Differences(before, FolderContent(dataDir)), "");
      }
    }
    const auto& [r, save] = run;
    ASSERT_EQ(r.status, c.status) << r.err;
    if (*c.says) {
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    if (c.status != 0) continue;
    EXPECT_EQ(save.value("lastLv", 0), 55) << r.out.substr(0, 200);
    ExpectProgressKept(dataDir);
    // The next start, with nothing wrong any more, is an ordinary one.
    const auto [again, saveAgain] = RunState(dataDir);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(saveAgain.value("lastLv", 0), 55);
  }
}

// Whether this process may make a mount namespace of its own (root on Linux).
bool CanMountPrivately() {
  return ::geteuid() == 0 &&
         storage_test::RunCommand("unshare -m sh -c 'mount --make-rprivate /'").status == 0;
}

TEST(GameBinary, AReadOnlyOrFullDataFolderStartsFromTheProgressAndKeepsIt) {
  if (!CanMountPrivately())
    GTEST_SKIP() << "a read-only folder and a full disk are made in a mount namespace of the "
                    "test's own, which needs root (unshare -m); as another user, permissions "
                    "would not stop root and a full disk cannot be made";
  storage_test::InstallKey();
  struct Case {
    const char* name;
    // The command line in a mount namespace where the data folder is spoiled.
    std::function<std::string(const std::string& dataDir, const std::string& scratch,
                              const std::string& game)>
        wrap;
    const char* says;
    bool leftInScratch;        // where to look afterwards
    bool corruptSave = false;  // the save file is damaged: the mirror holds the progress
  };
  const Case cases[] = {
      {"a read-only folder",
       [](const std::string& d, const std::string&, const std::string& game) {
         return "unshare -m sh -c \"mount --make-rprivate / && mount --bind '" + d + "' '" + d +
                "' && mount -o remount,bind,ro '" + d + "' && " + game + "\"";
       },
       "Read-only file system", false},
      {"a read-only folder with a damaged save file",
       [](const std::string& d, const std::string&, const std::string& game) {
         return "unshare -m sh -c \"mount --make-rprivate / && mount --bind '" + d + "' '" + d +
                "' && mount -o remount,bind,ro '" + d + "' && " + game + "\"";
       },
       "progress cannot be saved", false, true},
      {"a full disk",
       // A small file system in the folder's place, filled up; what the game
       // left in it is copied out to the scratch folder afterwards.
       [](const std::string& d, const std::string& scratch, const std::string& game) {
         return "unshare -m sh -c \"mount --make-rprivate / && cp -a '" + d + "/.' '" + scratch +
                "/' && mount -t tmpfs -o size=512k tmpfs '" + d + "' && cp -a '" + scratch +
                "/.' '" + d + "/' && { dd if=/dev/zero of='" + d +
                "/filler' bs=4k 2>/dev/null; true; } && " + game + "; s=\\$?; rm -f '" + d +
                "/filler'; rm -rf '" + scratch + "'/*; cp -a '" + d + "/.' '" + scratch +
                "/'; exit \\$s\"";
       },
       "disk", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string dataDir = dir / "data", scratch = dir / "scratch";
    WriteProgress(dataDir);
    if (c.corruptSave) storage_test::WriteFile(dataDir + "/sav", "!!");
    std::filesystem::create_directories(scratch);
    const auto [r, save] =
        RunState(dataDir, [&](std::string game) { return c.wrap(dataDir, scratch, game); });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(save.value("lastLv", 0), 55) << r.out.substr(0, 200);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    if (c.corruptSave) {
      // Nothing could be written: both stay as they were.
      EXPECT_EQ(storage_test::ReadFile(dataDir + "/sav"), "!!");
      EXPECT_EQ(StoredMirror(dataDir), RecordAt55());
      continue;
    }
    ExpectProgressKept(c.leftInScratch ? scratch : dataDir);
  }
}

// The SDL side is a module loaded beside the game: a headless run never maps
// it; a screenshot or a window without it says which file is missing and
// keeps the record; sound without it plays on silently.
TEST(GameBinary, TheSdlModuleIsLoadedOnlyWhenAPictureOrSoundNeedsIt) {
  storage_test::InstallKey();
  TempFolder dir;
  std::filesystem::create_directories(dir / "alone");
  std::filesystem::copy_file(storage_test::BinaryPath("stackmatch"), dir / "alone/stackmatch");
  struct Case {
    const char* name;
    bool withModule;
    std::string arguments;
    int status;
    const char* says;  // in standard error
    bool mapsSdl;
  };
  const std::string shot = storage_test::Quoted(dir / "shot.png");
  const Case cases[] = {
      {"headless", true, "--headless", 0, "", false},
      {"headless screenshot", true, "--headless --screenshot " + shot, 0, "", true},
      {"headless, no module", false, "--headless", 0, "", false},
      {"screenshot, no module", false, "--headless --screenshot " + shot, 1, "libstackmatch-sdl.so",
       false},
      {"sound, no module", false, "--headless --audio device", 0, "playing silently", false},
      {"window, no module", false, "", 1, "no window backend (cannot load", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dataDir = dir / "data";
    const std::string game =
        c.withModule ? storage_test::BinaryPath("stackmatch") : dir / "alone/stackmatch";
    // The loader names every library it maps.
    const auto r = storage_test::RunCommand("env LD_DEBUG=files DISPLAY=:0 " +
                                            storage_test::Quoted(game) + " --data-dir " +
                                            storage_test::Quoted(dataDir) + " " + c.arguments);
    EXPECT_EQ(r.status, c.status) << r.err.substr(0, 2000);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 2000);
    EXPECT_EQ(r.err.find("libSDL2") != std::string::npos, c.mapsSdl);
    EXPECT_EQ(StoredMirror(dataDir), storage_test::ReadFile(dataDir + "/sav"));
  }
}

}  // namespace
