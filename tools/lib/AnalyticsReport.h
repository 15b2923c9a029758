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
  bool HasAttempts() const { return wins + fails > 0; }
  // Wins of the attempts that ended (a win or a loss); 0 when none ended.
  double WinRate() const { return HasAttempts() ? double(wins) / (wins + fails) : 0.0; }
  // Losses per start; 0 without a start.
  double LossRate() const { return starts > 0 ? double(fails) / starts : 0.0; }
};

struct AnalyticsSummary {
  std::map<int, LevelPlay> levels;  // by level number
  int sessions = 0;
  int videos = 0;
  double revenue = 0;                               // over every currency
  std::map<std::string, double> revenueByCurrency;  // as the records name it (USD without one)
  int furthestLevel = 0;
  size_t rows = 0;
};

// Level bands of this many levels make the report's middle table and chart.
inline constexpr int kReportBand = 50;

AnalyticsSummary Summarise(const std::vector<engine::EventStore::Row>& rows);
// The report as text: totals, then a line per block of kReportBand levels,
// then a line per level played. A win rate without an ended attempt reads
// "no attempts"; money is always AMOUNT CURRENCY with four decimals.
std::string FormatReport(const AnalyticsSummary& s);
// One line per level played: level,starts,wins,fails,win_rate,boosters
// (win_rate from 0 to 1, empty without an ended attempt).
std::string FormatReportCsv(const AnalyticsSummary& s);
// The whole summary as one JSON object.
std::string FormatReportJson(const AnalyticsSummary& s);
// Win rate and loss rate per band as a PNG, through gnuplot; false with the
// reason (naming the file) when the chart cannot be made or written.
bool PlotReport(const AnalyticsSummary& s, const std::string& pngPath, std::string* error);

}  // namespace tools
