/*
 * Checks level layouts against the game's rules and reports what breaks them, for one level or a
 * whole set. Entries are parsed into a Layout, the Add...Breaks helpers compare it with the rules,
 * and a Messages object per run gathers and limits the findings. The results leave either as
 * finished lines or as RuleBreak records, whose text and arguments LocalizedChecks translates.
 * Layout rules work from the entries alone, while design rules also need the LevelData around the
 * level. CheckLevelSet adds what shows only across levels, such as numbering and rhythm, and
 * SummarizeLevelSet collects figures without judging them.
 */
#include "game/levels/LevelChecks.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "engine/Localization.h"
#include "game/Helper.h"
#include "game/PlayRules.h"
#include "game/TutorialLevels.h"

namespace game::levels {

namespace {

constexpr int kMaxMessagesPerLevel = 12;  // one broken layout should not drown the others
constexpr int kMinSupport = 2;            // an upper tile lies at least half on tiles below
// Level 10 itself still belongs to the block. The message in AddDesignBreaks spells out "ten"
// along with its limits, so the two have to change together.
constexpr int kFirstBlock = 10;

struct Tap {
  int layer, column, row;
};

// The tiles the tile tutorial points at, in the order the deal lists them: on
// the first tutorial level its fixed kinds one after the other, each in entry
// order; on the second its prepared slots.
std::vector<Tap> TutorialTapsOf(int level, const std::vector<LayoutTile>& tiles) {
  std::vector<Tap> taps;
  if (level == game::kFirstTutorialLv) {
    // The kinds form the outer loop, so the taps come out grouped by kind even when the entries
    // mix them.
    for (const int kind : game::kFirstTutorialKinds)
      for (const auto& t : tiles)
        if (game::PlayRules::PreparedKind(level, {t.layer, t.column, t.row, t.pileCnt}) == kind)
          taps.push_back({t.layer, t.column, t.row});
  } else if (level == game::kSecondTutorialLv) {
    // These slots are listed whether or not the layout has a tile there; the replay in
    // AddTutorialBreaks reports the absent ones. For a level other than these two the list stays
    // empty.
    for (const auto& f : game::PlayRules::kLevel2Tiles) taps.push_back({f.layer, f.column, f.row});
  }
  return taps;
}

std::string Key(const LayoutTile& t) {
  return game::Helper::GetTileKey(t.layer, t.column, t.row);
}

// The rule breaks of one level, at most kMaxMessagesPerLevel and then a last
// one saying that more were found.
class Messages {
 public:
  explicit Messages(int level) : level_(level) {}
  // counted is the index in args of the number that decides between singular and plural when the
  // text is translated; -1 means there is none.
  void Add(const std::string& rule, const std::string& detail, std::vector<std::string> args = {},
           int counted = -1) {
    // With a limit of 12, breaks 1 to 12 are kept, the 13th adds the closing line in its place,
    // and later ones are only counted.
    if (count_++ < kMaxMessagesPerLevel)
      out_.push_back({rule, detail, std::move(args), counted});
    else if (count_ == kMaxMessagesPerLevel + 1)
      out_.push_back({"", kFurtherProblems, {}});
  }
  // Moves the list out, so it is meant as the last call on the object.
  std::vector<RuleBreak> TakeBreaks() { return std::move(out_); }
  // As the tool prints them: "level 17: pile count: tile 2,3,4 has 1, ...".
  std::vector<std::string> Take() {
    std::vector<std::string> lines;
    // The closing line has an empty rule and so gets no rule prefix. Fill puts the arguments into
    // the detail text.
    for (const RuleBreak& b : out_)
      lines.push_back("level " + std::to_string(level_) + ": " +
                      (b.rule.empty() ? "" : b.rule + ": ") +
                      engine::Localization::Fill(b.detail, b.args));
    out_.clear();
    return lines;
  }

 private:
  int level_;
  std::vector<RuleBreak> out_;
  int count_ = 0;
};

}  // namespace

// Sorts the entries into usable tiles and kinds of fault. Malformed entries and repeated keys stay
// out of the layout, so the first tile with a key is the one that counts.
LayoutFaults FindLayoutFaults(int level, const std::vector<std::string>& entries) {
  LayoutFaults f;
  f.layout.level = level;
  std::set<std::tuple<int, int, int>> keys;
  for (const auto& e : entries) {
    const auto t = ParseEntry(e);
    if (!t) {
      f.malformed.push_back(e);
      continue;
    }
    if (keys.insert({t->layer, t->column, t->row}).second)
      f.layout.tiles.push_back(*t);
    else
      f.duplicates.push_back(*t);
  }
  // Comes after the last tile is added and before the loop below, which asks the layout about
  // alignment and cover.
  f.layout.Reindex();
  for (const auto& t : f.layout.tiles) {
    if (t.layer < 0 || !InGrid(t.column, t.row, f.layout.Aligned(t.layer)))
      f.outsideGrid.push_back(t);
    // The stored pile count must equal the cover found in the layout: a tile that stores 1 but
    // lies under 2 is reported together with the 2.
    if (const int cover = f.layout.CoverCount(t); cover != t.pileCnt)
      f.wrongPiles.push_back({t, cover});
  }
  return f;
}

bool IsDealableCount(size_t entries) {
  // The first test is needed because 0 is also divisible by 3.
  return entries > 0 && entries % 3 == 0;
}

// Returns pairs of additional level and the level it plays, for targets that have no entry in
// tileData.
std::vector<std::pair<int, int>> AdditionalWithoutLayout(const game::LevelData& data) {
  std::vector<std::pair<int, int>> out;
  for (const auto& [level, target] : data.tileDataAdditional)
    if (!data.tileData.count(target)) out.emplace_back(level, target);
  return out;
}

std::vector<std::string> TutorialTaps(int level, const std::vector<std::string>& entries) {
  std::vector<LayoutTile> tiles;
  // Entries that cannot be parsed are skipped without a message; reporting them is the job of the
  // layout check.
  for (const auto& e : entries)
    if (auto t = ParseEntry(e)) tiles.push_back(*t);
  std::vector<std::string> keys;
  for (const Tap& t : TutorialTapsOf(level, tiles))
    keys.push_back(game::Helper::GetTileKey(t.layer, t.column, t.row));
  return keys;
}

namespace {

void AddTutorialBreaks(const Layout& layout, Messages& msg) {
  if (!game::IsTileTutorialLv(layout.level)) return;
  if (layout.level == game::kFirstTutorialLv) {
    // Each fixed cell exactly once over all layers: one more would deal a fourth tile of a
    // fixed kind.
    for (int r = 0; r < kAlignedRows; ++r)
      for (int c = 0; c < kAlignedColumns; ++c) {
        // Asks with layer 0 and pile count 0 just to learn whether this column and row is a fixed
        // cell; a negative kind means it is not.
        if (game::PlayRules::PreparedKind(layout.level, {0, c, r, 0}) < 0) continue;
        int found = 0;
        // The layer is left out of the comparison on purpose: the same cell filled on layers 0 and
        // 1 gives 2 and is reported.
        for (const auto& t : layout.tiles)
          if (t.column == c && t.row == r) ++found;
        if (found != 1)
          msg.Add("tutorial",
                  "column {0}, row {1} is on {2} layers, the tutorial needs it exactly once",
                  {std::to_string(c), std::to_string(r), std::to_string(found)}, 2);
      }
  }
  const std::vector<Tap> taps = TutorialTapsOf(layout.level, layout.tiles);
  // Replay: the stored pile counts are what the board starts with.
  std::map<std::tuple<int, int, int>, int> board;
  for (const auto& t : layout.tiles) board[{t.layer, t.column, t.row}] = t.pileCnt;
  for (size_t i = 0; i < taps.size(); ++i) {
    const auto& tap = taps[i];
    const std::string key = game::Helper::GetTileKey(tap.layer, tap.column, tap.row);
    auto it = board.find({tap.layer, tap.column, tap.row});
    // An absent tile is reported and the replay goes on, so later taps are still checked.
    if (it == board.end()) {
      msg.Add("tutorial", "tap {0} points at {1}, which is not on the board",
              {std::to_string(i + 1), key});
      continue;
    }
    if (it->second != 0)
      msg.Add("tutorial", "tap {0} points at {1}, still covered by {2} tile(s)",
              {std::to_string(i + 1), key, std::to_string(it->second)}, 2);
    // The tile is taken off even if it was still covered, so one early tap does not make the
    // following ones fail as well.
    board.erase(it);
    // Taking a tile away uncovers what lies beneath it. If a tile on layer 0 stores 1 and the tile
    // over it is tapped first, its count falls to 0 and its own tap passes.
    for (auto [c, r] : OverlapCells(tap.column, tap.row, layout.Aligned(tap.layer)))
      if (auto below = board.find({tap.layer - 1, c, r}); below != board.end()) --below->second;
  }
}

void AddLayoutBreaks(int level, const std::vector<std::string>& entries, Messages& msg) {
  if (!IsDealableCount(entries.size())) {
    msg.Add("tile count", "{0} tiles, not a positive multiple of 3",
            {std::to_string(entries.size())}, 0);
    // A wrong count alone does not stop the check, but with no entries the later rules would only
    // add noise.
    if (entries.empty()) return;
  }
  const LayoutFaults faults = FindLayoutFaults(level, entries);
  // One malformed entry ends the check after its own message. The layout lacks that tile, so cover
  // and support counts would report faults that are not there. The entry is parsed a second time
  // to get the details of what is wrong with it.
  if (!faults.malformed.empty()) {
    EntryFault fault;
    ParseEntry(faults.malformed.front(), nullptr, &fault);
    msg.Add("entry", fault.format, fault.args, fault.counted);
    return;
  }
  const Layout& layout = faults.layout;
  for (const auto& t : faults.duplicates)
    msg.Add("unique keys", "tile {0} appears twice", {Key(t)});
  for (const auto& t : faults.outsideGrid) {
    // A negative layer gets its own text, because the other one names the bounds of an aligned or
    // shifted grid.
    if (t.layer < 0) {
      msg.Add("grid bounds", "tile {0} is on a negative layer", {Key(t)});
      continue;
    }
    const bool aligned = layout.Aligned(t.layer);
    // Columns and rows count from 0, so the highest allowed one is the size less one: 8 columns
    // read as 0-7.
    msg.Add(
        "grid bounds",
        aligned ? "tile {0} is outside the aligned grid (columns 0-{1}, rows 0-{2})"
                : "tile {0} is outside the shifted grid (columns 0-{1}, rows 0-{2})",
        {Key(t), std::to_string(GridColumns(aligned) - 1), std::to_string(GridRows(aligned) - 1)});
  }
  for (const auto& [t, cover] : faults.wrongPiles)
    msg.Add("pile count", "tile {0} has {1}, the layer above covers it with {2}",
            {Key(t), std::to_string(t.pileCnt), std::to_string(cover)});
  // Layer 0 has nothing beneath it and is exempt.
  for (const auto& t : layout.tiles)
    if (t.layer > 0 && layout.SupportCount(t) < kMinSupport)
      msg.Add("rests on the layer below", "tile {0} lies over {1} tile(s) of layer {2}, needs {3}",
              {Key(t), std::to_string(layout.SupportCount(t)), std::to_string(t.layer - 1),
               std::to_string(kMinSupport)},
              1);
  // Layers count from 0, so three layers make layer 2 the top one. Free means a stored pile count
  // of 0, the value the board starts with.
  const int top = layout.LayerCount() - 1;
  int freeOnTop = 0;
  for (const auto& t : layout.tiles)
    if (t.layer == top && t.pileCnt == 0) ++freeOnTop;
  if (freeOnTop < 3)
    msg.Add("top layer", "layer {0} has {1} free tile(s), needs 3",
            {std::to_string(top), std::to_string(freeOnTop)}, 1);
  AddTutorialBreaks(layout, msg);
}

// The set's design rules for level n alone.
void AddDesignBreaks(const game::LevelData& data, int n, const Layout& layout, Messages& msg) {
  const int layers = layout.LayerCount();
  const int tiles = static_cast<int>(layout.tiles.size());
  // A layer number of 0 or more names a layer that is not symmetric; a negative result means none
  // was found.
  if (const int layer = layout.AsymmetricLayer(false); layer >= 0)
    msg.Add("symmetry", "layer {0} does not mirror onto itself", {std::to_string(layer)});
  if (layers < 2 || layers > 8)
    msg.Add("layer count", "{0} layers, the set uses 2 to 8", {std::to_string(layers)}, 0);
  // Compares with the level directly before only, so levels 3 and 5 may share a silhouette. If
  // that level is absent or cannot be parsed, the rule is passed over.
  if (auto before = data.tileData.find(n - 1); n > 1 && before != data.tileData.end())
    if (auto previous = Layout::Parse(n - 1, before->second);
        previous && previous->SilhouetteKey() == layout.SilhouetteKey())
      msg.Add("variety", "same silhouette as level {0}", {std::to_string(n - 1)});
  // Here there are always several tiles, so the layers choose the form.
  if (n <= kFirstBlock && (tiles > 66 || layers > 4))
    msg.Add("first levels",
            "{0} tiles on {1} layers, the first ten stay within 66 tiles and 4 layers",
            {std::to_string(tiles), std::to_string(layers)}, 1);
  // "About 30" means 27 to 33 here, both included; of the counts divisible by 3 that leaves 27, 30
  // and 33.
  if (n == 1 && (layers != 2 || tiles < 27 || tiles > 33))
    msg.Add("first levels", "level 1 is about 30 tiles on 2 layers, not {0} on {1}",
            {std::to_string(tiles), std::to_string(layers)});
  // Looks into the map itself so that an absent entry gets its own message and is not judged by
  // the range.
  if (auto base = data.tileTypeMaxCnt.find(n); base == data.tileTypeMaxCnt.end())
    msg.Add("kind base", "no tileTypeMaxCnt entry");
  else if (base->second < 6 || base->second > 21)
    msg.Add("kind base", "{0} is outside 6-21", {std::to_string(base->second)});
}

}  // namespace

// Runs only the tutorial rules on a layout that is already parsed; for a level outside the tile
// tutorial the result is empty.
std::vector<std::string> CheckTutorial(const Layout& layout) {
  Messages msg(layout.level);
  AddTutorialBreaks(layout, msg);
  return msg.Take();
}

std::vector<std::string> CheckLayout(int level, const std::vector<std::string>& entries) {
  Messages msg(level);
  AddLayoutBreaks(level, entries, msg);
  return msg.Take();
}

// Same rules as CheckLayout, but the breaks keep their arguments apart so that they can be
// translated later.
std::vector<RuleBreak> LayoutBreaks(int level, const std::vector<std::string>& entries) {
  Messages msg(level);
  AddLayoutBreaks(level, entries, msg);
  return msg.TakeBreaks();
}

std::vector<std::string> CheckLevel(const game::LevelData& data, int n,
                                    const std::vector<std::string>& entries) {
  std::vector<std::string> out = CheckLayout(n, entries);
  // A layout that does not parse skips the design rules. They use their own Messages object, so
  // the limit applies twice: at most 13 lines from each part, 26 together.
  if (auto layout = Layout::Parse(n, entries)) {
    Messages msg(n);
    AddDesignBreaks(data, n, *layout, msg);
    for (auto& m : msg.Take()) out.push_back(std::move(m));
  }
  return out;
}

// Keep this in step with CheckLevel: both run the same two groups of rules and differ only in the
// form of the result.
std::vector<RuleBreak> LevelBreaks(const game::LevelData& data, int n,
                                   const std::vector<std::string>& entries) {
  std::vector<RuleBreak> out = LayoutBreaks(n, entries);
  if (auto layout = Layout::Parse(n, entries)) {
    Messages msg(n);
    AddDesignBreaks(data, n, *layout, msg);
    for (auto& b : msg.TakeBreaks()) out.push_back(std::move(b));
  }
  return out;
}

std::vector<std::string> CheckLevelSet(const game::LevelData& data) {
  std::vector<std::string> out;
  // The number of layouts doubles as the highest number allowed. With levels 1, 2 and 4 it is 3,
  // and level 3 is reported as the gap.
  const int authored = static_cast<int>(data.tileData.size());
  const int count = data.LevelCount();
  // File invariants.
  for (int n = 1; n <= authored; ++n)
    if (!data.tileData.count(n))
      out.push_back("level " + std::to_string(n) + ": numbering: authored levels must be 1 to " +
                    std::to_string(authored));
  // Additional levels must follow directly after the authored ones and end at LevelCount.
  for (const auto& [n, target] : data.tileDataAdditional)
    if (n <= authored || n > count)
      out.push_back("level " + std::to_string(n) + ": numbering: additional levels must be " +
                    std::to_string(authored + 1) + " to " + std::to_string(count));
  for (const auto& [n, target] : AdditionalWithoutLayout(data))
    out.push_back("level " + std::to_string(n) + ": additional level: plays level " +
                  std::to_string(target) + ", which has no layout");
  // An authored level's own kind base is one of its level rules (CheckLevel).
  for (const auto& [n, base] : data.tileTypeMaxCnt)
    if (!data.tileData.count(n) && (base < 6 || base > 21))
      out.push_back("level " + std::to_string(n) + ": kind base: " + std::to_string(base) +
                    " is outside 6-21");

  std::map<int, std::pair<int, int>> shape;  // level -> tiles, layers
  for (const auto& [n, entries] : data.tileData) {
    for (auto& m : CheckLevel(data, n, entries)) out.push_back(std::move(m));
    if (auto layout = Layout::Parse(n, entries))
      shape[n] = {static_cast<int>(layout->tiles.size()), layout->LayerCount()};
  }
  // The rhythm: each breather (every tenth level) is easier than the peak just before it.
  for (const auto& [n, tl] : shape) {
    // Level 20 is compared with level 19. If either has no parsed layout there is nothing to
    // compare, and its own messages already tell why.
    if (n % 10 != 0 || !shape.count(n - 1)) continue;
    const auto [tiles, layers] = tl;
    const auto [peakTiles, peakLayers] = shape[n - 1];
    const int base = data.GetKindBase(n), peakBase = data.GetKindBase(n - 1);
    // Tiles must be strictly fewer, while layers and kind base may be equal. After a peak of 90
    // tiles, 5 layers and base 12, a breather with 87, 5 and 12 passes and one with 90 tiles does
    // not.
    if (tiles >= peakTiles || layers > peakLayers || base > peakBase)
      out.push_back("level " + std::to_string(n) + ": rhythm: the breather (" +
                    std::to_string(tiles) + " tiles, " + std::to_string(layers) +
                    " layers, kind base " + std::to_string(base) +
                    ") is not easier than the peak before it (" + std::to_string(peakTiles) + ", " +
                    std::to_string(peakLayers) + ", " + std::to_string(peakBase) + ")");
  }
  return out;
}

LevelSetSummary SummarizeLevelSet(const game::LevelData& data) {
  LevelSetSummary s;
  s.authored = static_cast<int>(data.tileData.size());
  s.additional = static_cast<int>(data.tileDataAdditional.size());
  s.levelCount = data.LevelCount();
  std::map<std::string, int> silhouettes;
  for (const auto& [n, entries] : data.tileData) {
    LevelSetSummary::Level row;
    row.level = n;
    // Counts the raw entries, so the number is there even if the layout does not parse; layers and
    // silhouette then keep their defaults.
    row.tiles = static_cast<int>(entries.size());
    row.kindBase = data.GetKindBase(n);
    if (auto layout = Layout::Parse(n, entries)) {
      row.layers = layout->LayerCount();
      // Silhouettes are numbered from 0 in order of first appearance, since the map's size is read
      // before the insertion. If levels 1 and 3 look alike and 2 differs, they get 0, 1 and 0.
      auto [it, fresh] =
          silhouettes.emplace(layout->SilhouetteKey(), static_cast<int>(silhouettes.size()));
      row.silhouette = it->second;
    }
    s.levels.push_back(row);
  }
  s.distinctSilhouettes = static_cast<int>(silhouettes.size());
  // Counts how many levels use each kind base, including entries for levels without a layout of
  // their own.
  for (const auto& [n, base] : data.tileTypeMaxCnt) s.kindBases[base]++;
  return s;
}

std::vector<std::string> LocalizedChecks(const game::LevelData* data, int n,
                                         const std::vector<std::string>& entries) {
  using engine::Localization;
  std::vector<std::string> lines;
  // Without level data only the layout rules can run, because the design rules look at the
  // neighbouring level and the kind base.
  for (const RuleBreak& b : data ? LevelBreaks(*data, n, entries) : LayoutBreaks(n, entries)) {
    // If counted points into the arguments, that number picks the plural form: the tile count rule
    // has index 0, so its first argument decides. Such an argument must be a whole number, because
    // stoll throws on text it cannot read.
    const std::string detail =
        b.counted >= 0 && b.counted < static_cast<int>(b.args.size())
            ? Localization::Plural(b.detail, std::stoll(b.args[static_cast<size_t>(b.counted)]),
                                   b.args)
            : Localization::Format(b.detail, b.args);
    // The closing line has no rule name, so it stands without the "rule: " prefix.
    lines.push_back(b.rule.empty()
                        ? detail
                        : Localization::Format("{0}: {1}", {Localization::Term(b.rule), detail}));
  }
  return lines;
}

}  // namespace game::levels
