// Where the shipped resources are: next to the build's source tree, or the
// folder named by STACKMATCH_RESOURCES.
#pragma once

#include <optional>
#include <string>

namespace app {

std::string ResourceDir();
// Whole content of a resource file, or nullopt when it cannot be read.
std::optional<std::string> ReadResource(const std::string& relativePath);

}  // namespace app
