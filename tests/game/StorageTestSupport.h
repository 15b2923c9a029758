// Shared by the storage tests: a scratch data folder, a fresh application
// host per simulated run with the build's cipher key, the root started the
// way the scene builder starts it, and running the built programs.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/StorageSetup.h"
#include "engine/Application.h"
#include "engine/storage/Files.h"
#include "game/Cript.h"
#include "game/GameData.h"
#include "support/TestFiles.h"

namespace storage_test {

using testing_support::BinaryPath;
using testing_support::CommandResult;
using testing_support::Quoted;
using testing_support::ReadFile;
using testing_support::RunCommand;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Installs the build's cipher key, as the game's start-up does.
inline void InstallKey() {
  std::string error;
  if (!app::InstallCipherKey(&error)) ADD_FAILURE() << error;
}

// One run of the game's storage: an application host on a data folder.
class GameRun {
 public:
  explicit GameRun(const std::string& dataDir) : app_(std::make_unique<engine::Application>()) {
    InstallKey();
    std::string error;
    EXPECT_TRUE(app::ChooseDataFolder(*app_, dataDir, &error)) << error;
  }
  ~GameRun() { game::GameData::isOpenEditMode = false; }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Creates the root with the shipped level text and lets it start up.
  game::GameData& Start(const std::string& levelText = "") {
    auto root = std::make_shared<engine::GameObject>("GameData");
    auto* gd = root->AddComponent<game::GameData>();
    gd->levelDataTextAsset = levelText;
    app_->scene().Adopt(root);
    gd_ = gd;
    return *gd;
  }
  engine::Application& app() { return *app_; }
  game::GameData& gd() { return *gd_; }

 private:
  std::unique_ptr<engine::Application> app_;
  game::GameData* gd_ = nullptr;
};

// PRAGMA integrity_check of a database file, "ok" when sound.
inline std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    result.clear();
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* r, int, char** values, char**) {
          *static_cast<std::string*>(r) += values[0] ? values[0] : "null";
          return 0;
        },
        &result, nullptr);
  }
  sqlite3_close(db);
  return result;
}

// A save text as the game writes it.
inline std::string EncryptedRecord(const game::GameSaveData& r) {
  return game::Crypt::Encrypt(r.ToJson());
}

}  // namespace storage_test
