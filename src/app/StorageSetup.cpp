#include "app/StorageSetup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "app/Settings.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/storage/Files.h"
#include "game/Cript.h"

namespace app {

namespace {
// The setting that turns analytics collection off when false.
constexpr const char* kAnalyticsSetting = "analyticsCollection";
}  // namespace

bool InstallCipherKey(std::string* error) {
  std::string why;
  if (!Settings::LoadShared(&why)) {
    if (error) *error = why;
    return false;
  }
  const auto key = Settings::Shared().GetString("cipherKey");
  const auto iv = Settings::Shared().GetString("cipherIv");
  if (!key || !iv) {
    if (error) *error = std::string(Settings::kFile) + " lacks \"cipherKey\" or \"cipherIv\"";
    return false;
  }
  try {
    game::Crypt::SetKey(*key, *iv);
  } catch (const std::invalid_argument& e) {
    if (error) *error = std::string(Settings::kFile) + ": " + e.what();
    return false;
  }
  return true;
}

bool ChooseDataFolder(engine::Application& app, const std::string& dataDir, std::string* error) {
  if (dataDir.empty()) {
    if (!app.dataPath().empty()) return true;
    if (error) *error = app.storage().dataPathError();
    return false;
  }
  // The save path is remembered in the preferences, so it must not depend on
  // the working directory of a later run.
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(dataDir, ec);
  if (ec) p = dataDir;
  std::string folder = p.lexically_normal().string();
  return app.storage().SetDataPath(folder, error);
}

void OpenEventStore(engine::Application& app, const Options& options) {
  engine::EventSink& sink = app.eventSink();
  sink.collectionAllowed =
      !options.noAnalytics && Settings::Shared().GetBool(kAnalyticsSetting).value_or(true);
  if (!sink.collectionAllowed) return;
  std::string error;
  // Events are not progress: a store that cannot be opened only means none are kept.
  if (!sink.store.Open(app.dataPath() + "/" + engine::EventStore::kFileName, &error))
    engine::Log::Debug(error);
}

bool SetUpStorage(engine::Application& app, const Options& options) {
  std::string error;
  if (!InstallCipherKey(&error))
    std::fprintf(stderr, "stackmatch: %s; progress cannot be loaded or saved\n", error.c_str());
  if (!ChooseDataFolder(app, options.dataDir, &error)) {
    // Anywhere else (the folder the game was started in) the progress would
    // depend on where it was started.
    std::fprintf(stderr, "stackmatch: %s; give the game a folder of its own with --data-dir\n",
                 error.c_str());
    return false;
  }
  const std::string& folder = app.dataPath();
  bool heldElsewhere = false;
  if (!app.storage().LockDataFolder(&error, &heldElsewhere)) {
    if (heldElsewhere) {
      std::fprintf(stderr,
                   "stackmatch: another game is running on the data folder %s; close it first "
                   "(or give this one its own --data-dir)\n",
                   folder.c_str());
      return false;
    }
    if (::access(folder.c_str(), W_OK) == 0) {
      // Without the lock a second game could overwrite this one's record.
      std::fprintf(stderr,
                   "stackmatch: %s, so the data folder %s cannot be kept to this game; remove or "
                   "mend the lock file (or give the game another --data-dir)\n",
                   error.c_str(), folder.c_str());
      return false;
    }
    // Nothing can be written here, by this game or another: the progress is
    // read and played, not saved.
    std::fprintf(stderr,
                 "stackmatch: the data folder %s cannot be written (%s); progress cannot "
                 "be saved\n",
                 folder.c_str(), std::strerror(errno));
  }
  // Only the game holding the lock writes here, so these are stale.
  for (const char* name : {"/sav", "/levelData.txt", "/levelDataCombine.txt"})
    engine::Files::RemoveStaleTemporaries(folder + name);
  OpenEventStore(app, options);
  return true;
}

}  // namespace app
