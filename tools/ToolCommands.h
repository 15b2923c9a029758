// The commands of stackmatch-tool, one file each (ToolCrypt.cpp, ToolSave.cpp,
// ToolLevels.cpp). Each takes the arguments after its own name.
#pragma once

#include <string>

#include "game/LevelData.h"
#include "lib/ToolCommand.h"

namespace tools {

int RunCrypt(const Args& args);
int RunSave(const Args& args);
int RunLevels(const Args& args);
int RunSounds(const Args& args);
int RunRecord(const Args& args);
int RunAnalytics(const Args& args);
int RunIcon(const Args& args);
// levels generate / show / check (ToolLevelsGenerate.cpp, ToolLevelsShow.cpp).
int RunLevelsGenerate(const Args& args);
int RunLevelsShow(const Args& args);
int RunLevelsCheck(const Args& args);
// levels difficulty (ToolLevelsDifficulty.cpp).
int RunLevelsDifficulty(const Args& args);
// The silhouettes, kind bases and per-level lines that levels info adds.
std::string FormatLevelsInfoSummary(const game::LevelData& data);

// Installs the cipher key from the build's settings; false after printing why.
bool NeedCipherKey();

}  // namespace tools
