// Version text shared by the designer tools.
#pragma once

namespace tools {
const char* ToolVersion();
}  // namespace tools
