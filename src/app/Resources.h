// Where the shipped resources are: the folder named by STACKMATCH_RESOURCES,
// else share/stackmatch of an installed copy (found from the program's own
// folder, so it runs from any directory), else the build's source tree.
#pragma once

#include <optional>
#include <string>

namespace app {

std::string ResourceDir();
// Whole content of a resource file, or nullopt when it cannot be read.
std::optional<std::string> ReadResource(const std::string& relativePath);

}  // namespace app
