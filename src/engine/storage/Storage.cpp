#include "engine/storage/Storage.h"

#include <unistd.h>

#include "engine/Log.h"
#include "engine/storage/Files.h"

namespace engine {

bool Storage::SetDataPath(const std::string& folder, std::string* error) {
  // The store goes before the lock, so its pending writes are committed while a lock on the old
  // folder is still held. The new folder stays unlocked until LockDataFolder runs again.
  prefs_.reset();
  lock_.reset();
  dataPath_ = folder;
  while (dataPath_.size() > 1 && dataPath_.back() == '/') dataPath_.pop_back();
  pathChosen_ = true;
  return Files::EnsureFolder(dataPath_, error);
}

const std::string& Storage::dataPath() {
  if (!pathChosen_) {
    // No folder is no reason to use another one: the game's files would
    // land wherever it was started.
    dataPath_ = Files::DefaultDataPath(&dataPathError_);
    pathChosen_ = true;
  }
  return dataPath_;
}

bool Storage::LockDataFolder(std::string* error, bool* heldElsewhere) {
  if (lock_) return true;
  const std::string& folder = dataPath();
  if (folder.empty()) {
    if (error) *error = dataPathError_;
    return false;
  }
  lock_ = FileLock::TryAcquire(folder + "/" + kLockFile, error, heldElsewhere);
  return lock_ != nullptr;
}

PrefStore& Storage::prefs() {
  if (!prefs_) OpenPrefs();
  return *prefs_;
}

void Storage::OpenPrefs() {
  prefs_ = std::make_unique<PrefStore>();
  const std::string& folder = dataPath();
  if (folder.empty()) {
    Log::Error("no data folder; preferences are kept in memory only");
    return;
  }
  const std::string path = folder + "/" + kPrefsFile;
  std::string error;
  bool corrupt = false;
  if (prefs_->Open(path, &error, &corrupt)) return;
  if (corrupt) {
    // Keep the damaged store for whoever wants to look at it, with its
    // write-ahead log; the index beside them is rebuilt by SQLite.
    std::string why;
    if (auto kept = Files::KeepAside(path, &why)) {
      Files::Rename(path + "-wal", *kept + "-wal");
      ::unlink((path + "-shm").c_str());
      Log::Error(error + "; kept as " + *kept + ", starting a fresh store");
      if (prefs_->Open(path, &error)) return;
    } else {
      error += "; " + why;
    }
  } else if (std::string readOnlyError; prefs_->OpenReadOnly(path, &readOnlyError)) {
    // A folder that cannot be written still has the player's mirror to read.
    Log::Error(error + "; read-only, nothing is saved into it");
    return;
  }
  Log::Error(error + "; preferences are kept in memory only");
}

}  // namespace engine
