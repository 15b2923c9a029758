// The game's persistent storage as the application host provides it: the
// data folder (SDL's per-user folder unless one was chosen) and the preference
// store kept in it as prefs.sqlite, opened on first use.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/PrefStore.h"

namespace engine {

class Storage {
 public:
  static constexpr const char* kPrefsFile = "prefs.sqlite";

  // Chooses the data folder (created when missing); a store already open is
  // committed and closed. False, with the reason, when the folder cannot be made.
  bool SetDataPath(const std::string& folder, std::string* error = nullptr);
  // The data folder without a trailing separator (the current folder when the
  // system has no per-user folder).
  const std::string& dataPath();
  // The preference store in the data folder.
  PrefStore& prefs();

 private:
  std::string dataPath_;
  bool pathChosen_ = false;
  std::unique_ptr<PrefStore> prefs_;
};

}  // namespace engine
