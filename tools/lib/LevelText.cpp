/*
 * Turns layouts and level-set summaries into plain text, built up in strings and returned without
 * touching any shared state. FormatLevelText looks up and parses one level, writes its heading and
 * hands the parsed layout to FormatLayoutText. That one draws a character grid for each layer,
 * then lays all tiles over one another on a canvas of half cells.
 */
#include "LevelText.h"

#include <cstdio>
#include <vector>

#include "ToolCommand.h"

namespace tools {

using game::GridColumns;
using game::GridRows;
using game::InGrid;
using game::kAlignedColumns;
using game::kAlignedRows;

std::string FormatLayoutText(const Layout& layout) {
  std::string out;
  const int layers = layout.LayerCount();
  for (int layer = 0; layer < layers; ++layer) {
    const bool aligned = layout.Aligned(layer);
    const int columns = GridColumns(aligned);
    const int rows = GridRows(aligned);
    out += "layer ";
    out += std::to_string(layer);
    out += aligned ? " (aligned, " : " (shifted, ";
    const int tiles = layout.TilesOnLayer(layer);
    out += std::to_string(tiles);
    out += tiles == 1 ? " tile)\n" : " tiles)\n";
    for (int r = rows - 1; r >= 0; --r) {
      // One-digit row numbers get a leading space, so that every label is two characters wide.
      std::string line(r < 10 ? 1 : 0, ' ');
      line += std::to_string(r);
      // A cell is two characters wide, so the one extra space moves a shifted layer by half a
      // cell.
      line.append(aligned ? 2 : 3, ' ');
      for (int c = 0; c < columns; ++c) {
        const int i = layout.Find(layer, c, r);
        // The count is clamped to one digit to keep the columns in line: a pile of 12 prints as 9.
        line += i < 0 ? '.'
                      : static_cast<char>('0' + std::min(9, std::max(0, layout.tiles[i].pileCnt)));
        line += ' ';
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
    }
    std::string foot = aligned ? "    " : "     ";
    for (int c = 0; c < columns; ++c) foot += std::to_string(c) + " ";
    foot.pop_back();
    out += foot + "\n";
  }
  // From above: aligned cells sit on even half-cell places, shifted ones on odd.
  out += "from above (highest layer at each place)\n";
  const int width = 2 * kAlignedColumns - 1, height = 2 * kAlignedRows - 1;
  std::vector<std::string> canvas(height, std::string(width, ' '));
  for (const auto& t : layout.tiles) {
    const bool aligned = layout.Aligned(t.layer);
    if (!InGrid(t.column, t.row, aligned)) continue;
    // Aligned column 3 lands on x = 6, shifted column 3 on x = 7, between its aligned neighbours.
    const int x = 2 * t.column + (aligned ? 0 : 1), y = 2 * t.row + (aligned ? 0 : 1);
    char& ch = canvas[y][x];
    const char mark = static_cast<char>('0' + std::min(9, t.layer));
    // Tiles may come in any layer order; digits compare like their numbers, so the higher layer
    // stays.
    if (ch == ' ' || ch < mark) ch = mark;
  }
  for (int y = height - 1; y >= 0; --y) {
    std::string line = "    " + canvas[y];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

std::string FormatLevelText(const game::LevelData& data, int n) {
  const auto* entries = data.GetLayout(n);
  if (!entries) return {};
  const int layoutLevel = data.GetLayoutLevel(n);
  std::string why;
  auto layout = Layout::Parse(layoutLevel, *entries, &why);
  std::string out = "level " + std::to_string(n);
  if (layoutLevel != n) out += " (plays the layout of level " + std::to_string(layoutLevel) + ")";
  // A layout that does not parse still gives its heading, followed by the parser's reason.
  if (!layout) return out + ": " + why + "\n";
  out += ": " + Counted(static_cast<long long>(layout->tiles.size()), "tile", "tiles") + ", " +
         Counted(layout->LayerCount(), "layer", "layers") + ", kind base " +
         std::to_string(data.GetKindBase(n)) + "\n";
  return out + FormatLayoutText(*layout);
}

std::string FormatSummaryText(const LevelSetSummary& summary) {
  std::string out = "distinct silhouettes: " + std::to_string(summary.distinctSilhouettes) + "\n";
  out += "kind bases:";
  for (const auto& [base, count] : summary.kindBases) {
    out += ' ';
    // One entry reads like " 13x4": base 13, used by 4 levels.
    out += std::to_string(base);
    out += 'x';
    out += std::to_string(count);
  }
  out += summary.kindBases.empty() ? " none (every level deals from 12)\n" : "\n";
  out += "level tiles layers base silhouette\n";
  // Five ints of at most 11 characters, four spaces, a newline and the terminator need 61 bytes.
  char line[96];
  for (const auto& l : summary.levels) {
    std::snprintf(line, sizeof line, "%5d %5d %6d %4d %10d\n", l.level, l.tiles, l.layers,
                  l.kindBase, l.silhouette);
    out += line;
  }
  return out;
}

}  // namespace tools
