#include "game/LevelData.h"

#include <set>
#include <tuple>

#include "game/PlayRules.h"

namespace game {

const std::vector<std::string>* LevelData::GetLayout(int n) const {
  if (auto it = tileData.find(n); it != tileData.end()) return &it->second;
  if (auto add = tileDataAdditional.find(n); add != tileDataAdditional.end())
    if (auto it = tileData.find(add->second); it != tileData.end()) return &it->second;
  return nullptr;
}

int LevelData::GetLayoutLevel(int n) const {
  // An additional level keeps the layer kinds of the level it replays, also
  // once the editor has saved a layout of its own under its number (it was
  // painted on those kinds), and however many levels are authored.
  if (auto add = tileDataAdditional.find(n); add != tileDataAdditional.end()) return add->second;
  if (n <= static_cast<int>(tileData.size()) || tileData.count(n)) return n;
  return -1;
}

int LevelData::LevelCount() const {
  // A level the editor saved over an additional one is one level, not two.
  size_t both = 0;
  for (const auto& [n, target] : tileDataAdditional) both += tileData.count(n);
  return static_cast<int>(tileData.size() + tileDataAdditional.size() - both);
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

namespace {

// An entry as a message quotes it: bounded, whatever the file holds.
std::string Quoted(const std::string& entry) {
  constexpr size_t kShown = 24;
  return "\"" + (entry.size() <= kShown ? entry : entry.substr(0, kShown) + "...") + "\"";
}

}  // namespace

LevelData::LayoutProblem LevelData::DescribeLayoutProblem(int n) const {
  using Kind = LayoutProblem::Kind;
  std::string level = "level " + std::to_string(n);
  const std::vector<std::string>* layout = GetLayout(n);
  if (!layout) return {Kind::NoLayout, 0, 0, level + " has no layout"};
  if (!tileData.count(n))
    level += " (which replays level " + std::to_string(tileDataAdditional.at(n)) + ")";
  const int count = static_cast<int>(layout->size());
  if (count == 0 || count % 3 != 0)
    return {Kind::EntryCount, count, 0,
            level + " has " + std::to_string(count) +
                (count == 1 ? " tile entry" : " tile entries") + ", not a positive multiple of 3"};
  std::set<std::tuple<int, int, int>> places;
  for (size_t e = 0; e < layout->size(); ++e) {
    const std::string& text = (*layout)[e];
    std::string why;
    const auto t = PlayRules::ReadTileEntry(text, &why);
    const int number = static_cast<int>(e) + 1;
    const std::string entry = level + ": tile entry " + std::to_string(number) + " " + Quoted(text);
    if (!t) return {Kind::Entry, 0, number, entry + " " + why};
    if (!places.emplace(t->layer, t->column, t->row).second)
      return {Kind::Entry, 0, number, entry + " takes a place an earlier entry holds"};
  }
  return {};
}

}  // namespace game
