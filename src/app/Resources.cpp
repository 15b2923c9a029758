#include "app/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace app {

std::string ResourceDir() {
  if (const char* env = std::getenv("STACKMATCH_RESOURCES"); env && *env) return env;
  return STACKMATCH_RESOURCE_DIR;
}

std::optional<std::string> ReadResource(const std::string& relativePath) {
  std::ifstream in(ResourceDir() + "/" + relativePath, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace app
