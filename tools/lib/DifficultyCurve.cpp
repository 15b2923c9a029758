/*
 * Measures how often two simulated players win each level and lists where those rates break the
 * rules of the difficulty curve. MeasureForCurveCheck plays all levels with few deals, then plays
 * the doubtful ones again with more; CheckCurveFigures only computes on the figures it is given,
 * so it can be run on figures from elsewhere. CheckDifficultyCurve chains the two. The rules cover
 * the first levels, a floor, a rhythm of ten levels, a slow decline and the additional levels.
 */
#include "DifficultyCurve.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace tools {

namespace {

// The check's own seed and deal counts: enough deals to see the rules, few
// enough to run in CI; levels near a limit get more deals.
constexpr std::uint64_t kCurveSeed = 20240618;
constexpr int kGreedyPlays = 32;
// Four deals allow only steps of 25 %: one win in four is 0.25 and earns a closer look, two in
// four is 0.5 and does not.
constexpr int kLookaheadPlays = 4;
constexpr int kCloseLookPlays = 40;  // for a level the look-ahead player wins less than half of
constexpr double kCloseLookBelow = 0.5;
constexpr int kFirstBlockPlays = 100;  // the first levels are small, and their limits tight

std::string Pct(double share) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f %%", 100 * share);
  return buf;
}

std::string Span(int from, int to) {
  return from == to ? "level " + std::to_string(from)
                    : "levels " + std::to_string(from) + "-" + std::to_string(to);
}

// An empty mean reads 0, the same as a level never won, so callers check n before they judge it.
struct Mean {
  double sum = 0;
  int n = 0;
  void Add(double v) { sum += v, ++n; }
  double Get() const { return n ? sum / n : 0; }
};

}  // namespace

// Returns one line per broken rule, and an empty list when all hold. Levels that could not be
// measured are left out of each rule, not counted as lost.
std::vector<std::string> CheckCurveFigures(const game::LevelData& data,
                                           const std::vector<LevelFigures>& figures,
                                           const CurveRules& rules) {
  std::vector<std::string> out;
  // Holds pointers into figures, which must therefore stay unchanged during the call. Being sorted
  // by level, it also gives the last level measured.
  std::map<int, const LevelFigures*> by;
  for (const auto& f : figures)
    if (f.problem.empty() && f.greedy.plays > 0) by[f.level] = &f;
  // at() throws for a level without figures, so each use below first makes sure that the level is
  // in the map.
  auto greedy = [&](int n) { return by.at(n)->greedy.WinRate(); };
  const int authored = static_cast<int>(data.tileData.size());

  // The first levels: nearly always won.
  Mean first;
  for (int n = 1; n <= rules.firstBlock; ++n) {
    if (!by.count(n)) continue;
    first.Add(greedy(n));
    if (greedy(n) < rules.firstBlockEach)
      out.push_back(Span(n, n) + ": first levels: the greedy player wins " + Pct(greedy(n)) +
                    ", needs " + Pct(rules.firstBlockEach));
  }
  if (first.n > 0 && first.Get() < rules.firstBlockMean)
    out.push_back(Span(1, rules.firstBlock) + ": first levels: the greedy player wins " +
                  Pct(first.Get()) + " on average, needs " + Pct(rules.firstBlockMean));

  // The floor.
  for (const auto& [n, f] : by)
    if (f->lookahead.plays > 0 && f->lookahead.WinRate() < rules.lookaheadFloor)
      out.push_back(Span(n, n) + ": floor: the look-ahead player wins " +
                    Pct(f->lookahead.WinRate()) + ", needs " + Pct(rules.lookaheadFloor));

  // Per hundred levels (the authored ones, and the additional ones on their
  // own): the rhythm; for the authored, a slow decline.
  std::vector<std::pair<int, double>> hundreds;  // first level, mean greedy rate
  // Checks one range of levels and returns the mean over all of them. Places run from 1 to 10, so
  // slot 0 stays unused: level 29 is place 9, level 30 place 10 and level 31 place 1. Levels of
  // the first block count in the mean but not in the places, as they have their own rule.
  auto rhythm = [&](int from, int to, const char* which) {
    Mean all, place[11];
    for (int n = from; n <= to; ++n) {
      if (!by.count(n)) continue;
      all.Add(greedy(n));
      if (n > rules.firstBlock) place[(n - 1) % 10 + 1].Add(greedy(n));
    }
    Mean normal;
    bool enough = true;
    for (int p = 1; p <= 10; ++p) {
      // Each place needs five measured levels, so a range with fewer than 50 levels past the first
      // block is not judged for rhythm.
      enough = enough && place[p].n >= 5;
      // Sums and counts are pooled, not the eight means, so each level weighs the same even when
      // some places have fewer.
      if (p <= 8) normal.sum += place[p].sum, normal.n += place[p].n;
    }
    if (enough) {
      const double peak = place[9].Get(), breather = place[10].Get(), base = normal.Get();
      // With a base of 80 % and a peakDip of 0.1, the ninth levels may win 70 % at most.
      if (peak > base - rules.peakDip)
        out.push_back(Span(from, to) + ": rhythm: the ninth " + which + "levels win " + Pct(peak) +
                      " against " + Pct(base) + " for places 1-8, needs " + Pct(rules.peakDip) +
                      " less");
      // The cap keeps the rule reachable: a base of 0.98 with a lift of 0.05 asks for 1.0, not
      // 1.03.
      if (breather < std::min(base + rules.breatherLift, 1.0))
        out.push_back(Span(from, to) + ": rhythm: the tenth " + which + "levels win " +
                      Pct(breather) + " against " + Pct(base) + " for places 1-8, needs " +
                      Pct(rules.breatherLift) + " more");
    }
    return all;
  };
  for (int from = 1; from <= authored; from += 100) {
    const Mean all = rhythm(from, std::min(from + 99, authored), "");
    // A range with fewer than 50 measured levels, such as a short last one, takes no part in the
    // decline rules.
    if (all.n >= 50) hundreds.push_back({from, all.Get()});
  }
  const int lastLevel = by.empty() ? 0 : by.rbegin()->first;
  // Starts on the hundred that holds the end of the authored levels, and max() cuts those off:
  // with 250 authored levels the ranges are 251-300, 301-400 and so on.
  for (int from = authored / 100 * 100 + 1; from <= lastLevel; from += 100)
    rhythm(std::max(from, authored + 1), std::min(from + 99, lastLevel), "additional ");
  for (size_t i = 1; i < hundreds.size(); ++i) {
    const auto [from, mean] = hundreds[i];
    const double before = hundreds[i - 1].second;
    const std::string span = Span(from, std::min(from + 99, authored));
    if (mean > before + rules.riseAllowed)
      out.push_back(span + ": decline: wins " + Pct(mean) + " after " + Pct(before) +
                    " in the hundred before, at most " + Pct(rules.riseAllowed) + " more");
    if (mean < before - rules.dropAllowed)
      out.push_back(span + ": decline: wins " + Pct(mean) + " after " + Pct(before) +
                    " in the hundred before, at most " + Pct(rules.dropAllowed) + " less");
  }
  // The overall decline compares only the last hundred with the first, and only once ten of them
  // were kept; a shorter game is held to the step rules alone.
  if (hundreds.size() >= 10 &&
      hundreds.back().second > hundreds.front().second - rules.overallDecline)
    out.push_back(Span(hundreds.back().first, authored) + ": decline: wins " +
                  Pct(hundreds.back().second) + ", needs " + Pct(rules.overallDecline) +
                  " less than levels 1-100 (" + Pct(hundreds.front().second) + ")");

  // Additional levels, in groups: inside the range of the levels they replay.
  std::vector<int> additional;
  // Both the additional level and the one it replays need figures, or there is nothing to compare.
  for (const auto& [n, target] : data.tileDataAdditional)
    if (by.count(n) && by.count(target)) additional.push_back(n);
  for (size_t g = 0; g < additional.size(); g += rules.additionalGroup) {
    const size_t end = std::min(additional.size(), g + rules.additionalGroup);
    // Only the last group can be short; below the minimum it is skipped.
    if (static_cast<int>(end - g) < rules.additionalGroupMin) continue;
    Mean mean;
    // The limits start at the opposite ends of the scale, so the first target sets both.
    double lo = 1, hi = 0;
    for (size_t i = g; i < end; ++i) {
      mean.Add(greedy(additional[i]));
      const double target = greedy(data.tileDataAdditional.at(additional[i]));
      lo = std::min(lo, target), hi = std::max(hi, target);
    }
    // Replayed levels that win 70 %, 85 % and 90 % allow the group a mean from 70 % to 90 %; a
    // single level may lie outside as long as the mean does not.
    if (mean.Get() < lo || mean.Get() > hi)
      out.push_back(Span(additional[g], additional[end - 1]) +
                    ": additional levels: the greedy player wins " + Pct(mean.Get()) +
                    " on average, outside the " + Pct(lo) + " to " + Pct(hi) +
                    " of the levels they replay");
  }
  return out;
}

// The second look differs from the first only in its deal counts and levels; the seed and thread
// count are copied over, so a repeated check uses the same seed.
std::vector<LevelFigures> MeasureForCurveCheck(const game::LevelData& data, int threads) {
  DifficultyOptions o;
  o.plays = kGreedyPlays;
  o.lookaheadPlays = kLookaheadPlays;
  o.threads = threads;
  o.seed = kCurveSeed;
  std::vector<LevelFigures> figures = MeasureDifficulty(data, o);
  // Second looks, with more deals: the first levels, and levels near the floor.
  DifficultyOptions close = o;
  close.plays = kCloseLookPlays;
  close.lookaheadPlays = kCloseLookPlays;
  DifficultyOptions start = o;
  start.plays = kFirstBlockPlays;
  start.lookaheadPlays = kCloseLookPlays;
  const CurveRules rules;
  for (const auto& f : figures) {
    if (!f.problem.empty()) continue;
    // The first block is replayed whatever its result, other levels only when the look-ahead
    // player won less than half. The else keeps a level out of both lists.
    if (f.level <= rules.firstBlock)
      start.levels.push_back(f.level);
    else if (f.lookahead.WinRate() < kCloseLookBelow)
      close.levels.push_back(f.level);
  }
  std::map<int, LevelFigures> again;
  for (const DifficultyOptions* second : {&start, &close})
    if (!second->levels.empty())
      for (auto& f : MeasureDifficulty(data, *second)) again[f.level] = std::move(f);
  // The new figures replace the old ones and are not merged with them, so a level's rate comes
  // from a single run. Order and length of the list stay the same, and levels with a problem keep
  // their entry.
  for (auto& f : figures)
    if (auto it = again.find(f.level); it != again.end()) f = std::move(it->second);
  return figures;
}

std::vector<std::string> CheckDifficultyCurve(const game::LevelData& data, int threads) {
  return CheckCurveFigures(data, MeasureForCurveCheck(data, threads));
}

}  // namespace tools
