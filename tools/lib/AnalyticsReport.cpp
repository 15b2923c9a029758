/*
 * Turns the rows of the event store into one AnalyticsSummary and writes that summary as text,
 * CSV, JSON or a chart. Summarise is the single place where rows are read and their JSON
 * parameters decoded; the writers work from the summary alone and share no state, so they can be
 * called in any order. The text and JSON reports add the levels up through Totals, and the text
 * report and the chart group them through Bands. A win rate without an ended attempt is kept apart
 * from a rate of 0 in each format.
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
  // With exceptions turned off, malformed text parses to a discarded value, which is not an object
  // and so takes the same way out as a missing key. The tests must stay in this order: operator[]
  // on a const object needs the key to exist.
  const auto j = nlohmann::json::parse(params, nullptr, false);
  if (!j.is_object() || !j.contains("level") || !j["level"].is_string()) return 0;
  // stoi throws on text without a leading number and on one too large for an int; both become 0,
  // which Summarise skips. Trailing text is ignored: "12" and "12b" both give 12.
  try {
    return std::stoi(j["level"].get<std::string>());
  } catch (...) {
    return 0;
  }
}

// A missing, non-text or empty currency counts as USD, so each revenue record lands under some key
// of revenueByCurrency.
std::string CurrencyOf(const std::string& params) {
  const auto j = nlohmann::json::parse(params, nullptr, false);
  if (!j.is_object() || !j.contains("currency") || !j["currency"].is_string() ||
      j["currency"].get<std::string>().empty())
    return "USD";
  return j["currency"].get<std::string>();
}

// The amount is expected as a JSON string: a bare number in the parameters reads as 0, as does
// text that stod cannot convert.
double ValueOf(const std::string& params) {
  const auto j = nlohmann::json::parse(params, nullptr, false);
  if (!j.is_object() || !j.contains("value") || !j["value"].is_string()) return 0;
  try {
    return std::stod(j["value"].get<std::string>());
  } catch (...) {
    return 0;
  }
}

// Takes a share from 0 to 1 and pads it to a fixed width, so 0.5 gives " 50.0%" and 1 gives
// "100.0%".
std::string Percent(double v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5.1f%%", 100 * v);
  return buf;
}

// A win rate as the tables show it, right-aligned in 11 columns.
std::string WinRateText(const LevelPlay& p) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%11s",
                p.HasAttempts() ? Percent(p.WinRate()).c_str() : "no attempts");
  return buf;
}

std::string Money(double amount, const std::string& currency) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f %s", amount, currency.c_str());
  return buf;
}

// Rates are not added up here: the caller takes WinRate of the summed counts, so a level with many
// attempts weighs more than one with few.
LevelPlay Totals(const AnalyticsSummary& s) {
  LevelPlay t;
  for (const auto& [lv, p] : s.levels) {
    t.starts += p.starts;
    t.wins += p.wins;
    t.fails += p.fails;
    t.boosters += p.boosters;
  }
  return t;
}

struct Band {
  int first = 0;
  LevelPlay play;
};

std::vector<Band> Bands(const AnalyticsSummary& s) {
  std::vector<Band> bands;
  for (const auto& [lv, p] : s.levels) {
    // Integer division finds the band's first level: with bands of 50, level 50 gives 49 / 50 * 50
    // + 1 = 1 and level 51 gives 51. This needs levels from 1 up, which Summarise ensures.
    const int first = (lv - 1) / kReportBand * kReportBand + 1;
    // The map runs in ascending order, so levels of one band are neighbours and comparing with the
    // last band is enough. A band in which no level has an entry is left out, not shown as zeros.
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

AnalyticsSummary Summarise(const std::vector<engine::EventStore::Row>& rows) {
  AnalyticsSummary s;
  s.rows = rows.size();
  std::set<int64_t> sessions;
  for (const auto& r : rows) {
    // Sessions are counted over rows of every service, before any filter, so a session without a
    // play event still counts.
    sessions.insert(r.session);
    if (r.service == engine::kServicePlay) {
      const int lv = LevelOf(r.params);
      if (lv < 1) continue;
      LevelPlay& p = s.levels[lv];
      if (r.name == "level_start") {
        // Only a start moves furthestLevel; a win or a booster on a higher level does not.
        ++p.starts;
        s.furthestLevel = std::max(s.furthestLevel, lv);
      } else if (r.name == "level_win") {
        ++p.wins;
      } else if (r.name == "level_lose") {
        ++p.fails;
      } else if (r.name == "booster") {
        ++p.boosters;
      }
    } else if (r.service == engine::kServiceAttribution && r.name == "ad_revenue_record") {
      ++s.videos;
      const double value = ValueOf(r.params);
      // The total adds amounts of different currencies without converting them; the per-currency
      // map is what the reports print.
      s.revenue += value;
      s.revenueByCurrency[CurrencyOf(r.params)] += value;
    }
  }
  s.sessions = static_cast<int>(sessions.size());
  return s;
}

std::string FormatReport(const AnalyticsSummary& s) {
  std::string out;
  char line[200];
  const LevelPlay t = Totals(s);
  std::string revenue;
  for (const auto& [currency, amount] : s.revenueByCurrency)
    revenue += (revenue.empty() ? "" : " + ") + Money(amount, currency);
  if (revenue.empty()) revenue = Money(0, "USD");
  // WinRateText pads for the table columns; the totals line has no columns, so the leading blanks
  // go.
  std::string rate = WinRateText(t);
  rate.erase(0, rate.find_first_not_of(' '));
  std::snprintf(line, sizeof line,
                "events: %zu   sessions: %d   furthest level: %d\n"
                "starts: %d   wins: %d   fails: %d   win rate: %s   boosters used: %d\n"
                "videos watched: %d   revenue: %s\n",
                s.rows, s.sessions, s.furthestLevel, t.starts, t.wins, t.fails, rate.c_str(),
                t.boosters, s.videos, revenue.c_str());
  out += line;
  if (s.levels.empty()) return out + "\nno level has been played\n";
  out += "\nlevels       starts   wins  fails     win rate  boosters\n";
  for (const Band& b : Bands(s)) {
    std::snprintf(line, sizeof line, "%4d-%-4d  %8d %6d %6d  %s %9d\n", b.first,
                  b.first + kReportBand - 1, b.play.starts, b.play.wins, b.play.fails,
                  WinRateText(b.play).c_str(), b.play.boosters);
    out += line;
  }
  out += "\nlevel        starts   wins  fails     win rate  boosters\n";
  for (const auto& [lv, p] : s.levels) {
    std::snprintf(line, sizeof line, "%-9d  %8d %6d %6d  %s %9d\n", lv, p.starts, p.wins, p.fails,
                  WinRateText(p).c_str(), p.boosters);
    out += line;
  }
  return out;
}

std::string FormatReportCsv(const AnalyticsSummary& s) {
  std::string out = "level,starts,wins,fails,win_rate,boosters\n";
  char line[128];
  for (const auto& [lv, p] : s.levels) {
    // The rate stays an empty field when no attempt ended. A level 7 with 3 starts, 2 wins and 1
    // fail gives "7,3,2,1,0.6667,0", and with a single open start "7,1,0,0,,0".
    char rate[16] = "";
    if (p.HasAttempts()) std::snprintf(rate, sizeof rate, "%.4f", p.WinRate());
    std::snprintf(line, sizeof line, "%d,%d,%d,%d,%s,%d\n", lv, p.starts, p.wins, p.fails, rate,
                  p.boosters);
    out += line;
  }
  return out;
}

std::string FormatReportJson(const AnalyticsSummary& s) {
  auto play = [](const LevelPlay& p) {
    nlohmann::json j = {
        {"starts", p.starts}, {"wins", p.wins}, {"fails", p.fails}, {"boosters", p.boosters}};
    // No ended attempt becomes null, so a reader can tell it from a level that was lost each time,
    // which has 0.
    j["winRate"] = p.HasAttempts() ? nlohmann::json(p.WinRate()) : nlohmann::json(nullptr);
    return j;
  };
  nlohmann::json j = {
      {"events", s.rows},   {"sessions", s.sessions},         {"furthestLevel", s.furthestLevel},
      {"videos", s.videos}, {"revenue", s.revenueByCurrency}, {"totals", play(Totals(s))}};
  j["levels"] = nlohmann::json::array();
  for (const auto& [lv, p] : s.levels) {
    nlohmann::json l = play(p);
    l["level"] = lv;
    j["levels"].push_back(l);
  }
  return j.dump(1) + "\n";
}

// Builds a gnuplot script with the data inline, so no data file is needed beside it. A band with
// 10 starts, 6 wins and 2 fails becomes the row "1-50" 75.000000 20.00: wins are measured against
// ended attempts, losses against starts, so the two need not add up to 100.
bool PlotReport(const AnalyticsSummary& s, const std::string& pngPath, std::string* error) {
  std::string rows;
  char line[96];
  for (const Band& b : Bands(s)) {
    // A band without an ended attempt has no win rate to draw.
    const std::string win = b.play.HasAttempts() ? std::to_string(100 * b.play.WinRate()) : "NaN";
    std::snprintf(line, sizeof line, "\"%d-%d\" %s %.2f\n", b.first, b.first + kReportBand - 1,
                  win.c_str(), 100 * b.play.LossRate());
    rows += line;
  }
  // Without any band a placeholder row keeps the data block from being empty; its NaN values draw
  // nothing.
  if (rows.empty()) rows = "\"none\" NaN NaN\n";
  std::string script;
  script += "set terminal pngcairo size 1200,700 font 'DejaVu Sans,11'\n";
  // The closing EOD must stand on a line of its own, which holds because each row ends in a
  // newline.
  script += "$bands << EOD\n" + rows + "EOD\n";
  script += "set title 'Win rate and losses per start, per band of " + std::to_string(kReportBand) +
            " levels'\n";
  script += "set style data histogram\nset style fill solid 0.75 border -1\nset boxwidth 0.8\n";
  script += "set grid ytics\nset ylabel 'rate (%)'\nset yrange [0:105]\n";
  script += "set xlabel 'levels'\nset xtics rotate by -30\nset key top right opaque\n";
  // The bars take column 2 and their labels column 1. The loss line uses column 0, gnuplot's row
  // index, as x, which puts its points over the bars.
  script +=
      "plot $bands using 2:xtic(1) title 'win rate (of attempts that ended)' lc rgb '#2c6fe0', "
      "$bands using 0:3 with linespoints lw 2 pt 7 lc rgb '#e0442c' title 'losses per start'\n";
  return RunGnuplotToFile(script, pngPath, error);
}

}  // namespace tools
