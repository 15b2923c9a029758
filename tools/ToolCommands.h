// The commands of stackmatch-tool, one file each (ToolCrypt.cpp, ToolSave.cpp,
// ToolLevels.cpp). Each takes the arguments after its own name.
#pragma once

#include "lib/ToolCommand.h"

namespace tools {

int RunCrypt(const Args& args);
int RunSave(const Args& args);
int RunLevels(const Args& args);

// Installs the cipher key from the build's settings; false after printing why.
bool NeedCipherKey();

}  // namespace tools
