// stackmatch-tool levels show FILE N: one level, layer by layer, with each
// tile's pile count; and levels check FILE: every rule of the shipped set.
#include <charconv>
#include <cstdio>

#include "DifficultyCurve.h"
#include "LevelFile.h"
#include "LevelText.h"
#include "ToolCommands.h"
#include "app/StorageSetup.h"
#include "game/levels/LevelChecks.h"

namespace tools {

using game::levels::CheckLevelSet;
using game::levels::SummarizeLevelSet;

namespace {

// Serves two commands that read a level file without changing it: one prints a single level, the
// other holds the whole set to its rules. Both go through Load, which reports its own failure, so
// a caller just returns the exit status when it gets nothing back. The commands then leave the
// layout text and the rules to the level library and only choose the stream and the status.
const char* kShowUsage =
    "Usage: stackmatch-tool levels show FILE N\n"
    "  Prints level N of the level file FILE (encrypted, JSON or BSON): its tiles,\n"
    "  layers and kind base, then each layer from the bottom up as a grid, rows from the\n"
    "  top, every tile as its pile count ('.' an empty cell; shifted layers indented by\n"
    "  half a cell), and the view from above. An additional level shows the layout it\n"
    "  plays. Exit status 1 when FILE cannot be read or has no level N.\n";

// The help text of levels check, kept apart from the one above because each command answers --help
// itself.
const char* kCheckUsage =
    "Usage: stackmatch-tool levels check FILE\n"
    "  Checks the level file FILE as the shipped set: the file's invariants, every\n"
    "  layout's rules (tile count, keys, grid bounds, pile counts, resting on the layer\n"
    "  below, free tiles on top, the tutorials of levels 1 and 2) and the set's design\n"
    "  rules (symmetry, 2 to 8 layers, neighbours with different silhouettes, a small\n"
    "  first block, kind bases, breathers after peaks), then plays every level with the\n"
    "  in-process players on a fixed seed and holds the win rates to the difficulty\n"
    "  curve of docs/levels.md. One line per problem; exit status 1 when there is any.\n";

// Returns nullopt after printing why, so callers add no message of their own.
std::optional<LoadedLevelFile> Load(const std::string& path) {
  // The key serves the encrypted form only; the other forms read without it.
  std::string error;
  app::InstallCipherKey(&error);
  // A missing key is no failure yet; clearing its message keeps it out of what the loader reports.
  error.clear();
  auto file = LoadLevelFile(path, error);
  if (!file) std::fprintf(stderr, "stackmatch-tool: %s\n", error.c_str());
  return file;
}

}  // namespace

int RunLevelsShow(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kShowUsage, stdout);
    return kExitOk;
  }
  if (args.size() != 2)
    return UsageError("levels show needs a FILE and a level number N", kShowUsage);
  int n = 0;
  const std::string& text = args[1];
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole argument has to be the number: "12a" stops at the "a" and is refused, and so are 0,
  // negative numbers and values too large for an int. The upper limit depends on the file and is
  // tested after loading.
  if (ec != std::errc() || end != text.data() + text.size() || n < 1)
    return UsageError("level number \"" + text + "\" is not a whole number from 1", kShowUsage);
  const auto file = Load(args[0]);
  if (!file) return kExitProblem;
  const std::string level = FormatLevelText(file->data, n);
  // An empty text is how FormatLevelText says that the file has no level n.
  if (level.empty()) {
    std::fprintf(stderr, "stackmatch-tool: %s has no level %d (levels 1 to %d)\n", args[0].c_str(),
                 n, file->data.LevelCount());
    return kExitProblem;
  }
  std::fputs(level.c_str(), stdout);
  return kExitOk;
}

int RunLevelsCheck(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kCheckUsage, stdout);
    return kExitOk;
  }
  if (args.size() != 1) return UsageError("levels check needs exactly one FILE", kCheckUsage);
  const auto file = Load(args[0]);
  if (!file) return kExitProblem;
  auto problems = CheckLevelSet(file->data);
  // Adds the curve's findings after the rule findings, so a set that breaks both shows both in one
  // run.
  for (auto& p : CheckDifficultyCurve(file->data)) problems.push_back(std::move(p));
  // Problems go to stdout because they are this command's result; stderr carries only the failure
  // to load.
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  if (problems.empty())
    std::printf("%s: %s, every check passes\n", args[0].c_str(),
                Counted(file->data.LevelCount(), "level", "levels").c_str());
  return problems.empty() ? kExitOk : kExitProblem;
}

// The designer's part of levels info: silhouettes, kind bases, one line per level.
std::string FormatLevelsInfoSummary(const game::LevelData& data) {
  return FormatSummaryText(SummarizeLevelSet(data));
}

}  // namespace tools
