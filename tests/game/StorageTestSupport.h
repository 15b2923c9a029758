// Shared by the storage tests: a scratch data folder, a fresh application
// host per simulated run with the build's cipher key, the root started the
// way the scene builder starts it, and running the built programs.
#pragma once

#include <gtest/gtest.h>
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

namespace storage_test {

// A folder under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "smtest-XXXXXX").string();
    path_ = ::mkdtemp(templ.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  return engine::Files::ReadAll(path).value_or("<missing>");
}

inline void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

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

struct CommandResult {
  int status = -1;
  std::string out, err;
};

// Runs a shell command with the given standard input; captures both outputs.
inline CommandResult RunCommand(const std::string& command, const std::string& input = "") {
  TempFolder io;
  WriteFile(io / "in", input);
  const std::string line =
      command + " < '" + (io / "in") + "' > '" + (io / "out") + "' 2> '" + (io / "err") + "'";
  const int raw = std::system(line.c_str());
  CommandResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadFile(io / "out");
  r.err = ReadFile(io / "err");
  return r;
}

inline std::string BinaryPath(const std::string& name) {
  return std::string(STACKMATCH_BIN_DIR) + "/" + name;
}

// The path in single quotes, for a shell command line.
inline std::string Quoted(const std::string& path) {
  std::string q = "'";
  q += path;
  q += "'";
  return q;
}

// A save text as the game writes it.
inline std::string EncryptedRecord(const game::GameSaveData& r) {
  return game::Crypt::Encrypt(r.ToJson());
}

}  // namespace storage_test
