// The level layouts of the whole game: authored layouts, kind counts and the
// additional levels that reuse authored layouts. Every lookup of "which
// layout, which parity, how many kinds, how many levels" lives here.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LevelData {
 public:
  std::map<int, std::vector<std::string>> tileData;  // authored level -> tile entries
  std::map<int, int> tileTypeMaxCnt;                 // level -> kind count base
  std::map<int, int> tileDataAdditional;             // additional level -> authored level

  static constexpr int kDefaultKindBase = 12;
  static constexpr int kWrapLevel = 50;

  // The tile entries level n plays, or nullptr when n has no layout.
  const std::vector<std::string>* GetLayout(int n) const;
  // The authored level whose parity decides the layer kinds of level n: the
  // level an additional level replays, else n itself (-1 when unknown).
  int GetLayoutLevel(int n) const;
  // Kind count base of level n itself (12 without an entry).
  int GetKindBase(int n) const;
  // N: the number of playable levels, the level numbers of both maps (a
  // number in both counts once).
  int LevelCount() const;
  // The level that follows n: n + 1, or 50 from N - 2 on.
  int NextLevel(int n) const;
  // A remembered last level above N - 2 is replaced by 50.
  int ClampLastLevel(int n) const;

  // --- stored form (LevelDataFile.cpp) ---
  // Compact JSON with the members "tileData", "tileTypeMaxCnt", "tileDataAdditional".
  std::string ToJson() const;
  // Reads the members in any order, ignores unknown members and trailing NULs,
  // leaves a missing map empty; throws engine::JsonError on a wrong shape.
  static LevelData FromJson(std::string_view text);
  // Reads the stored form of the level files (the shipped one and the working
  // copy: the JSON in the encrypted text form), as the game and the designer
  // tools both read it. Throws on any text that is not one.
  static LevelData FromStoredText(std::string_view text);
  // The same record as BSON (the editor's combine files).
  std::vector<uint8_t> ToBson() const;
  static LevelData FromBson(std::string_view bytes);

  // True for four decimal 32-bit integers joined by commas, exactly as the
  // editor writes them (the designer tools hold a file to this).
  static bool IsWellFormedEntry(const std::string& entry);
  // What keeps level n from being played, for the log and the tools (`text`,
  // in English, naming the level and the entry) and for the player's short
  // message (the kind, the entry count or the entry's number).
  struct LayoutProblem {
    enum class Kind { None, NoLayout, EntryCount, Entry };
    Kind kind = Kind::None;
    int entryCount = 0;  // EntryCount: the layout's entries
    int entry = 0;       // Entry: the entry's number, from 1
    std::string text;
  };
  LayoutProblem DescribeLayoutProblem(int n) const;
  // Why level n cannot be played (no layout, an entry count that is not a
  // positive multiple of 3, an entry the dealer cannot read or a place taken
  // twice), naming the level and the entry; empty when it can.
  std::string FindLayoutProblem(int n) const { return DescribeLayoutProblem(n).text; }
};

}  // namespace game
