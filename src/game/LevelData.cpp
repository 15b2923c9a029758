#include "game/LevelData.h"

namespace game {

const std::vector<std::string>* LevelData::GetLayout(int n) const {
  if (auto it = tileData.find(n); it != tileData.end()) return &it->second;
  if (auto add = tileDataAdditional.find(n); add != tileDataAdditional.end())
    if (auto it = tileData.find(add->second); it != tileData.end()) return &it->second;
  return nullptr;
}

int LevelData::GetLayoutLevel(int n) const {
  if (n <= static_cast<int>(tileData.size())) return n;
  if (auto add = tileDataAdditional.find(n); add != tileDataAdditional.end()) return add->second;
  return -1;
}

int LevelData::GetKindBase(int n) const {
  auto it = tileTypeMaxCnt.find(n);
  return it != tileTypeMaxCnt.end() ? it->second : kDefaultKindBase;
}

int LevelData::NextLevel(int n) const {
  return n >= LevelCount() - 2 ? kWrapLevel : n + 1;
}

int LevelData::ClampLastLevel(int n) const {
  return n > LevelCount() - 2 ? kWrapLevel : n;
}

}  // namespace game
