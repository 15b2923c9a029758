// Text printouts of level layouts for designers: one grid per layer with each
// tile's pile count, and a view from above of how the layers stack.
#pragma once

#include <string>

#include "game/LevelData.h"
#include "game/levels/LevelChecks.h"
#include "game/levels/LevelLayout.h"

namespace tools {

using game::levels::Layout;
using game::levels::LevelSetSummary;

// Every layer, bottom first, rows top to bottom. Each tile shows its pile
// count; shifted layers are indented by half a cell. Ends with the view from
// above (the highest layer at each place).
std::string FormatLayoutText(const Layout& layout);

// Level n of a record: a heading (tiles, layers, kind base, and for an
// additional level the authored layout it plays) and its layers. Empty when
// the record has no layout for n.
std::string FormatLevelText(const game::LevelData& data, int n);

// The whole set at a glance: distinct silhouettes, how many levels use each
// kind base, then one line per authored level.
std::string FormatSummaryText(const LevelSetSummary& summary);

}  // namespace tools
