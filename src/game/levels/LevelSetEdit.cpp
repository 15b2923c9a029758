/*
 * Takes one level out of a level record and closes up the numbering behind it. A plan is worked
 * out first without touching the record; the removal takes its list of lost levels from that plan,
 * and the confirmation text is written from the same struct. The removal builds a fresh record
 * under the new numbers and swaps it in at the end.
 */
#include "game/levels/LevelSetEdit.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/Localization.h"

namespace game::levels {

namespace {

// "3, 5, 8" (at most eight, then "…").
std::string LevelList(const std::vector<int>& levels) {
  std::string out;
  for (size_t i = 0; i < levels.size() && i < 8; ++i) {
    if (i) out += ", ";
    out += std::to_string(levels[i]);
  }
  if (levels.size() > 8) out += ", \xE2\x80\xA6";
  return out;
}

}  // namespace

LevelRemoval PlanRemoval(const LevelData& data, int n) {
  LevelRemoval r;
  const bool authored = data.tileData.count(n) > 0;
  const auto add = data.tileDataAdditional.find(n);
  // The plan goes back with level still 0, which RemoveLevel and DescribeRemoval both take as
  // nothing to do.
  if (!authored && add == data.tileDataAdditional.end()) return r;
  r.level = n;
  r.isAuthored = authored;
  if (!authored) r.replays = add->second;
  // Only a level with its own layout takes others with it. The m != n test keeps a number found in
  // both maps from being listed as its own replay.
  if (authored)
    for (const auto& [m, target] : data.tileDataAdditional)
      if (target == n && m != n) r.lostAdditional.push_back(m);
  const int count = data.LevelCount();
  // When n equals the level count, firstMoved is one past lastMoved, and the text leaves out its
  // line about moved levels.
  r.firstMoved = n + 1;
  r.lastMoved = count;
  // With 10 levels, removing one that two additional levels replay leaves 10 - 1 - 2 = 7.
  r.levelCountAfter = count - 1 - static_cast<int>(r.lostAdditional.size());
  return r;
}

bool RemoveLevel(LevelData& data, int n) {
  const LevelRemoval plan = PlanRemoval(data, n);
  if (plan.level == 0) return false;
  std::set<int> gone(plan.lostAdditional.begin(), plan.lostAdditional.end());
  gone.insert(n);
  // Every level number moves down by the removed numbers below it.
  std::map<int, int> moved;
  std::set<int> all;
  for (const auto& [m, e] : data.tileData) all.insert(m);
  for (const auto& [m, t] : data.tileDataAdditional) all.insert(m);
  int removedBelow = 0;
  // Both maps share one numbering, so they are walked together in ascending order. With levels 1
  // to 6, removing 3 when 5 replays it turns 4 into 3 and 6 into 4.
  for (int m : all) {
    if (gone.count(m)) {
      ++removedBelow;
      continue;
    }
    moved[m] = m - removedBelow;
  }
  // Gives -1 for a number that is removed or was never a level, so callers test for a result above
  // 0.
  auto to = [&moved](int m) {
    auto it = moved.find(m);
    return it == moved.end() ? -1 : it->second;
  };
  LevelData out;
  // The entries are moved out of the old record, which is fine only because nothing after this
  // returns early and data is replaced as a whole below.
  for (auto& [m, entries] : data.tileData)
    if (const int k = to(m); k > 0) out.tileData[k] = std::move(entries);
  for (const auto& [m, target] : data.tileDataAdditional) {
    const int k = to(m), t = to(target);
    // A target the record never had keeps its number below the gap rule.
    if (k > 0) out.tileDataAdditional[k] = t > 0 ? t : target;
  }
  for (const auto& entry : data.tileTypeMaxCnt) {
    const int m = entry.first;
    if (gone.count(m)) continue;
    // A kind count of a number that is no level moves down like the levels around it.
    const int k = to(m);
    // With 3 and 5 gone, a count kept for 9 goes to 9 - 2 = 7.
    const auto below = std::count_if(gone.begin(), gone.end(), [m](int g) { return g < m; });
    out.tileTypeMaxCnt[k > 0 ? k : m - static_cast<int>(below)] = entry.second;
  }
  data = std::move(out);
  return true;
}

std::string DescribeRemoval(const LevelRemoval& r) {
  using engine::Localization;
  if (r.level == 0) return {};
  const std::string n = std::to_string(r.level);
  std::string text = r.isAuthored ? Localization::Format("Remove level {0} and its layout?", n)
                                  : Localization::Format("Remove level {0} (it replays level {1})?",
                                                         {n, std::to_string(r.replays)});
  if (!r.lostAdditional.empty())
    text.append("\n").append(Localization::Format("Additional levels that replay it go too: {0}",
                                                  LevelList(r.lostAdditional)));
  if (r.firstMoved <= r.lastMoved)
    text.append("\n").append(
        Localization::Format("Levels {0} to {1} move down by one; levels in the set then: {2}",
                             {std::to_string(r.firstMoved), std::to_string(r.lastMoved),
                              std::to_string(r.levelCountAfter)}));
  return text;
}

}  // namespace game::levels
