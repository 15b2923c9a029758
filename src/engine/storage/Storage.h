// The game's persistent storage as the application host provides it: the
// data folder (SDL's per-user folder unless one was chosen), the lock that
// keeps one game per folder, and the preference store kept in it as
// prefs.sqlite, opened on first use.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/Files.h"
#include "engine/storage/PrefStore.h"

namespace engine {

class Storage {
 public:
  static constexpr const char* kPrefsFile = "prefs.sqlite";
  static constexpr const char* kLockFile = "stackmatch.lock";

  // Chooses the data folder (created when missing); a store already open is
  // committed and closed. False, with the reason, when the folder cannot be made.
  bool SetDataPath(const std::string& folder, std::string* error = nullptr);
  // The data folder without a trailing separator; empty when the system names
  // no per-user folder or it cannot be made (dataPathError says why).
  const std::string& dataPath();
  const std::string& dataPathError() const { return dataPathError_; }
  // Takes the data folder's advisory lock for the rest of the run. False with
  // the reason when it cannot be taken; heldElsewhere when another game holds it.
  bool LockDataFolder(std::string* error = nullptr, bool* heldElsewhere = nullptr);
  // The preference store in the data folder. A store that is not a sound
  // database is kept aside (prefs.sqlite.corrupt, never replacing an older
  // one) and a fresh one takes its place.
  PrefStore& prefs();

 private:
  void OpenPrefs();

  std::string dataPath_;
  std::string dataPathError_;
  bool pathChosen_ = false;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<FileLock> lock_;
};

}  // namespace engine
