#include "app/Resources.h"

#include <cstdlib>
#include <filesystem>

#include "engine/storage/Files.h"

namespace app {

std::string ResourceDir() {
  if (const char* env = std::getenv("STACKMATCH_RESOURCES"); env && *env) return env;
  // An installed copy keeps them in share/stackmatch beside its bin/; a build
  // folder uses the source tree's.
  static const std::string dir = [] {
    const std::filesystem::path installed =
        std::filesystem::path(engine::Files::ExecutableFolder()) / ".." / "share" / "stackmatch";
    std::error_code error;
    if (std::filesystem::is_directory(installed, error))
      return installed.lexically_normal().string();
    return std::string(STACKMATCH_RESOURCE_DIR);
  }();
  return dir;
}

std::optional<std::string> ReadResource(const std::string& relativePath) {
  return engine::Files::ReadAll(ResourceDir() + "/" + relativePath);
}

}  // namespace app
