/*
 * Looks up the resource folder afresh on every call and reads files by their path below it.
 */
#include "app/Resources.h"

#include <cstdlib>

#include "engine/storage/Files.h"

namespace app {

std::string ResourceDir() {
  // A variable set but empty counts as unset.
  if (const char* env = std::getenv("STACKMATCH_RESOURCES"); env && *env) return env;
  return STACKMATCH_RESOURCE_DIR;
}

std::optional<std::string> ReadResource(const std::string& relativePath) {
  return engine::Files::ReadAll(ResourceDir() + "/" + relativePath);
}

}  // namespace app
