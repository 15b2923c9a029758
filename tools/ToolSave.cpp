// stackmatch-tool save show: the stored save record of a data folder as pretty
// JSON, read the way the game reads it (save file first, then the mirror).
#include <cstdio>
#include <nlohmann/json.hpp>

#include "SaveInspect.h"
#include "ToolCommands.h"
#include "engine/storage/Files.h"

namespace tools {

namespace {

const char* kUsage =
    "Usage: stackmatch-tool save show [--data-dir DIR]\n"
    "  Prints the save record as pretty JSON (standard output) and where it came from\n"
    "  (standard error). DIR defaults to the game's per-user data folder. Exit status 1\n"
    "  when neither the save file nor the save mirror can be read; each unreadable\n"
    "  source is named with the reason.\n";

// Takes the arguments after the word "show". Only the JSON goes to standard output and all remarks
// go to standard error, so the output can be piped into another program.
int Show(const Args& args) {
  std::string dataDir;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty())
        return UsageError("--data-dir needs a folder", kUsage);
      // When the option is repeated the last folder wins. An empty one is refused above because an
      // empty dataDir means the default folder below.
      dataDir = args[++i];
    } else {
      return UsageError("unexpected argument \"" + args[i] + "\"", kUsage);
    }
  }
  if (dataDir.empty()) dataDir = engine::Files::DefaultDataPath();
  if (!NeedCipherKey()) return kExitProblem;
  const SaveInspection s = InspectSave(dataDir);
  if (!s.error.empty()) {
    std::fprintf(stderr, "stackmatch-tool: %s\n", s.error.c_str());
    return kExitProblem;
  }
  // Sources that are absent or unreadable are named even when another one supplies the record, so
  // a fallback does not go unnoticed.
  for (const auto& src : s.sources) {
    if (!src.present)
      std::fprintf(stderr, "%s: absent\n", src.name.c_str());
    else if (!src.record)
      std::fprintf(stderr, "%s: unreadable: %s\n", src.name.c_str(), src.problem.c_str());
  }
  // This comes after the loop so that the reason for each unreadable source is already printed.
  if (!s.used) {
    std::fprintf(stderr, "stackmatch-tool: no readable save record in %s\n", dataDir.c_str());
    return kExitProblem;
  }
  std::fprintf(stderr, "record from the %s\n", s.used->name.c_str());
  const auto tree = s.used->record->ToTree();
  // The 2 is the indent per nesting level; without it dump would put everything on one line.
  std::printf("%s\n", tree.dump(2).c_str());
  return kExitOk;
}

}  // namespace

int RunSave(const Args& args) {
  if (!args.empty() && args[0] == "show") {
    if (WantsHelp(args)) {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
    // Drops the word "show", which Show would otherwise refuse as an unexpected argument.
    return Show(Args(args.begin() + 1, args.end()));
  }
  // Reached when there is no subcommand or the first word is not "show"; the table lets Dispatch
  // deal with those.
  const std::vector<ToolCommand> table = {{"show", "the save record as pretty JSON", Show}};
  return Dispatch(
      "save",
      "Usage: stackmatch-tool save SUBCOMMAND ... (SUBCOMMAND --help for more)\n\nSubcommands:\n",
      table, args);
}

}  // namespace tools
