// stackmatch-tool levels difficulty: every level of a level file played many
// times by the in-process players, as a table, a CSV file and a chart.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <thread>

#include "LevelDifficulty.h"
#include "LevelFile.h"
#include "ToolCommands.h"
#include "app/Resources.h"
#include "app/StorageSetup.h"
#include "engine/storage/Files.h"

namespace tools {

namespace {

// Measures how hard the levels of a file are by having computer players play them, and reports the
// figures. RunLevelsDifficulty first reads all options, with ReadCount guarding every number, then
// loads the level file and only then compares the asked range with the levels it holds. One
// MeasureDifficulty call does the playing. The printed summary, the CSV file and the chart are all
// made from its result, so asking for more outputs plays nothing again.
const char* kDifficultyUsage =
    "Usage: stackmatch-tool levels difficulty [--plays K] [--threads N] [--seed S]\n"
    "                                         [--levels A-B] [--exact] [--csv FILE]\n"
    "                                         [--png FILE]\n"
    "                                         [LEVELFILE]\n"
    "  Deals every level of LEVELFILE (default: the shipped resources/levels/levels.dat)\n"
    "  K times (default 20) at base streaks, without boosters or second chance, and plays\n"
    "  each deal with the greedy player (completes a triple, else makes a pair, else takes\n"
    "  the most plentiful free kind) and the look-ahead player (searches three picks\n"
    "  deep). Runs on N threads (default: every core); the figures depend only on the\n"
    "  seed S, not on N. Prints the win rates per block of a hundred levels; --csv writes\n"
    "  one line per level (win rate per player, average board tiles left at a loss, share\n"
    "  of deals lost before half the board was cleared), --png the chart of win rate\n"
    "  against level number (drawn with gnuplot). --levels plays levels A to B only.\n"
    "  --exact also solves every deal of a board of up to 64 tiles exactly: the CSV's\n"
    "  last column is then the share of its deals that some order of picks wins.\n"
    "  Exit status 1 when a file cannot be read or written, or --levels reaches past\n"
    "  the file's last level.\n";

// Accepts text only if the whole of it is one number within min to max. from_chars stops at the
// first character that does not fit, so "12x" parses as 12 but leaves end short of the text's end
// and is refused, as are an empty text and an overflowing number. out may already be changed when
// the result is false, so callers must not use it then.
bool ReadCount(const std::string& text, long long min, long long max, long long& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

}  // namespace

int RunLevelsDifficulty(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kDifficultyUsage, stdout);
    return kExitOk;
  }
  DifficultyOptions options;
  std::string csvPath, pngPath, levelPath;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue =
        a == "--plays" || a == "--threads" || a == "--seed" || a == "--csv" || a == "--png";
    if (takesValue && i + 1 >= args.size())
      return UsageError(a + " needs a value", kDifficultyUsage);
    long long n = 0;
    if (a == "--plays") {
      if (!ReadCount(args[++i], 1, 100000, n))
        return UsageError("--plays takes a whole number from 1 to 100000", kDifficultyUsage);
      options.plays = static_cast<int>(n);
    } else if (a == "--threads") {
      if (!ReadCount(args[++i], 1, 1024, n))
        return UsageError("--threads takes a whole number from 1 to 1024", kDifficultyUsage);
      options.threads = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!ReadCount(args[++i], 0, 1LL << 62, n))
        return UsageError("--seed takes a whole number from 0", kDifficultyUsage);
      // The lower bound of 0 above keeps this cast from wrapping a negative number into a huge
      // seed.
      options.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--levels") {
      const std::string& v = args[++i];
      const size_t dash = v.find('-');
      long long lo = 0, hi = 0;
      // The first dash splits the range, and A serves as the lower bound when B is read. "5-3"
      // therefore fails because 3 is below 5, and "1--5" fails because its second half reads as
      // -5. A lone "7" has no dash and is refused too.
      if (dash == std::string::npos || !ReadCount(v.substr(0, dash), 1, 1 << 30, lo) ||
          !ReadCount(v.substr(dash + 1), lo, 1 << 30, hi))
        return UsageError("--levels takes A-B, whole numbers with 1 <= A <= B", kDifficultyUsage);
      options.firstLevel = static_cast<int>(lo);
      options.lastLevel = static_cast<int>(hi);
    } else if (a == "--exact") {
      options.exact = true;
    } else if (a == "--csv") {
      csvPath = args[++i];
    } else if (a == "--png") {
      pngPath = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      // This comes after all the known options and before the file name, so a misspelt option is
      // reported instead of being taken for a LEVELFILE.
      return UsageError("unknown option " + a, kDifficultyUsage);
    } else if (levelPath.empty()) {
      levelPath = a;
    } else {
      return UsageError("levels difficulty takes one LEVELFILE at most", kDifficultyUsage);
    }
  }
  if (levelPath.empty()) levelPath = app::ResourceDir() + "/levels/levels.dat";
  std::string error;
  // The result is ignored on purpose: a file in a plain form must still load without a key. The
  // text left in error is cleared so that a later message speaks of the loading alone.
  app::InstallCipherKey(&error);  // only the encrypted form needs it
  error.clear();
  const auto file = LoadLevelFile(levelPath, error);
  if (!file) {
    std::fprintf(stderr, "stackmatch-tool: %s\n", error.c_str());
    return kExitProblem;
  }
  const int count = file->data.LevelCount();
  // This can be checked only now, since the upper limit is the loaded file's own level count.
  // Asking for 10-5000 of a file with 2888 levels stops here, before any time goes into playing.
  if (options.firstLevel > count || options.lastLevel > count) {
    std::fprintf(stderr, "stackmatch-tool: --levels %d-%d: %s has levels 1 to %d only\n",
                 options.firstLevel, options.lastLevel, levelPath.c_str(), count);
    return kExitProblem;
  }
  // The steady clock is used because a change of the system time during a long run cannot distort
  // the seconds.
  const auto started = std::chrono::steady_clock::now();
  const auto figures = MeasureDifficulty(file->data, options);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // ReadCount refuses a --threads below 1, so a value of 0 or less can only be the options' own
  // default; the core count is then what gets printed.
  const int threads =
      options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
  std::printf("%s: %zu levels x %d deals, both players, in %.1f s on %d threads\n%s",
              levelPath.c_str(), figures.size(), options.plays, seconds, threads,
              DifficultySummary(figures).c_str());
  // From here on a failure is only noted, not returned at once: if the CSV file cannot be written,
  // the chart is still tried, and the figures already played are not thrown away.
  int status = kExitOk;
  if (!csvPath.empty() && !engine::Files::WriteAtomic(csvPath, DifficultyCsv(figures), &error)) {
    std::fprintf(stderr, "stackmatch-tool: %s\n", error.c_str());
    status = kExitProblem;
  }
  if (!pngPath.empty() && !PlotDifficulty(figures, pngPath, &error)) {
    std::fprintf(stderr, "stackmatch-tool: chart %s: %s\n", pngPath.c_str(), error.c_str());
    status = kExitProblem;
  }
  return status;
}

}  // namespace tools
