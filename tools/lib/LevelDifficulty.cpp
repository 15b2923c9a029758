/*
 * Plays levels many times with simulated players and turns the counts into figures, a CSV, a text
 * summary and a chart. MeasureDifficulty spreads the levels over threads, and MeasureLevel deals
 * and plays one level, adding each outcome through Tally. The three report functions only read the
 * finished figures and leave levels with a problem out of their rates. Seeds depend on the run's
 * seed, the level and the play number, not on the thread, so the thread count does not change the
 * result.
 */
#include "LevelDifficulty.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "Gnuplot.h"

namespace tools {

using game::levels::PlayableLevel;
using game::levels::PlayerStrength;
using game::levels::PlayOutcome;
using game::levels::PlayRng;
using game::levels::PlaySeed;
using game::levels::Solvable;

namespace {

void Tally(StrengthFigures& f, const PlayOutcome& o, int tiles) {
  ++f.plays;
  if (o.won) {
    ++f.wins;
    return;
  }
  f.boardLeftAtLosses += o.boardLeft;
  // Strictly more than half: of 60 tiles, 31 left is an early loss and 30 is not. Doubling avoids
  // the rounding of an odd count.
  if (2 * o.boardLeft > tiles) ++f.earlyLosses;
}

// Deals and plays one level o.plays times. A level that cannot be loaded comes back with its
// number and the reason in problem, and all counts zero, so callers must test problem before using
// the rates.
LevelFigures MeasureLevel(const game::LevelData& data, int level, const DifficultyOptions& o) {
  LevelFigures f;
  f.level = level;
  std::string why;
  const auto playable = PlayableLevel::From(data, level, &why);
  if (!playable) {
    f.problem = why;
    return f;
  }
  f.layoutLevel = playable->layoutLevel();
  f.tiles = playable->tileCount();
  f.kindLimit = playable->kindLimit();
  // A negative share means all plays, and a larger one is capped: with 20 plays, -1 and 50 both
  // give 20, and 5 gives the first 5 deals.
  const int lookaheadPlays = o.lookaheadPlays < 0 ? o.plays : std::min(o.lookaheadPlays, o.plays);
  for (int p = 0; p < o.plays; ++p) {
    // One seed per play, shared by both players, so their win rates compare the same deals and not
    // different luck.
    const std::uint64_t seed = PlaySeed(o.seed, level, p);
    Tally(f.greedy, playable->Play(PlayerStrength::greedy, seed), f.tiles);
    if (p < lookaheadPlays)
      Tally(f.lookahead, playable->Play(PlayerStrength::lookahead, seed), f.tiles);
    if (o.exact && f.tiles <= PlayableLevel::kMaxSolvedTiles) {
      PlayRng rng(seed);  // the deal both players got
      const Solvable result = playable->Solve(playable->Deal(rng));
      if (result == Solvable::unknown) {
        // Kept apart from solved, so that the winnable share counts only decided deals.
        ++f.undecided;
      } else {
        ++f.solved;
        f.winnable += result == Solvable::winnable;
      }
    }
  }
  return f;
}

// Takes a share from 0 to 1 and returns it without the percent sign: 0.953 gives "95.3".
std::string Percent(double share) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 100 * share);
  return buf;
}

std::string Fixed(double v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

}  // namespace

// Results keep the order of the requested levels, whichever thread finishes first, because each
// result goes into the slot of its index. An explicit list in options.levels overrides the range.
std::vector<LevelFigures> MeasureDifficulty(const game::LevelData& data,
                                            const DifficultyOptions& options) {
  std::vector<int> levels = options.levels;
  if (levels.empty()) {
    const int last = options.lastLevel > 0 ? options.lastLevel : data.LevelCount();
    for (int n = std::max(1, options.firstLevel); n <= last; ++n) levels.push_back(n);
  }
  // Must come before the clamp below, whose upper bound would otherwise be 0 and lie under its
  // lower bound.
  if (levels.empty()) return {};
  std::vector<LevelFigures> out(levels.size());
  int threads =
      options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0 when the count is unknown, which becomes one thread here.
  // More threads than levels would have nothing to do.
  threads = std::clamp(threads, 1, static_cast<int>(out.size()));
  // Levels are handed out one at a time: later levels are larger, so fixed
  // shares would leave the first threads idle.
  std::atomic<int> next{0};
  auto work = [&] {
    // The atomic increment gives each index to exactly one thread. Each thread writes only the
    // slots it claimed, and out is never resized meanwhile, so no lock is needed.
    for (int i = next++; i < static_cast<int>(out.size()); i = next++)
      out[i] = MeasureLevel(data, levels[i], options);
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread does a share of the work itself.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // The workers hold references to next, levels and out, so they must all have ended before this
  // function returns.
  for (auto& t : pool) t.join();
  return out;
}

std::string DifficultyCsv(const std::vector<LevelFigures>& figures) {
  std::string out =
      "level,layout_level,tiles,kinds,plays,greedy_win,lookahead_win,"
      "greedy_board_left_at_loss,lookahead_board_left_at_loss,"
      "greedy_early_loss,lookahead_early_loss,winnable\n";
  for (const auto& f : figures) {
    if (!f.problem.empty()) continue;
    // The fields must stay in the order of the header line above. kindLimit is one past the
    // highest kind, so a limit of 13 is written as 12 kinds. The last field stays empty when no
    // deal was solved, which tells "not measured" from a winnable share of 0.
    out += std::to_string(f.level) + "," + std::to_string(f.layoutLevel) + "," +
           std::to_string(f.tiles) + "," + std::to_string(f.kindLimit - 1) + "," +
           std::to_string(f.greedy.plays) + "," + Fixed(f.greedy.WinRate(), 4) + "," +
           Fixed(f.lookahead.WinRate(), 4) + "," + Fixed(f.greedy.BoardLeftAtLoss(), 1) + "," +
           Fixed(f.lookahead.BoardLeftAtLoss(), 1) + "," + Fixed(f.greedy.EarlyLossShare(), 4) +
           "," + Fixed(f.lookahead.EarlyLossShare(), 4) + "," +
           (f.solved ? Fixed(static_cast<double>(f.winnable) / f.solved, 4) : std::string()) + "\n";
  }
  return out;
}

std::string DifficultySummary(const std::vector<LevelFigures>& figures) {
  // Running totals over a group of levels. It adds up per-level rates, so dividing by levels gives
  // each level equal weight, however many plays it had.
  struct Sum {
    int levels = 0;
    double greedy = 0, lookahead = 0, minLookahead = 1, early = 0;
    int minLevel = 0;
    int first = 0, last = 0;  // the levels the sum holds run from first to last
    void Add(const LevelFigures& f) {
      if (levels == 0 || f.level < first) first = f.level;
      last = std::max(last, f.level);
      ++levels;
      greedy += f.greedy.WinRate();
      early += f.greedy.EarlyLossShare();
      lookahead += f.lookahead.WinRate();
      // The test for minLevel 0 lets the first level in even at a win rate of 1, which is not
      // below the starting minimum. On a tie the earlier level stays.
      if (f.lookahead.WinRate() < minLookahead || minLevel == 0) {
        minLookahead = f.lookahead.WinRate();
        minLevel = f.level;
      }
    }
  };
  std::string out;
  Sum all;
  std::vector<std::pair<int, Sum>> blocks;
  std::vector<std::string> problems;
  for (const auto& f : figures) {
    if (!f.problem.empty()) {
      problems.push_back(f.problem);
      continue;
    }
    all.Add(f);
    // Levels 1 to 100 give block 0 and level 101 gives block 1. Only the last block is compared,
    // so figures must come in level order for each hundred to form a single line.
    const int block = (f.level - 1) / 100;
    if (blocks.empty() || blocks.back().first != block) blocks.push_back({block, Sum{}});
    blocks.back().second.Add(f);
  }
  // Returning here also keeps the averages below from dividing by zero.
  if (all.levels == 0) return "no level could be played\n";
  out += "levels      greedy  lookahead  lowest lookahead     greedy lost before half\n";
  auto line = [&](const std::string& name, const Sum& s) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%-11s %5s%%  %8s%%  %5s%% (level %4d)  %5s%%\n", name.c_str(),
                  Percent(s.greedy / s.levels).c_str(), Percent(s.lookahead / s.levels).c_str(),
                  Percent(s.minLookahead).c_str(), s.minLevel, Percent(s.early / s.levels).c_str());
    out += buf;
  };
  // A block is named by the levels it holds: a run of 1-10 is "1-10", not "1-100".
  for (const auto& [block, s] : blocks)
    line(std::to_string(s.first) + "-" + std::to_string(s.last), s);
  line("all", all);
  int solved = 0, winnable = 0, undecided = 0, solvedLevels = 0;
  for (const auto& f : figures) {
    solved += f.solved, winnable += f.winnable, undecided += f.undecided;
    // Counts the levels on which the solver tried at least one deal, decided or not.
    solvedLevels += f.solved + f.undecided > 0;
  }
  if (solved + undecided > 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "winnable at all: %d of %d deals solved exactly (%s%%) on %d levels of up to "
                  "%d tiles; %d deals undecided\n",
                  winnable, solved,
                  Percent(solved ? static_cast<double>(winnable) / solved : 0).c_str(),
                  solvedLevels, PlayableLevel::kMaxSolvedTiles, undecided);
    out += buf;
  }
  for (const auto& p : problems) out += "not played: " + p + "\n";
  return out;
}

// Builds one gnuplot script with three plots on a page: all levels, the first hundred up close,
// and the mean of each place in a block of ten. The data goes inline as named blocks, so no data
// files are needed. Figures should come in level order, since a block of ten is closed as soon as
// a level of another block appears.
bool PlotDifficulty(const std::vector<LevelFigures>& figures, const std::string& pngPath,
                    std::string* error) {
  // Per level, per block of ten, and the mean of each place within a block of ten.
  std::string rows, blocks;
  // The first index is the player: 0 for greedy, 1 for look-ahead; blockSum uses the same order.
  double byPlace[2][10] = {};
  int inPlace[10] = {};
  int lastLevel = 1, firstAdditional = 0;
  double blockSum[2] = {};
  int blockCnt = 0, block = -1;
  // Writes the finished block's means at the middle of its levels, so block 0 (levels 1 to 10)
  // lands at 5.5 and block 1 at 15.5. It then clears the sums for the next one. With nothing
  // gathered it writes no row, which covers the first call, when block is still -1.
  auto flushBlock = [&] {
    if (blockCnt > 0)
      blocks += Fixed(10 * block + 5.5, 1) + " " + Fixed(100 * blockSum[0] / blockCnt, 2) + " " +
                Fixed(100 * blockSum[1] / blockCnt, 2) + "\n";
    blockSum[0] = blockSum[1] = 0;
    blockCnt = 0;
  };
  for (const auto& f : figures) {
    if (!f.problem.empty()) continue;
    rows += std::to_string(f.level) + " " + Fixed(100 * f.greedy.WinRate(), 2) + " " +
            Fixed(100 * f.lookahead.WinRate(), 2) + "\n";
    // Level 9 gives place 8 and level 20 gives place 9; the chart shows them as 9 and 10.
    const int place = (f.level - 1) % 10;
    byPlace[0][place] += f.greedy.WinRate();
    byPlace[1][place] += f.lookahead.WinRate();
    ++inPlace[place];
    if ((f.level - 1) / 10 != block) {
      flushBlock();
      block = (f.level - 1) / 10;
    }
    blockSum[0] += f.greedy.WinRate();
    blockSum[1] += f.lookahead.WinRate();
    ++blockCnt;
    lastLevel = std::max(lastLevel, f.level);
    // Remembers the first level that plays another level's layout, where the chart draws its
    // dividing line. It stays 0 when there is none.
    if (f.layoutLevel != f.level && firstAdditional == 0) firstAdditional = f.level;
  }
  // The loop flushes only when the block changes, so the last block is still pending here.
  flushBlock();
  std::string places;
  for (int p = 0; p < 10; ++p)
    if (inPlace[p])
      places += std::to_string(p + 1) + " " + Fixed(100 * byPlace[0][p] / inPlace[p], 2) + " " +
                Fixed(100 * byPlace[1][p] / inPlace[p], 2) + "\n";
  const int zoom = std::min(lastLevel, 100);
  const std::string greedyColour = "'#e08a2c'", lookColour = "'#2c6fe0'";
  std::string script;
  script += "set terminal pngcairo size 1600,1000 font 'DejaVu Sans,11'\n";
  // Each row ends in a newline, which puts the closing EOD on a line of its own, as gnuplot
  // requires.
  script += "$levels << EOD\n" + rows + "EOD\n";
  script += "$blocks << EOD\n" + blocks + "EOD\n";
  script += "$places << EOD\n" + places + "EOD\n";
  script +=
      "set multiplot title 'Win rate per level: base streaks, no boosters, no second "
      "chance'\n";
  script += "set grid\nset yrange [0:109]\nset ylabel 'win rate (%)'\n";
  // All levels: each level a faint dot, each block of ten its mean.
  script += "set origin 0,0.5\nset size 1,0.48\nset key bottom left opaque\nset xlabel 'level'\n";
  script += "set xrange [1:" + std::to_string(lastLevel) + "]\n";
  if (firstAdditional > 0)
    script += "set arrow from " + std::to_string(firstAdditional) + ",0 to " +
              std::to_string(firstAdditional) + ",109 nohead dt 3 lc rgb '#606060'\n" +
              "set label 'additional levels replay the authored ones' at " +
              std::to_string(firstAdditional + 15) + ",104\n";
  script +=
      "plot $levels using 1:2 with points pt 7 ps 0.2 lc rgb '#f0c8a0' notitle, "
      "$levels using 1:3 with points pt 7 ps 0.2 lc rgb '#a8c4f0' notitle, "
      "$blocks using 1:2 with lines lw 1.5 lc rgb " +
      greedyColour +
      " title 'greedy (mean of each block of ten)', "
      "$blocks using 1:3 with lines lw 1.5 lc rgb " +
      lookColour +
      " title 'look-ahead', "
      "20 with lines dt 2 lw 2 lc rgb '#c02020' title '20 % floor'\n";
  // Arrows and labels persist from plot to plot, so the divider would otherwise show up in the two
  // lower charts too.
  script += "unset arrow\nunset label\n";
  // The first levels up close, where each peak and breather shows.
  script += "set origin 0,0\nset size 0.62,0.5\nset key bottom left opaque\n";
  script += "set xrange [1:" + std::to_string(zoom) + "]\nset xtics 10\nset mxtics 10\n";
  script += "set title 'levels 1-" + std::to_string(zoom) + "'\n";
  script += "plot $levels using 1:2 with linespoints pt 7 ps 0.6 lc rgb " + greedyColour +
            " title 'greedy', $levels using 1:3 with linespoints pt 7 ps 0.6 lc rgb " + lookColour +
            " title 'look-ahead'\n";
  // Every block at once: the mean of each place.
  script += "set origin 0.62,0\nset size 0.38,0.5\nset xrange [0.5:10.5]\nset xtics 1\n";
  script += "unset mxtics\nset xlabel 'place in its block of ten (9: peak, 10: breather)'\n";
  script += "set title 'mean of each place over all blocks'\nset style fill solid 0.7\n";
  script += "set boxwidth 0.4\nset yrange [0:119]\nset key top left horizontal opaque\n";
  // Shifting the two series by 0.2 either way, at a box width of 0.4, sets the bars side by side:
  // at place 9 they span 8.6 to 9.0 and 9.0 to 9.4.
  script += "plot $places using ($1-0.2):2 with boxes lc rgb " + greedyColour +
            " title 'greedy', $places using ($1+0.2):3 with boxes lc rgb " + lookColour +
            " title 'look-ahead'\n";
  // Completes the page, and must come before RunGnuplotToFile's closing "unset output".
  script += "unset multiplot\n";

  return RunGnuplotToFile(script, pngPath, error);
}

}  // namespace tools
