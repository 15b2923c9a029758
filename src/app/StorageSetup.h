// Start-up of the game's storage, before the scene is built: the build's
// settings (the cipher key), and the data folder (--data-dir or SDL's per-user
// folder) that holds the save file and the preference store.
#pragma once

#include <string>

#include "app/Options.h"

namespace engine {
class Application;
}

namespace app {

// Installs the cipher key from the settings. False, with the reason, when the
// settings lack a valid key; the game then leaves every stored record untouched.
bool InstallCipherKey(std::string* error = nullptr);
// Chooses the data folder (an absolute path; created when missing).
bool ChooseDataFolder(engine::Application& app, const std::string& dataDir,
                      std::string* error = nullptr);
// Both of the above, then the data folder's lock and the removal of
// temporary files that interrupted writes left there. Problems go to standard
// error and the game goes on, except when there is no data folder or its lock
// cannot be taken (another game holds it, or the lock file cannot be opened or
// locked): then false, and nothing in the folder has been touched. A folder
// that cannot be written is read and played from, and said to save nothing.
bool SetUpStorage(engine::Application& app, const Options& options);
// Opens the data folder's analytics event store, unless --no-analytics or the
// setting "analyticsCollection" turns collection off.
void OpenEventStore(engine::Application& app, const Options& options);

}  // namespace app
