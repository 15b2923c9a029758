// The designers' report of one player's analytics event store: how levels
// were played (starts, wins, losses, boosters), videos and revenue, the
// furthest level reached and the sessions. Read by stackmatch-tool analytics.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/storage/EventStore.h"

namespace tools {

struct LevelPlay {
  int starts = 0, wins = 0, fails = 0, boosters = 0;
  // Wins of the attempts that ended (a win or a loss); 0 when none ended.
  double WinRate() const { return wins + fails > 0 ? double(wins) / (wins + fails) : 0.0; }
};

struct AnalyticsSummary {
  std::map<int, LevelPlay> levels;  // by level number
  int sessions = 0;
  int videos = 0;
  double revenue = 0;
  int furthestLevel = 0;
  size_t rows = 0;
};

// Level bands of this many levels make the report's middle table and chart.
inline constexpr int kReportBand = 50;

AnalyticsSummary Summarise(const std::vector<engine::EventStore::Row>& rows);
// The report as text: totals, then a line per block of kReportBand levels,
// then a line per level played.
std::string FormatReport(const AnalyticsSummary& s);
// Win rate and losses per band as a PNG, through gnuplot.
bool PlotReport(const AnalyticsSummary& s, const std::string& pngPath, std::string* error);

}  // namespace tools
