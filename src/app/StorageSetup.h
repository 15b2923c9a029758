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
// Both of the above; problems go to standard error and the game goes on.
void SetUpStorage(engine::Application& app, const Options& options);

}  // namespace app
