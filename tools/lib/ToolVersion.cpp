// Version text shared by the designer tools.
#include "ToolVersion.h"

namespace tools {
const char* ToolVersion() {
  return "stackmatch-tool 0.1";
}
}  // namespace tools
