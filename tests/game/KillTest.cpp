// The game binary killed (SIGKILL) at random moments while it saves again and
// again: a win, then pause after pause. After every kill the data folder must
// hold a save file that reads, progress at least as far as the last save the
// game reported done (the snapshot's savedVersion, set once the mirror's
// commit has returned), a mirror that holds that save too and is never ahead
// of the file, no more than the one temporary file a write in flight leaves
// (the next start removes it), and preference and event stores that pass
// SQLite's integrity check.
//
// STACKMATCH_KILLS sets the number of kills: the long run of bench/README.md
// (thousands, to see the rare moments) is this test with a larger number.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/storage/PrefStore.h"

extern char** environ;

namespace {

using storage_test::TempFolder;

// Under the sanitizers the game runs several times slower: fewer kills there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 25;
#else
constexpr int kKills = 120;
#endif
constexpr int kPauses = 10;

int Kills() {
  const char* v = std::getenv("STACKMATCH_KILLS");
  return v && std::atoi(v) > 0 ? std::atoi(v) : kKills;
}

// A save the game reported done: the record as the snapshot showed it and
// the version it said was stored.
struct Report {
  game::GameSaveData save;
  int32_t savedVersion = 0;
};

// A resource folder with the shipped resources and a level record in which
// level 3 is one free triple.
void MakeResources(const TempFolder& res) {
  for (const auto& e : std::filesystem::directory_iterator(STACKMATCH_RESOURCE_DIR))
    if (e.path().filename() != "levels")
      std::filesystem::create_symlink(e.path(), res / e.path().filename().string());
  std::filesystem::create_directory(res / "levels");
  game::LevelData levels;
  for (int lv = 1; lv <= 5; ++lv) levels.tileData[lv] = {"0,1,1,0", "0,3,1,0", "0,5,1,0"};
  storage_test::WriteFile(res / "levels/levels.dat", game::Crypt::Encrypt(levels.ToJson()));
}

// The script: win level 3, then pause and resume again and again (each pause
// is a save moment); a state after each save says which save is done.
std::string Script() {
  std::string s = "wait 1.5\ntap 0,1,1\ntap 0,3,1\ntap 0,5,1\nwait 1\nstate\n";
  for (int i = 0; i < kPauses; ++i) s += "app pause\nstate\napp resume\n";
  return s;
}

// One run of the game, its standard input fed with the script, its standard
// output collected by a thread until the process ends.
class GameProcess {
 public:
  GameProcess(const std::string& dataDir, const std::string& resources) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    const std::string binary = storage_test::BinaryPath("stackmatch");
    std::vector<std::string> args = {binary, "--headless", "--data-dir", dataDir,    "--level",
                                     "3",    "--seed",     "1",          "--script", "-"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"STACKMATCH_RESOURCES=" + resources};
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("STACKMATCH_RESOURCES=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) throw std::runtime_error("cannot start the game");
    const std::string script = Script();  // far below a pipe's buffer: the write does not block
    if (::write(in[1], script.data(), script.size()) != static_cast<ssize_t>(script.size()))
      throw std::runtime_error("script not written");
    ::close(in[1]);
    reader_ = std::thread([this, fd = out[0]] {
      char buf[65536];
      ssize_t n;
      while ((n = ::read(fd, buf, sizeof buf)) > 0) {
        const std::lock_guard lock(mutex_);
        output_.append(buf, static_cast<size_t>(n));
      }
      ::close(fd);
    });
  }
  ~GameProcess() {
    if (reader_.joinable()) End(true);
  }

  // Kills the game (if it still runs) or lets it run to its end, and waits
  // for it; true when it ended by itself with status 0.
  bool End(bool kill) {
    if (kill) ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reader_.join();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // The snapshots' reports of what was saved, in order.
  std::vector<Report> Reports() const {
    std::vector<Report> reports;
    std::istringstream lines([this] {
      const std::lock_guard lock(mutex_);
      return output_;
    }());
    std::string line;
    while (std::getline(lines, line))
      if (!lines.eof()) {  // the last piece may be cut by the kill
        const auto state = nlohmann::json::parse(line);
        reports.push_back({game::GameSaveData::FromJson(state.at("save").dump()),
                           state.at("savedVersion").get<int32_t>()});
      }
    return reports;
  }

 private:
  pid_t pid_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::string output_;
};

game::GameSaveData Stored(const std::string& text) {
  return game::GameSaveData::FromStoredText(text);
}

std::vector<std::string> TemporaryFiles(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp-") != std::string::npos)
      out.push_back(e.path().filename().string());
  return out;
}

TEST(KillTest, ProgressSurvivesKillsAtAnyMomentOfTheSaves) {
  storage_test::InstallKey();
  TempFolder res, dir;
  MakeResources(res);
  const std::string data = dir / "data";

  // One whole run first: how long the script takes, and a save file to keep.
  const auto t0 = std::chrono::steady_clock::now();
  GameProcess first(data, res.path());
  ASSERT_TRUE(first.End(false));
  const auto whole = std::chrono::steady_clock::now() - t0;
  ASSERT_EQ(first.Reports().size(), kPauses + 1u);
  // `done`: the newest save the game reported stored (file and committed
  // mirror), with the record the snapshot showed then; `before`: the file as
  // the previous kill left it.
  Report done = first.Reports().back();
  ASSERT_EQ(done.savedVersion, done.save.dataVersion) << "a pause reports its own save";
  game::GameSaveData before = Stored(storage_test::ReadFile(data + "/sav"));
  ASSERT_EQ(before.lastLv, 4) << "the script does not win level 3";
  ASSERT_GE(before.dataVersion, done.savedVersion);

  std::mt19937 random(20261224);
  const auto wholeUs = std::chrono::duration_cast<std::chrono::microseconds>(whole).count();
  std::uniform_int_distribution<long> delayUs(0, wholeUs);
  const int kills = Kills();
  int mirrorBehind = 0, mirrorBehindReported = 0, temporariesLeft = 0;
  for (int k = 0; k < kills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k + 1));
    GameProcess run(data, res.path());
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    run.End(true);
    for (const Report& r : run.Reports())
      if (r.savedVersion > done.savedVersion) done = r;

    const std::string file = storage_test::ReadFile(data + "/sav");
    game::GameSaveData stored;
    ASSERT_NO_THROW(stored = Stored(file)) << file;
    // Nothing reported done is lost, and nothing goes back.
    ASSERT_GE(stored.dataVersion, done.savedVersion);
    ASSERT_GE(stored.dataVersion, before.dataVersion);
    ASSERT_GE(stored.lastLv, done.save.lastLv);
    ASSERT_EQ(stored.lvStarNumDic.count(3), 1u);
    ASSERT_GE(stored.openCnt, before.openCnt);

    // The mirror holds every save reported done and is never ahead of the
    // file: a kill between the file's rename and the mirror's commit leaves
    // it a save behind until the next save moment that completes, and that
    // save has not been reported.
    std::string mirrorText;
    {
      engine::PrefStore prefs;
      ASSERT_TRUE(prefs.OpenReadOnly(data + "/prefs.sqlite"));
      mirrorText = prefs.GetString("sav");
    }
    game::GameSaveData mirror;
    ASSERT_NO_THROW(mirror = Stored(mirrorText));
    if (mirrorText != file) {
      ++mirrorBehind;
      ASSERT_LT(mirror.dataVersion, stored.dataVersion);
    }
    if (mirror.dataVersion < done.savedVersion) {
      ++mirrorBehindReported;
      ADD_FAILURE() << "the mirror holds save " << mirror.dataVersion << ", the game reported save "
                    << done.savedVersion << " done";
    } else if (mirror.dataVersion == done.savedVersion) {
      // The very save reported: the place and the start count it showed.
      EXPECT_EQ(mirror.lastLv, done.save.lastLv);
      EXPECT_EQ(mirror.openCnt, done.save.openCnt);
    }

    const auto temporaries = TemporaryFiles(data);
    ASSERT_LE(temporaries.size(), 1u) << temporaries.front();  // the next start removes it
    temporariesLeft += static_cast<int>(temporaries.size());
    ASSERT_EQ(storage_test::IntegrityCheck(data + "/prefs.sqlite"), "ok");
    if (std::filesystem::exists(data + "/analytics.sqlite")) {
      ASSERT_EQ(storage_test::IntegrityCheck(data + "/analytics.sqlite"), "ok");
    }
    before = stored;
  }
  // A last start that runs to its end cleans up and keeps everything.
  GameProcess last(data, res.path());
  EXPECT_TRUE(last.End(false));
  EXPECT_TRUE(TemporaryFiles(data).empty());
  EXPECT_GT(Stored(storage_test::ReadFile(data + "/sav")).dataVersion, before.dataVersion);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf(
      "%d kills in %.1f s: the mirror behind the file after %d, behind a save reported done "
      "after %d, a temporary file left after %d\n",
      kills, seconds, mirrorBehind, mirrorBehindReported, temporariesLeft);
  EXPECT_EQ(mirrorBehindReported, 0);
}

}  // namespace
