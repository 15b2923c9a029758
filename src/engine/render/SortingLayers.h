// The named drawing layers, bottom first. Sprites and canvases name a layer;
// everything on a later layer draws over everything on an earlier one.
#pragma once

#include <string>
#include <vector>

namespace engine {

class SortingLayers {
 public:
  // The layers in drawing order; by default "Default", "tile", "UI", "tutorial".
  static const std::vector<std::string>& Names();
  // Replaces the list (the first entry is where unknown names go).
  static void Set(std::vector<std::string> names);
  // Position of a layer in the list; an unknown name counts as the first layer.
  static int IndexOf(const std::string& name);
};

}  // namespace engine
