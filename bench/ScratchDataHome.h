// Keeps what a benchmark's game stores (the preference store, the save
// record) out of the player's data folder and the current one: the per-user
// folder of the program is a scratch folder, made at start and removed at exit.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace bench {

struct ScratchDataHome {
  ScratchDataHome() {
    std::string templ =
        (std::filesystem::temp_directory_path() / "stackmatch-bench-XXXXXX").string();
    if (::mkdtemp(templ.data())) {
      folder = templ;
      ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
  }
  ~ScratchDataHome() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  ScratchDataHome(const ScratchDataHome&) = delete;
  ScratchDataHome& operator=(const ScratchDataHome&) = delete;
  std::string folder;
};

// One for the whole program, before any benchmark runs.
inline const ScratchDataHome kScratchDataHome;

}  // namespace bench
