#include "engine/storage/Storage.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/storage/Files.h"

namespace engine {

bool Storage::SetDataPath(const std::string& folder, std::string* error) {
  prefs_.reset();
  dataPath_ = folder;
  while (dataPath_.size() > 1 && dataPath_.back() == '/') dataPath_.pop_back();
  pathChosen_ = true;
  return Files::EnsureFolder(dataPath_, error);
}

const std::string& Storage::dataPath() {
  if (!pathChosen_) {
    dataPath_ = Files::DefaultDataPath();
    pathChosen_ = true;
    if (dataPath_.empty()) {
      // Never let "/sav" and friends land in the file system's root.
      std::error_code ec;
      dataPath_ = std::filesystem::current_path(ec).string();
      Log::Error("the system reports no per-user data folder; using " + dataPath_);
    }
  }
  return dataPath_;
}

PrefStore& Storage::prefs() {
  if (!prefs_) {
    prefs_ = std::make_unique<PrefStore>();
    const std::string& folder = dataPath();
    std::string error;
    if (folder.empty() || !prefs_->Open(folder + "/" + kPrefsFile, &error))
      Log::Error((error.empty() ? std::string("no data folder") : error) +
                 "; preferences are kept in memory only");
  }
  return *prefs_;
}

}  // namespace engine
