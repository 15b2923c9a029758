/*
 * Turns the rows of an analytics event store into totals and counts per level, and those into a
 * text report or a chart. Summarise makes the one pass over the rows; FormatReport and PlotReport
 * work only from its summary and share Bands, which groups levels into blocks of kReportBand. Rows
 * whose parameters do not read are tolerated: they yield 0 and do not stop the report.
 */
#include "AnalyticsReport.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "Gnuplot.h"
#include "engine/services/Analytics.h"

namespace tools {

namespace {

// The level of a row's parameters; 0 when it has none that reads.
int LevelOf(const std::string& params) {
  // With exceptions switched off, bad JSON gives a discarded value, which is not an object and so
  // fails the next test.
  const auto j = nlohmann::json::parse(params, nullptr, false);
  // The level is expected as text: {"level":"12"} gives 12, while a bare number such as
  // {"level":12} gives 0.
  if (!j.is_object() || !j.contains("level") || !j["level"].is_string()) return 0;
  try {
    // stoi throws on text without a leading number and on one too big for int; both end as 0,
    // which Summarise skips.
    return std::stoi(j["level"].get<std::string>());
  } catch (...) {
    return 0;
  }
}

// Reads like LevelOf, but an unreadable amount simply adds 0 to the revenue.
double ValueOf(const std::string& params) {
  const auto j = nlohmann::json::parse(params, nullptr, false);
  if (!j.is_object() || !j.contains("value") || !j["value"].is_string()) return 0;
  try {
    return std::stod(j["value"].get<std::string>());
  } catch (...) {
    return 0;
  }
}

std::string Percent(double v) {
  char buf[16];
  // Takes a share from 0 to 1. The width of 5 keeps table columns straight: 0.5 gives " 50.0%" and
  // 1 gives "100.0%".
  std::snprintf(buf, sizeof buf, "%5.1f%%", 100 * v);
  return buf;
}

// A block of levels, named by its lowest level number, with the summed counts of its levels.
struct Band {
  int first = 0;
  LevelPlay play;
};

std::vector<Band> Bands(const AnalyticsSummary& s) {
  std::vector<Band> bands;
  for (const auto& [lv, p] : s.levels) {
    // Whole-number division finds the block's first level. With blocks of 50, level 50 gives 49 /
    // 50 * 50 + 1 = 1, level 51 gives 51 and level 120 gives 101.
    const int first = (lv - 1) / kReportBand * kReportBand + 1;
    // Comparing with the last band is enough because the map runs in ascending level order. Blocks
    // with no entry in the map get no band.
    if (bands.empty() || bands.back().first != first) bands.push_back({first, {}});
    LevelPlay& b = bands.back().play;
    b.starts += p.starts;
    b.wins += p.wins;
    b.fails += p.fails;
    b.boosters += p.boosters;
  }
  return bands;
}

}  // namespace

// Play events feed the level counts and ad revenue records feed the videos and revenue; other rows
// count only towards rows and sessions.
AnalyticsSummary Summarise(const std::vector<engine::EventStore::Row>& rows) {
  AnalyticsSummary s;
  s.rows = rows.size();
  std::set<int64_t> sessions;
  for (const auto& r : rows) {
    // Done before any filtering, so a session counts even if nothing was played in it.
    sessions.insert(r.session);
    if (r.service == engine::kServicePlay) {
      const int lv = LevelOf(r.params);
      if (lv < 1) continue;
      // The lookup creates the entry, so a play event with a valid level but another name still
      // gives that level a line of zeros.
      LevelPlay& p = s.levels[lv];
      if (r.name == "level_start") {
        ++p.starts;
        // Only a start moves the furthest level; a win or a loss alone does not.
        s.furthestLevel = std::max(s.furthestLevel, lv);
      } else if (r.name == "level_win") {
        ++p.wins;
      } else if (r.name == "level_lose") {
        ++p.fails;
      } else if (r.name == "booster") {
        ++p.boosters;
      }
    } else if (r.service == engine::kServiceAttribution && r.name == "ad_revenue_record") {
      // The video counts even when its amount does not read.
      ++s.videos;
      s.revenue += ValueOf(r.params);
    }
  }
  s.sessions = static_cast<int>(sessions.size());
  return s;
}

std::string FormatReport(const AnalyticsSummary& s) {
  std::string out;
  char line[160];
  int starts = 0, wins = 0, fails = 0, boosters = 0;
  for (const auto& [lv, p] : s.levels) {
    starts += p.starts;
    wins += p.wins;
    fails += p.fails;
    boosters += p.boosters;
  }
  std::snprintf(line, sizeof line,
                "events: %zu   sessions: %d   furthest level: %d\n"
                "starts: %d   wins: %d   fails: %d   win rate: %s   boosters used: %d\n"
                "videos watched: %d   revenue: %.4f USD\n",
                s.rows, s.sessions, s.furthestLevel, starts, wins, fails,
                Percent(wins + fails ? double(wins) / (wins + fails) : 0).c_str(), boosters,
                s.videos, s.revenue);
  out += line;
  if (s.levels.empty()) return out + "\nno level has been played\n";
  out += "\nlevels       starts   wins  fails  win rate  boosters\n";
  // A band line names the whole block, such as 1-50, even if only a few of its levels were played.
  for (const Band& b : Bands(s)) {
    std::snprintf(line, sizeof line, "%4d-%-4d  %8d %6d %6d   %s %9d\n", b.first,
                  b.first + kReportBand - 1, b.play.starts, b.play.wins, b.play.fails,
                  Percent(b.play.WinRate()).c_str(), b.play.boosters);
    out += line;
  }
  out += "\nlevel        starts   wins  fails  win rate  boosters\n";
  for (const auto& [lv, p] : s.levels) {
    std::snprintf(line, sizeof line, "%-9d  %8d %6d %6d   %s %9d\n", lv, p.starts, p.wins, p.fails,
                  Percent(p.WinRate()).c_str(), p.boosters);
    out += line;
  }
  return out;
}

bool PlotReport(const AnalyticsSummary& s, const std::string& pngPath, std::string* error) {
  std::string rows;
  char line[96];
  // Each row is a quoted label, the win rate in percent and the losses; the plot command below
  // refers to these columns by number.
  for (const Band& b : Bands(s)) {
    std::snprintf(line, sizeof line, "\"%d-%d\" %.2f %d\n", b.first, b.first + kReportBand - 1,
                  100 * b.play.WinRate(), b.play.fails);
    rows += line;
  }
  // A chart needs at least one row, so an empty summary gets a placeholder and still makes a
  // picture.
  if (rows.empty()) rows = "\"none\" 0 0\n";
  std::string script;
  script += "set terminal pngcairo size 1200,700 font 'DejaVu Sans,11'\n";
  script += "set output " + GnuplotQuoted(pngPath) + "\n";
  // The rows travel inside the script as a named data block, which spares a temporary file and
  // lets both plots read the same data. The closing EOD must stand on a line of its own, so rows
  // has to end with a line break.
  script += "$bands << EOD\n" + rows + "EOD\n";
  script +=
      "set title 'Win rate and losses per band of " + std::to_string(kReportBand) + " levels'\n";
  script += "set style data histogram\nset style fill solid 0.75 border -1\nset boxwidth 0.8\n";
  script += "set grid ytics\nset ylabel 'win rate (%)'\nset yrange [0:105]\n";
  // Losses have an axis of their own on the right, since their counts have no common scale with
  // percentages.
  script += "set y2label 'losses'\nset y2tics\nset y2range [0:*]\nset ytics nomirror\n";
  script += "set xlabel 'levels'\nset xtics rotate by -30\nset key top right opaque\n";
  // Column 0 is gnuplot's row number, which puts each point of the losses line at its band's bar.
  script +=
      "plot $bands using 2:xtic(1) title 'win rate' lc rgb '#2c6fe0', "
      "$bands using 0:3 axes x1y2 with linespoints lw 2 pt 7 lc rgb '#e0442c' title 'losses'\n";
  return RunGnuplot(script, error);
}

}  // namespace tools
