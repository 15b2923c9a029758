/*
 * Turns the text entries of a level layout into tiles and back, and answers the geometric
 * questions asked about them. ParseEntry feeds Layout::Parse, whose result builds its key index on
 * construction. The cover, support and mirror queries go through Find and so depend on that index,
 * while the layer counts and the silhouette scan the tiles directly. Once tiles are added, moved
 * or reordered, Reindex must run before those queries; changing only pile counts leaves the index
 * valid.
 */
#include "game/levels/LevelLayout.h"

#include <algorithm>
#include <set>

#include "engine/Localization.h"
#include "game/Helper.h"

namespace game::levels {

bool IsAlignedLayer(int layer, int layoutLevel) {
  return game::Helper::IsAlignedLayer(layer, layoutLevel);
}

std::pair<double, double> CellCentre(int column, int row, bool aligned) {
  const double half = aligned ? 0.0 : 0.5;
  return {column + half, row + half};
}

std::string FormatEntry(const LayoutTile& t) {
  return game::Helper::GetTileKey(t.layer, t.column, t.row) + "," + std::to_string(t.pileCnt);
}

std::optional<LayoutTile> ParseEntry(const std::string& entry, std::string* why,
                                     EntryFault* fault) {
  std::vector<int> v;
  EntryFault found;
  try {
    v = game::Helper::GetTileValue(entry);
    if (v.size() != 4)
      found = {"entry \"{0}\" has {1} numbers, not 4", {entry, std::to_string(v.size())}, 1};
  } catch (const std::exception&) {
    found = {"entry \"{0}\" is not four integers", {entry}};
  }
  // An empty format means no fault was recorded, so v holds exactly four numbers and the indexing
  // stays in range.
  if (found.format.empty()) return LayoutTile{v[0], v[1], v[2], v[3]};
  // Worded before the move below, which would leave the format and arguments unspecified.
  if (why) *why = engine::Localization::Fill(found.format, found.args);
  if (fault) *fault = std::move(found);
  return std::nullopt;
}

std::optional<Layout> Layout::Parse(int level, const std::vector<std::string>& entries,
                                    std::string* why) {
  std::vector<LayoutTile> tiles;
  tiles.reserve(entries.size());
  for (const auto& e : entries) {
    auto t = ParseEntry(e, why);
    if (!t) return std::nullopt;
    tiles.push_back(*t);
  }
  return Layout(level, std::move(tiles));
}

std::vector<std::string> Layout::Entries() const {
  std::vector<std::string> out;
  out.reserve(tiles.size());
  for (const auto& t : tiles) out.push_back(FormatEntry(t));
  return out;
}

void Layout::Reindex() {
  index_.clear();
  index_.reserve(tiles.size() * 2);
  for (int i = 0; i < static_cast<int>(tiles.size()); ++i)
    index_.emplace(Key{tiles[i].layer, tiles[i].column, tiles[i].row},
                   i);  // first of duplicates wins
}

int Layout::LayerCount() const {
  // Starting at -1 gives 0 for an empty layout; gaps still count, so tiles on layers 0 and 2 give
  // 3.
  int top = -1;
  for (const auto& t : tiles) top = std::max(top, t.layer);
  return top + 1;
}

int Layout::TilesOnLayer(int layer) const {
  return static_cast<int>(std::count_if(tiles.begin(), tiles.end(),
                                        [&](const LayoutTile& t) { return t.layer == layer; }));
}

int Layout::Find(int layer, int column, int row) const {
  auto it = index_.find(Key{layer, column, row});
  return it == index_.end() ? -1 : it->second;
}

int Layout::CoverCount(const LayoutTile& t) const {
  int n = 0;
  for (auto [c, r] : OverlapCells(t.column, t.row, Aligned(t.layer)))
    if (Find(t.layer + 1, c, r) >= 0) ++n;
  return n;
}

int Layout::SupportCount(const LayoutTile& t) const {
  int n = 0;
  for (auto [c, r] : OverlapCells(t.column, t.row, Aligned(t.layer)))
    if (Find(t.layer - 1, c, r) >= 0) ++n;
  return n;
}

void Layout::RecomputePileCounts() {
  // Updating in place is fine in any order, since CoverCount reads only keys, not other tiles'
  // pile counts.
  for (auto& t : tiles) t.pileCnt = CoverCount(t);
}

std::string Layout::SilhouetteKey() const {
  std::vector<std::pair<int, int>> cells;
  int minX = 1 << 30, minY = 1 << 30;
  for (const auto& t : tiles) {
    if (t.layer != 0) continue;
    const int half = Aligned(0) ? 0 : 1;
    // Doubling keeps half-cell offsets whole: columns 2 and 3 become 4 and 6 when aligned, 5 and 7
    // when shifted, and both end as 0 and 2 once the minimum is subtracted.
    cells.emplace_back(2 * t.column + half, 2 * t.row + half);
    minX = std::min(minX, cells.back().first);
    minY = std::min(minY, cells.back().second);
  }
  std::sort(cells.begin(), cells.end());
  std::string key;
  for (auto [x, y] : cells) key += std::to_string(x - minX) + ":" + std::to_string(y - minY) + " ";
  return key;
}

bool Layout::IsMirrorSymmetric(bool bottomOnly) const {
  return AsymmetricLayer(bottomOnly) < 0;
}

int Layout::AsymmetricLayer(bool bottomOnly) const {
  int lowest = -1;
  // Tiles may come in any layer order, so the scan continues past the first unmatched tile to find
  // the lowest layer.
  for (const auto& t : tiles) {
    if (bottomOnly && t.layer != 0) continue;
    if (Find(t.layer, MirroredColumn(t.column, Aligned(t.layer)), t.row) < 0 &&
        (lowest < 0 || t.layer < lowest))
      lowest = t.layer;
  }
  return lowest;
}

}  // namespace game::levels
