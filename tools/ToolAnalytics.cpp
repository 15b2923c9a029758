// stackmatch-tool analytics report: what a player's analytics event store
// says about how levels are played.
#include <cstdio>
#include <filesystem>

#include "AnalyticsReport.h"
#include "ToolCommands.h"
#include "engine/storage/EventStore.h"

namespace tools {

namespace {

// Turns one player's recorded analytics events into a printed report, with an optional chart.
// RunAnalytics picks the subcommand and answers help, then hands the remaining arguments to
// Report. Report settles every argument before it touches the disk, reads all rows of the store
// into memory, and reduces them once to a summary. The text, CSV or JSON output and the chart all
// come from that one summary, so their figures agree.
const char* kUsage =
    "Usage: stackmatch-tool analytics report DATA_DIR [--csv | --json] [--png FILE]\n"
    "  Reads DATA_DIR/analytics.sqlite (the game's local analytics event store) and prints\n"
    "  sessions, starts, wins and fails per level and per block of 50 levels, win rates\n"
    "  (\"no attempts\" where no attempt ended), boosters used, videos watched and their\n"
    "  revenue (AMOUNT CURRENCY), and the furthest level reached.\n"
    "  --csv prints one line per level (level,starts,wins,fails,win_rate,boosters) instead,\n"
    "  --json the whole summary as one JSON object.\n"
    "  --png FILE also draws the win rate and the losses per start per block of levels\n"
    "  (gnuplot).\n"
    "  Exit status 1 when the folder holds no readable event store or the chart cannot be\n"
    "  made.\n";

// Expects the arguments after the word "report" and has no branch for --help, which RunAnalytics
// answers first.
int Report(const Args& args) {
  std::string dataDir, png, format;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--csv" || args[i] == "--json") {
      // Any second format flag is refused, even the same one twice, because format already holds
      // the first.
      if (!format.empty()) return UsageError("--csv and --json: one of them", kUsage);
      format = args[i];
    } else if (args[i] == "--png") {
      // An empty name is refused because an empty png means further down that no chart was asked
      // for.
      if (i + 1 >= args.size() || args[i + 1].empty())
        return UsageError("--png needs a file", kUsage);
      png = args[++i];
    } else if (dataDir.empty() && !args[i].empty() && args[i][0] != '-') {
      dataDir = args[i];
    } else {
      return UsageError("unexpected argument \"" + args[i] + "\"", kUsage);
    }
  }
  if (dataDir.empty()) return UsageError("which data folder?", kUsage);
  const std::string path = dataDir + "/" + engine::EventStore::kFileName;
  std::error_code ec;
  // The error_code overload returns false instead of throwing, so a missing folder ends in the
  // message below.
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::fprintf(stderr, "stackmatch-tool: %s holds no analytics event store (%s)\n",
                 dataDir.c_str(), engine::EventStore::kFileName);
    return kExitProblem;
  }
  std::vector<engine::EventStore::Row> rows;
  std::string error;
  if (!engine::EventStore::ReadAll(path, rows, &error)) {
    std::fprintf(stderr, "stackmatch-tool: cannot read the event store %s\n", error.c_str());
    return kExitProblem;
  }
  const AnalyticsSummary summary = Summarise(rows);
  const std::string text = format == "--csv"    ? FormatReportCsv(summary)
                           : format == "--json" ? FormatReportJson(summary)
                                                : FormatReport(summary);
  std::fputs(text.c_str(), stdout);
  // The report is already on stdout by now, so a failed chart costs only the exit status and a
  // line on stderr.
  if (!png.empty() && !PlotReport(summary, png, &error)) {
    std::fprintf(stderr, "stackmatch-tool: no chart: %s\n", error.c_str());
    return kExitProblem;
  }
  return kExitOk;
}

}  // namespace

int RunAnalytics(const Args& args) {
  if (!args.empty() && args[0] == "report") {
    if (WantsHelp(args)) {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
    return Report(Args(args.begin() + 1, args.end()));
  }
  // Reached with no arguments or with a first word other than "report".
  const std::vector<ToolCommand> table = {
      {"report", "how levels are played, from a data folder's event store", Report}};
  return Dispatch("analytics",
                  "Usage: stackmatch-tool analytics SUBCOMMAND ... (SUBCOMMAND --help for "
                  "more)\n\nSubcommands:\n",
                  table, args);
}

}  // namespace tools
