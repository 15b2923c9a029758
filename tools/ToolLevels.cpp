// stackmatch-tool levels SUBCOMMAND: level file commands. Each subcommand is
// one line of the table in RunLevels.
#include <cstdio>

#include "LevelFile.h"
#include "ToolCommands.h"
#include "app/StorageSetup.h"

namespace tools {

namespace {

// Routes the levels subcommands and carries out info, the one defined here. RunLevels passes its
// arguments to Dispatch with the table of handlers; Info loads the file, checks its data against
// the rules and prints the report followed by the summary. The exit status follows from the list
// of problems alone, so whatever is added to that list also makes the command fail.
const char* kLevelsUsage =
    "Usage: stackmatch-tool levels SUBCOMMAND ... (SUBCOMMAND --help for more)\n\nSubcommands:\n";

const char* kInfoUsage =
    "Usage: stackmatch-tool levels info FILE\n"
    "  FILE: a level file, encrypted (levels.dat, levelData.txt), plain JSON or BSON\n"
    "  (the combine files); plain JSON counts as a problem, since the game does not\n"
    "  read it as a level file. Prints the level count N with the authored and additional\n"
    "  counts, the kind counts, tiles and layers per authored level, and every rule of a\n"
    "  well-formed file that FILE breaks; then the number of distinct silhouettes, how\n"
    "  many levels use each kind base, and one line per authored level (tiles, layers,\n"
    "  kind base, silhouette number). Exit status 1 when any rule is broken or the\n"
    "  file cannot be read.\n";

int Info(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kInfoUsage, stdout);
    return kExitOk;
  }
  if (args.size() != 1) return UsageError("levels info needs exactly one FILE", kInfoUsage);
  // The key serves the encrypted form only; without one such a file reports
  // the missing key when it is decrypted.
  std::string error;
  app::InstallCipherKey(&error);
  // The result of the key set-up is ignored, so its message is dropped here; otherwise it could be
  // taken for the reason of a failed load.
  error.clear();
  auto file = LoadLevelFile(args[0], error);
  if (!file) {
    std::fprintf(stderr, "stackmatch-tool: %s\n", error.c_str());
    return kExitProblem;
  }
  LevelReport report = CheckLevels(file->data);
  // A file that loads but is not in the form of a level file, such as plain JSON, yields a note.
  // It goes to the front of the problems before the report is formatted, so it counts as the first
  // of them, and the exit status is kExitProblem even when the levels break no rule.
  if (const std::string note = file->notALevelFile(); !note.empty())
    report.problems.insert(report.problems.begin(), note);
  std::printf("%s: %s\n%s%s", args[0].c_str(), file->format.c_str(), FormatReport(report).c_str(),
              FormatLevelsInfoSummary(file->data).c_str());
  return report.problems.empty() ? kExitOk : kExitProblem;
}

}  // namespace

int RunLevels(const Args& args) {
  // Each row holds the name, the line of help and the handler. A new subcommand needs a row here
  // and, when its function is defined in another file, a declaration in ToolCommands.h.
  const std::vector<ToolCommand> table = {
      {"info", "counts, tiles and layers, and every broken rule of a level file", Info},
      {"generate", "author the shipped level set and write it encrypted", RunLevelsGenerate},
      {"show", "one level, layer by layer, with each tile's pile count", RunLevelsShow},
      {"check", "every rule of the shipped set, design rules included", RunLevelsCheck},
      {"difficulty", "every level played many times: win rates, CSV and chart",
       RunLevelsDifficulty},
  };
  return Dispatch("levels", kLevelsUsage, table, args);
}

}  // namespace tools
