/*
 * Keeps the one shared list of layer names and turns a name into its position, which is its
 * drawing rank.
 */
#include "engine/render/SortingLayers.h"

#include <set>

#include "engine/Log.h"

namespace engine {

namespace {
std::vector<std::string>& List() {
  static std::vector<std::string> names{"Default", "tile", "UI", "tutorial"};
  return names;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Names() {
  return List();
}

void SortingLayers::Set(std::vector<std::string> names) {
  // IndexOf answers 0 for unknown names, so the list must have a first entry.
  if (names.empty()) names.push_back("Default");
  List() = std::move(names);
}

int SortingLayers::IndexOf(const std::string& name) {
  const auto& names = List();
  // If a name is listed twice, the first position counts.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  // Tell once per name: a misspelt layer is a scene mistake worth seeing.
  static std::set<std::string> reported;
  if (reported.insert(name).second)
    Log::Debug("unknown sorting layer \"" + name + "\", drawn on the first layer");
  return 0;
}

}  // namespace engine
