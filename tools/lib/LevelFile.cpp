/*
 * Turns the raw bytes of a level file into level data, then checks that data and words the result
 * as text. Decoding picks one of three readers from the content alone and reports failure through
 * an error string instead of an exception. The check fills a single report: counts and value
 * ranges for the summary, plus a shared list of problem lines that small per-rule collectors
 * append to while they are in scope. Formatting reads only that finished report, so it can run at
 * any later time.
 */
#include "LevelFile.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <set>

#include "engine/storage/Files.h"
#include "game/GameData.h"
#include "game/Helper.h"
#include "game/levels/LevelChecks.h"

namespace tools {

using game::GridColumns;
using game::GridRows;

using game::levels::AdditionalWithoutLayout;
using game::levels::FindLayoutFaults;
using game::levels::IsDealableCount;
using game::levels::LayoutFaults;
using game::levels::LayoutTile;

namespace {

// Problem lines per rule beyond which only a count is shown.
constexpr size_t kLinesPerRule = 20;

// Caps one rule's output at kLinesPerRule. Lines go straight into the shared vector, while the
// tail with the leftover count is written by the destructor, so an object's scope decides where
// that tail lands. With 23 faults, 20 lines appear, followed by "... and 3 more of this kind". The
// vector must outlive the object.
class RuleLines {
 public:
  explicit RuleLines(std::vector<std::string>& out) : out_(out) {}
  ~RuleLines() {
    if (extra_ > 0) out_.push_back("  ... and " + std::to_string(extra_) + " more of this kind");
  }
  // A copy would carry its own extra_ and write the tail a second time on destruction.
  RuleLines(const RuleLines&) = delete;
  RuleLines& operator=(const RuleLines&) = delete;
  void Add(const std::string& line) {
    if (shown_ < kLinesPerRule) {
      out_.push_back(line);
      ++shown_;
    } else {
      ++extra_;
    }
  }

 private:
  std::vector<std::string>& out_;
  size_t shown_ = 0;
  size_t extra_ = 0;
};

// "5, 7-9, 12" for a sorted list of numbers.
std::string Ranges(const std::vector<int>& v) {
  std::string out;
  // Each pass consumes one run of consecutive numbers. For 5, 7, 8, 9, 12 the second pass starts
  // at i = 1, stretches j to 3, writes "7-9" and resumes at 4. A repeated number ends a run and is
  // printed again.
  for (size_t i = 0; i < v.size();) {
    size_t j = i;
    while (j + 1 < v.size() && v[j + 1] == v[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(v[i]);
    if (j > i) {
      out += '-';
      out += std::to_string(v[j]);
    }
    i = j + 1;
  }
  return out;
}

// A BSON document begins with its total size as a little-endian 32-bit integer and ends with a
// zero byte, so even an empty one takes 5 bytes. Requiring the stored size to equal the content
// size keeps text from matching by chance.
bool LooksLikeBson(const std::string& s) {
  if (s.size() < 5 || s.back() != '\0') return false;
  // Going through unsigned char matters where char is signed: byte 0x80 would otherwise widen to
  // 0xFFFFFF80 and swamp the higher bytes in the OR.
  const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i])); };
  return (b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24) == s.size();
}

// Words the file rules' faults of one layout, each under its rule.
void ReportLayout(int level, const std::vector<std::string>& entries, RuleLines& malformed,
                  RuleLines& duplicates, RuleLines& bounds, RuleLines& piles, LevelReport& r) {
  const std::string prefix = "level " + std::to_string(level) + ": ";
  const LayoutFaults faults = FindLayoutFaults(level, entries);
  const auto key = [](const LayoutTile& t) {
    return game::Helper::GetTileKey(t.layer, t.column, t.row);
  };
  for (const auto& e : faults.malformed)
    malformed.Add(prefix + "malformed tile entry \"" + e + "\"");
  for (const auto& t : faults.duplicates) duplicates.Add(prefix + "two tiles at " + key(t));
  for (const auto& t : faults.outsideGrid) {
    const bool aligned = faults.layout.Aligned(t.layer);
    bounds.Add(prefix + "tile " + key(t) + " lies outside the grid of its " +
               (aligned ? "aligned" : "shifted") + " layer (column 0-" +
               std::to_string(GridColumns(aligned) - 1) + ", row 0-" +
               std::to_string(GridRows(aligned) - 1) + ")");
  }
  for (const auto& [t, cover] : faults.wrongPiles)
    piles.Add(prefix + "tile " + key(t) + " has pile count " + std::to_string(t.pileCnt) + " but " +
              std::to_string(cover) + " tile(s) of the layer above cover it");
  // A set, because the report wants distinct layers: tiles on layers 0, 0 and 2 count as two.
  std::set<int> layers;
  for (const auto& t : faults.layout.tiles) layers.insert(t.layer);
  // Counts raw entries, so malformed ones are included in the tile figure.
  r.tiles.Add(static_cast<int>(entries.size()));
  r.layers.Add(static_cast<int>(layers.size()));
}

}  // namespace

// The first value must overwrite min and max, whose initial zeros are not data. The mean is
// updated from the old count, so count grows last: 30 then 36 gives (30 * 1 + 36) / 2 = 33.
void Range::Add(int v) {
  if (count == 0 || v < min) min = v;
  if (count == 0 || v > max) max = v;
  mean = (mean * count + v) / (count + 1);
  ++count;
}

// Matches the exact format string set by DecodeLevelFile; BSON yields an empty string here, just
// as the encrypted form does.
std::string LoadedLevelFile::notALevelFile() const {
  if (format != "JSON") return {};
  return "plain JSON: the game reads level files (levels.dat, levelData.txt) only in the "
         "encrypted text form and loads no level from this one";
}

std::optional<LoadedLevelFile> DecodeLevelFile(const std::string& content, std::string& error) {
  LoadedLevelFile out;
  try {
    const size_t first = content.find_first_not_of(" \t\r\n");
    // BSON has to be tested before the brace: a document of 123 bytes starts with byte 123, which
    // is '{'. The format is set before each parse so that the catch block can name the reader that
    // failed. Empty or blank content ends up in the last branch.
    if (LooksLikeBson(content)) {
      out.format = "BSON";
      out.data = game::LevelData::FromBson(content);
    } else if (first != std::string::npos && content[first] == '{') {
      out.format = "JSON";
      out.data = game::LevelData::FromJson(content);
    } else {
      out.format = "encrypted JSON";
      // The game's own reader: the tool passes no file the game refuses.
      out.data = game::LevelData::FromStoredText(content);
    }
  } catch (const std::exception& e) {
    error = (out.format.empty() ? std::string() : out.format + ": ") + e.what();
    return std::nullopt;
  }
  return out;
}

std::optional<LoadedLevelFile> LoadLevelFile(const std::string& path, std::string& error) {
  auto content = engine::Files::ReadAll(path, &error, game::GameData::kMaxLevelFileBytes);
  if (!content) return std::nullopt;
  auto out = DecodeLevelFile(*content, error);
  // Only decoding errors get the path put in front here; a failed read returns earlier with error
  // as ReadAll left it.
  if (!out) error = path + ": " + error;
  return out;
}

LevelReport CheckLevels(const game::LevelData& data) {
  LevelReport r;
  r.authoredCnt = static_cast<int>(data.tileData.size());
  r.additionalCnt = static_cast<int>(data.tileDataAdditional.size());
  // The file rule's N counts the keys of both maps, a number in both twice.
  r.levelCount = static_cast<int>(data.tileData.size() + data.tileDataAdditional.size());
  for (const auto& [level, cnt] : data.tileTypeMaxCnt) r.kinds.Add(cnt);
  {
    // The braces end the collector's life before the next rule starts, which puts its tail
    // directly below its own lines.
    RuleLines counts(r.problems);
    for (const auto& [level, entries] : data.tileData)
      if (!IsDealableCount(entries.size()))
        counts.Add("level " + std::to_string(level) + ": " + std::to_string(entries.size()) +
                   " tile entries, not a positive multiple of 3");
  }
  {
    RuleLines targets(r.problems);
    for (const auto& [level, authored] : AdditionalWithoutLayout(data))
      targets.Add("additional level " + std::to_string(level) + " plays level " +
                  std::to_string(authored) + ", which has no layout");
  }
  {
    RuleLines numbering(r.problems);
    std::vector<int> both, outside, missing;
    for (const auto& [level, authored] : data.tileDataAdditional)
      if (data.tileData.count(level)) both.push_back(level);
    // Merges both maps into unique, ascending keys, the order Ranges needs to find runs. With
    // authored 1, 2, 3 and additional 3, 5, N is 5: level 3 is in both, none is outside and 4 is
    // missing. A number in both maps thus always leaves a gap in 1 to N.
    std::set<int> keys;
    for (const auto& kv : data.tileData) keys.insert(kv.first);
    for (const auto& kv : data.tileDataAdditional) keys.insert(kv.first);
    for (int k : keys)
      if (k < 1 || k > r.levelCount) outside.push_back(k);
    for (int n = 1; n <= r.levelCount; ++n)
      if (!keys.count(n)) missing.push_back(n);
    const std::string span = "1 to N = " + std::to_string(r.levelCount);
    if (!both.empty()) numbering.Add("levels both authored and additional: " + Ranges(both));
    if (!outside.empty()) numbering.Add("levels outside " + span + ": " + Ranges(outside));
    if (!missing.empty())
      numbering.Add("levels of " + span + " with no layout: " + Ranges(missing));
  }
  {
    // These live across the whole loop, so the cap of 20 applies to each rule over all levels, not
    // per level.
    RuleLines malformed(r.problems), duplicates(r.problems), bounds(r.problems), piles(r.problems);
    for (const auto& [level, entries] : data.tileData)
      ReportLayout(level, entries, malformed, duplicates, bounds, piles, r);
  }
  return r;
}

std::string FormatReport(const LevelReport& r) {
  char mean[64];
  std::string out;
  out += "level count N: " + std::to_string(r.levelCount) + " (" + std::to_string(r.authoredCnt) +
         " authored, " + std::to_string(r.additionalCnt) + " additional)\n";
  if (r.kinds.count > 0)
    out += "kind counts: " + std::to_string(r.kinds.count) + " levels with an entry (" +
           std::to_string(r.kinds.min) + " to " + std::to_string(r.kinds.max) +
           "), the others use 12\n";
  else
    out += "kind counts: no entries, every level uses 12\n";
  // ReportLayout adds to tiles and layers together, so one count guards both lines.
  if (r.tiles.count > 0) {
    std::snprintf(mean, sizeof mean, "%.1f", r.tiles.mean);
    out += "tiles per authored level: " + std::to_string(r.tiles.min) + " to " +
           std::to_string(r.tiles.max) + ", mean " + mean + "\n";
    // The buffer can be reused because the tile mean has already been copied into out.
    std::snprintf(mean, sizeof mean, "%.1f", r.layers.mean);
    out += "layers per authored level: " + std::to_string(r.layers.min) + " to " +
           std::to_string(r.layers.max) + ", mean " + mean + "\n";
  }
  if (r.problems.empty()) {
    out += "problems: none\n";
  } else {
    out += "problems:\n";
    // A collector's tail already starts with two spaces; indenting only the other lines keeps them
    // all level.
    for (const auto& p : r.problems) out += (p.rfind("  ", 0) == 0 ? "" : "  ") + p + "\n";
  }
  return out;
}

}  // namespace tools
