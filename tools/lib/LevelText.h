// Text printouts of level layouts for designers: one grid per layer with each
// tile's pile count, and a view from above of how the layers stack.
#pragma once

#include <string>

#include "LevelLayout.h"

namespace tools {

// Every layer, bottom first, rows top to bottom. Each tile shows its pile
// count; shifted layers are indented by half a cell. Ends with the view from
// above (the highest layer at each place).
std::string FormatLayoutText(const Layout& layout);

}  // namespace tools
