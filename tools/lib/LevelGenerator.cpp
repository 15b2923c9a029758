#include "LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

#include "FixedOrderSort.h"
#include "LevelShapes.h"
#include "game/levels/LevelLayout.h"

namespace tools {

using game::InGrid;
using game::kAlignedColumns;
using game::kAlignedRows;
using game::MirroredColumn;
using game::OverlapCells;

using game::levels::CellCentre;
using game::levels::IsAlignedLayer;
using game::levels::Layout;
using game::levels::LayoutTile;

namespace {

// --- the hand-made tutorial levels ---

// One picture per layer, bottom layer first, each row top to bottom ('#' a tile).
// Aligned layers are 9 x 10 cells, shifted layers 8 x 9.
using Picture = std::vector<std::vector<std::string>>;

// Level 1 (layer 0 aligned): a heart on two layers. The tutorial's first
// triple is the point of the heart (row 4, columns 3 to 5), the second the
// bottom of the right lobe (row 6, columns 5 to 7); all six are on layer 0
// and nothing covers them, so every pointed tile can be taken at once.
const Picture kLevel1 = {
    {".........",  // row 9
     ".###.###.",  // row 8
     ".###.###.",  // row 7
     ".###.###.",  // row 6: columns 5, 6, 7 are the second tutorial triple
     "..#####..",  // row 5
     "...###...",  // row 4: columns 3, 4, 5 are the first tutorial triple
     ".........", ".........", ".........", "........."},
    {"........",  // row 8
     ".##..##.",  // row 7: rests on rows 7 and 8 of the lobes, covers no tutorial tile
     "........", "........", "........", "........", "........", "........", "........"},
};

// Level 2 (layer 0 shifted): an arrow pointing up, with the tutorial's six
// tiles on a four-layer tower in its middle and every other tile of the
// bottom layer free from the start, so that a player new to the game sees
// most of the board. Each pointed tile is covered only by tiles pointed at
// before it:
//   slot 0  3,4,4  top layer, free from the start
//   slot 1  2,3,4  covered only by slot 0
//   slot 2  2,4,4  covered only by slot 0
//   slot 3  1,4,5  covered only by slots 1 and 2
//   slot 4  1,5,5  covered only by slot 2
//   slot 5  0,5,5  covered only by slot 4
// The tower keeps to what the slots and the rules need (three free tiles on
// the top layer, each upper tile on two below); the bottom layer leaves the
// cells under it empty but for the tower's own feet.
const Picture kLevel2 = {
    {"...##...",   // row 8
     "..####..",   // row 7
     ".######.",   // row 6
     "###..###",   // row 5: column 5 is slot 5
     ".#.##.#.",   // row 4
     "..#..#..",   // row 3
     "..####..",   // row 2
     "..#..#..",   // row 1
     "........"},  // row 0
    {".........", ".........", ".........", ".........",
     "...###...",  // row 5: columns 4 and 5 are slots 3 and 4
     ".........",
     "....#....",  // row 3
     "....#....",  // row 2
     ".........", "........."},
    {"........", "........", "........", "........",
     "...##...",  // row 4: columns 3 and 4 are slots 1 and 2
     "........",
     "...##...",  // row 2
     "........", "........"},
    {".........", ".........", ".........", ".........", ".........",
     "....#....",  // row 4: slot 0
     "....#....", "....#....", ".........", "........."},
};

Layout FromPicture(int level, const Picture& picture) {
  Layout layout;
  layout.level = level;
  for (int layer = 0; layer < static_cast<int>(picture.size()); ++layer) {
    const auto& rows = picture[layer];
    const int height = static_cast<int>(rows.size());
    for (int i = 0; i < height; ++i)
      for (int c = 0; c < static_cast<int>(rows[i].size()); ++c)
        if (rows[i][c] == '#') layout.tiles.push_back({layer, c, height - 1 - i, 0});
  }
  layout.Reindex();
  layout.RecomputePileCounts();
  return layout;
}

// --- stacking a silhouette into layers ---

using Cells = std::array<std::array<bool, kAlignedRows>, kAlignedColumns>;

struct LayerGrid {
  bool aligned = true;
  Cells on{};
  int count = 0;
};

// How the layers above the bottom echo it.
struct EchoStyle {
  double shrink = 0;   // each layer's frame is this share smaller than the bottom's
  double lift = 0;     // each layer's frame moves up by this many cells
  int minSupport = 3;  // tiles of the layer below a tile must rest on
  int holes = 0;       // 0 none, 1 a well down the middle, 2 twin peaks above layer 1
};

int Support(const LayerGrid& below, int c, int r, bool aligned) {
  int n = 0;
  for (auto [bc, br] : OverlapCells(c, r, aligned))
    if (InGrid(bc, br, below.aligned) && below.on[bc][br]) ++n;
  return n;
}

std::vector<LayerGrid> Stack(const Shape& shape, const ShapeFrame& frame, int level,
                             const EchoStyle& echo, int maxLayers) {
  std::vector<LayerGrid> layers;
  for (int layer = 0; layer < maxLayers; ++layer) {
    const double scale = 1 - echo.shrink * layer;
    ShapeFrame f{frame.hx * scale, frame.hy * scale, frame.cy + echo.lift * layer};
    if (f.hx < 0.45 || f.hy < 0.45) break;
    LayerGrid g;
    g.aligned = IsAlignedLayer(layer, level);
    for (int c = 0; c < kAlignedColumns; ++c)
      for (int r = 0; r < kAlignedRows; ++r) {
        if (!InGrid(c, r, g.aligned)) continue;
        const auto [x, y] = CellCentre(c, r, g.aligned);
        const double dx = std::abs(x - 4);
        if (!shape.inside(dx, y, f)) continue;
        if (layer > 0) {
          if (Support(layers.back(), c, r, g.aligned) < echo.minSupport) continue;
          if (echo.holes == 1 && dx < 0.75 && std::abs(y - f.cy) < 0.75) continue;
          if (echo.holes == 2 && layer >= 2 && dx < 0.75) continue;
        }
        g.on[c][r] = true;
        ++g.count;
      }
    if (g.count < 3) break;
    layers.push_back(g);
  }
  return layers;
}

Layout ToLayout(int level, const std::vector<LayerGrid>& layers) {
  Layout layout;
  layout.level = level;
  for (int layer = 0; layer < static_cast<int>(layers.size()); ++layer)
    for (int r = kAlignedRows - 1; r >= 0; --r)
      for (int c = 0; c < kAlignedColumns; ++c)
        if (layers[layer].on[c][r]) layout.tiles.push_back({layer, c, r, 0});
  layout.Reindex();
  layout.RecomputePileCounts();
  return layout;
}

int MirrorColumn(const Layout& layout, const LayoutTile& t) {
  return MirroredColumn(t.column, layout.Aligned(t.layer));
}

// Takes free tiles off (a centre tile alone or a mirror pair, highest layer
// first, outermost first) until the count is a multiple of three. Returns the
// number removed, or -1 when no symmetric way exists.
int MakeMultipleOfThree(Layout& layout) {
  const int rem = static_cast<int>(layout.tiles.size()) % 3;
  if (rem == 0) return 0;
  struct Group {
    std::vector<int> idx;
    int layer;
    double spread;
  };
  std::vector<Group> singles, pairs;
  for (int i = 0; i < static_cast<int>(layout.tiles.size()); ++i) {
    const auto& t = layout.tiles[i];
    if (t.pileCnt != 0) continue;
    const int m = MirrorColumn(layout, t);
    const double spread = std::abs(CellCentre(t.column, t.row, layout.Aligned(t.layer)).first - 4) +
                          std::abs(t.row - 4.5) * 0.5;
    if (m == t.column)
      singles.push_back({{i}, t.layer, spread});
    else if (m > t.column) {
      const int j = layout.Find(t.layer, m, t.row);
      if (j >= 0) pairs.push_back({{i, j}, t.layer, spread});
    }
  }
  auto order = [](const Group& a, const Group& b) {
    return a.layer != b.layer ? a.layer > b.layer : a.spread > b.spread;
  };
  FixedOrderSort(singles.begin(), singles.end(), order);
  FixedOrderSort(pairs.begin(), pairs.end(), order);
  // rem 1: one single or two pairs; rem 2: one pair or two singles.
  std::vector<std::vector<const Group*>> options;
  if (rem == 1) {
    if (!singles.empty()) options.push_back({&singles[0]});
    if (pairs.size() >= 2) options.push_back({&pairs[0], &pairs[1]});
  } else {
    if (!pairs.empty()) options.push_back({&pairs[0]});
    if (singles.size() >= 2) options.push_back({&singles[0], &singles[1]});
  }
  for (const auto& option : options) {
    std::vector<int> gone;
    std::map<int, int> perLayer;
    for (const Group* g : option)
      for (int i : g->idx) {
        gone.push_back(i);
        perLayer[g->layer]++;
      }
    bool ok = true;
    for (auto [layer, n] : perLayer)
      if (layout.TilesOnLayer(layer) - n < 3) ok = false;  // the top layer keeps three free tiles
    if (!ok) continue;
    std::sort(gone.rbegin(), gone.rend());
    for (int i : gone) layout.tiles.erase(layout.tiles.begin() + i);
    layout.Reindex();
    layout.RecomputePileCounts();
    return static_cast<int>(gone.size());
  }
  return -1;
}

struct Candidate {
  Layout layout;
  std::string shape;
  std::string silhouette;
  double cost = 1e9;
};

double Cost(int tiles, int layers, const LevelPlan& plan, int removed) {
  const double tileError = std::abs(static_cast<double>(tiles) - plan.tiles) / plan.tiles;
  return tileError * 3 + std::abs(layers - plan.layers) * 0.5 + removed * 0.04;
}

// --- the family schedule: a shuffled bag, refilled when empty ---

class FamilyBag {
 public:
  explicit FamilyBag(std::uint32_t seed) : rng_(seed) {}

  // The next family that suits the beat and is none of `avoid`, preferring
  // one that is none of `recent` either.
  int Next(LevelPlan::Beat beat, const std::vector<int>& avoid, const std::vector<int>& recent) {
    std::vector<int> both = avoid;
    both.insert(both.end(), recent.begin(), recent.end());
    const int f = Pick(beat, both, 2);
    return f >= 0 ? f : Pick(beat, avoid, 3);
  }

 private:
  int Pick(LevelPlan::Beat beat, const std::vector<int>& avoid, int rounds) {
    const auto& families = ShapeFamilies();
    for (int round = 0; round < rounds; ++round) {
      for (size_t i = 0; i < bag_.size(); ++i) {
        const int f = bag_[i];
        if (std::find(avoid.begin(), avoid.end(), f) != avoid.end()) continue;
        if (beat == LevelPlan::Beat::breather && !families[f].compact) continue;
        if (beat == LevelPlan::Beat::peak && !families[f].deep) continue;
        bag_.erase(bag_.begin() + static_cast<long>(i));
        return f;
      }
      if (round + 1 < rounds) Refill();
    }
    if (rounds < 3) return -1;
    for (int f = 0; f < static_cast<int>(families.size()); ++f)
      if (std::find(avoid.begin(), avoid.end(), f) == avoid.end()) return f;
    return 0;
  }

  void Refill() {
    std::vector<int> fresh(ShapeFamilies().size());
    for (size_t i = 0; i < fresh.size(); ++i) fresh[i] = static_cast<int>(i);
    for (int i = static_cast<int>(fresh.size()) - 1; i > 0; --i)
      std::swap(fresh[i], fresh[rng_.Range(0, i + 1)]);
    bag_.insert(bag_.end(), fresh.begin(), fresh.end());
  }

  LevelRng rng_;
  std::vector<int> bag_;
};

std::optional<Candidate> Author(int level, const LevelPlan& plan, const Shape& shape, LevelRng& rng,
                                const std::string& previousSilhouette,
                                const std::map<std::string, int>& seen) {
  static const std::array<double, 9> sizes{0.42, 0.5, 0.58, 0.66, 0.74, 0.82, 0.9, 0.96, 1.02};
  const int d = std::max(2, plan.layers);
  const double lift = rng.Chance(0.3) ? rng.Between(0.12, 0.28) * (rng.Chance(0.5) ? 1 : -1) : 0.0;
  const int holes = shape.solid && rng.Chance(0.25) ? rng.Range(1, 3) : 0;
  std::vector<EchoStyle> styles;
  if (shape.solid) {  // pyramids, a steep one, the pure erosion, an offset echo, a tower
    styles = {{0.7 / (d - 1), 0, 3, holes},
              {0.85 / (d - 1), 0, 2, holes},
              {0, 0, 4, holes},
              {0.6 / (d - 1), lift, 3, 0},
              {0.3 / (d - 1), 0, 2, holes}};
  } else {  // towers of the same outline, a narrowing one, an offset echo
    styles = {{0.3 / (d - 1), 0, 2, 0},
              {0, 0, 2, 0},
              {0.45 / (d - 1), lift, 2, 0},
              {0.3 / (d - 1), 0, 3, 0}};
  }
  std::optional<Candidate> best;
  for (double s : sizes) {
    if (s < shape.minSize) continue;
    const ShapeFrame frame{std::min(4.35, 4.35 * s * shape.aspectX),
                           std::min(4.85, 4.85 * s * shape.aspectY), 4.5};
    // The bottom layer alone bounds what this size can give.
    const auto bottom = Stack(shape, frame, level, EchoStyle{}, 1);
    const int base = bottom.empty() ? 0 : bottom[0].count;
    if (base > plan.tiles * 1.1) break;  // larger sizes only grow
    if (base * d < plan.tiles * 0.7) continue;
    for (const auto& style : styles) {
      auto layers = Stack(shape, frame, level, style, std::min(8, d));
      if (layers.size() < 2) continue;
      int stacked = 0;
      for (const auto& g : layers) stacked += g.count;
      // The count fix takes at most four tiles off: skip what cannot beat the best.
      const double bound =
          Cost(stacked, static_cast<int>(layers.size()), plan, 0) - 12.0 / plan.tiles;
      if (best && bound >= best->cost) continue;
      Layout layout = ToLayout(level, layers);
      const int removed = MakeMultipleOfThree(layout);
      if (removed < 0 || layout.tiles.empty() || layout.LayerCount() < 2) continue;
      double cost = Cost(static_cast<int>(layout.tiles.size()), layout.LayerCount(), plan, removed);
      if (best && cost >= best->cost) continue;
      std::string silhouette = layout.SilhouetteKey();
      if (silhouette == previousSilhouette) continue;
      if (auto it = seen.find(silhouette); it != seen.end()) cost += 0.12 * std::min(it->second, 5);
      if (!best || cost < best->cost)
        best = Candidate{std::move(layout), shape.variant, std::move(silhouette), cost};
    }
  }
  return best;
}

}  // namespace

namespace {
constexpr int kClimbFrom = 300;      // from here the block climbs towards its peak
constexpr int kLongClimbFrom = 700;  // and from here it starts a level earlier
}  // namespace

LevelPlan LevelGenerator::PlanFor(int level) {
  LevelPlan plan;
  const int phase = level % kRhythm;  // 9: peak, 0: breather
  plan.beat = phase == 9   ? LevelPlan::Beat::peak
              : phase == 0 ? LevelPlan::Beat::breather
                           : LevelPlan::Beat::normal;
  const double n = std::max(level, 3) - 3;
  // Tiles: a quick rise over the first hundred levels, then a long slow one.
  double tiles =
      36 + 40 * (1 - std::exp(-n / 40)) + 80 * (1 - std::exp(-n / 400)) + 25 * level / 1455.0;
  double layers = 2.5 + 2.5 * (1 - std::exp(-n / 150)) + 1.5 * level / 1455.0;
  if (level <= 10) {  // the first block stays small and shallow
    tiles = 33 + 3 * level;
    layers = level <= 6 ? 2 : 3;
  }
  static const std::array<double, kRhythm> tileShape{0.6,  0.9,  0.95, 1.0,  0.92,
                                                     1.02, 1.06, 1.1,  1.14, 1.25};
  static const std::array<double, kRhythm> layerShape{0, 0, 0, 0.2, 0, 0.3, 0.4, 0.6, 0.6, 1.5};
  const double beatShare = level <= 10 ? (phase == 9   ? 1.08
                                          : phase == 0 ? 0.6
                                                       : 1.0)
                                       : tileShape[phase];
  plan.tiles = static_cast<int>(std::lround(tiles * beatShare));
  if (plan.beat == LevelPlan::Beat::breather)
    plan.layers = level <= 300 ? 2 : 3;
  else if (level <= 10)
    plan.layers = static_cast<int>(layers);
  else
    plan.layers = std::clamp(static_cast<int>(std::lround(layers + layerShape[phase])), 2, 8);
  // Kind base: up to level 14 the dealer takes three off, so these give 5 to 7 kinds.
  if (level <= 14) {
    plan.kindBase = level <= 7 ? 9 : level <= 10 ? 10 : 11;
    if (plan.beat == LevelPlan::Beat::breather) plan.kindBase -= 1;
  } else {
    // Kinds decide most of how often a level is won: they climb to 12, the
    // count the additional levels replay the layouts with, over the first
    // few hundred levels and stay there. Within a block the seventh and
    // eighth levels (from the sixth later on) climb one more towards the
    // peak; the breather drops one early and keeps the base later, when its
    // small layout alone makes it easy.
    const double k = 8.4 + 3.6 * (1 - std::exp(-(level - 15) / 220.0));
    int beat = 0;
    if (plan.beat == LevelPlan::Beat::breather)
      beat = level >= kClimbFrom ? 0 : -1;
    else if (plan.beat == LevelPlan::Beat::peak || (phase >= 7 && level >= kClimbFrom) ||
             (phase == 6 && level >= kLongClimbFrom))
      beat = 1;
    plan.kindBase = std::clamp(static_cast<int>(std::lround(k)) + beat, 7, 17);
  }
  if (level == 1) plan.tiles = 30, plan.layers = 2;
  // Level 2 comes right after the first win, which adds a kind: one less
  // in its base deals it with the fewest kinds the dealer gives all the same.
  if (level == 2) plan.tiles = 42, plan.layers = 4, plan.kindBase = 8;
  return plan;
}

std::vector<std::string> LevelGenerator::TutorialLayout(int level) {
  if (level == 1) return FromPicture(1, kLevel1).Entries();
  if (level == 2) return FromPicture(2, kLevel2).Entries();
  return {};
}

std::vector<GeneratedLevel> LevelGenerator::GenerateLevels(int count) const {
  std::vector<GeneratedLevel> out;
  FamilyBag bag(seed_);
  const auto& families = ShapeFamilies();
  std::string previousSilhouette;
  int previousFamily = -1;
  std::map<std::string, int> seen;
  std::vector<int> recent;  // families of the last few levels, kept apart where the bag allows
  for (int level = 1; level <= count; ++level) {
    GeneratedLevel g;
    g.level = level;
    g.plan = PlanFor(level);
    if (level <= 2) {
      const Layout layout = FromPicture(level, level == 1 ? kLevel1 : kLevel2);
      g.shape = level == 1 ? "heart/tutorial" : "arrow/tutorial";
      g.tileData = layout.Entries();
      previousSilhouette = layout.SilhouetteKey();
      previousFamily = level == 1 ? 3 : 4;
      seen[previousSilhouette]++;
      out.push_back(std::move(g));
      continue;
    }
    // Each level draws from its own stream, so a change to one level's
    // search leaves the variants of the others alone.
    LevelRng rng(seed_ ^ (0x9E3779B9u * static_cast<std::uint32_t>(level)));
    std::optional<Candidate> best;
    int bestFamily = -1;
    std::vector<int> avoid{previousFamily};
    for (int attempt = 0; attempt < 4; ++attempt) {
      const int family = bag.Next(g.plan.beat, avoid, recent);
      const Shape shape = families[family].make(rng);
      auto candidate = Author(level, g.plan, shape, rng, previousSilhouette, seen);
      if (candidate && (!best || candidate->cost < best->cost)) {
        best = std::move(candidate);
        bestFamily = family;
      }
      if (best && best->cost < 0.65) break;  // good enough: keep the bag's order
      avoid.push_back(family);
    }
    for (int family = 0; !best && family < static_cast<int>(families.size()); ++family) {
      // Never expected: try every family in turn until one fits.
      if (family == previousFamily) continue;
      LevelRng spare(seed_ + static_cast<std::uint32_t>(level));
      best = Author(level, g.plan, families[family].make(spare), spare, previousSilhouette, seen);
      bestFamily = family;
    }
    if (!best)
      throw std::runtime_error("level " + std::to_string(level) + ": no silhouette fits the plan");
    recent.push_back(bestFamily);
    if (recent.size() > 6) recent.erase(recent.begin());
    g.shape = best->shape;
    g.tileData = best->layout.Entries();
    previousSilhouette = best->silhouette;
    previousFamily = bestFamily;
    seen[previousSilhouette]++;
    out.push_back(std::move(g));
  }
  return out;
}

game::LevelData LevelGenerator::GenerateLevelData(int count) const {
  game::LevelData data;
  for (auto& g : GenerateLevels(count)) {
    data.tileTypeMaxCnt[g.level] = g.plan.kindBase;
    data.tileData[g.level] = std::move(g.tileData);
  }
  return data;
}

}  // namespace tools
