// Looks at the stored save record of a data folder without changing anything:
// the save file (at its remembered path) and the save mirror in the
// preference store, each with the reason when it cannot be read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/GameSaveData.h"

namespace tools {

struct SaveSource {
  std::string name;  // e.g. "save file /home/x/sav"
  bool present = false;
  std::string problem;  // why it is unreadable (empty when readable or absent)
  std::shared_ptr<game::GameSaveData> record;
};

struct SaveInspection {
  std::string error;                 // the folder itself cannot be looked at
  std::vector<SaveSource> sources;   // save file, then save mirror
  const SaveSource* used = nullptr;  // the first readable one, as the game picks it
};

SaveInspection InspectSave(const std::string& dataDir);

}  // namespace tools
