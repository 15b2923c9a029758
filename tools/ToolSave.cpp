// stackmatch-tool save show: the stored save record of a data folder as pretty
// JSON, read the way the game reads it (save file first, then the mirror).
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "SaveInspect.h"
#include "ToolCommands.h"
#include "engine/storage/Files.h"

namespace tools {

namespace {

const char* kUsage =
    "Usage: stackmatch-tool save show [--data-dir DIR]\n"
    "  Prints the save record as pretty JSON (standard output) and where it came from\n"
    "  (standard error). DIR defaults to the game's per-user data folder ($XDG_DATA_HOME,\n"
    "  else ~/.local/share, then Stackmatch/Stackmatch). Exit status 1 when there is no\n"
    "  such folder (it is named) or neither the save file nor the save mirror can be\n"
    "  read; each unreadable source is named with the reason.\n";

// The steps run from cheap to costly: arguments, then the folder, then the cipher key, and only
// then the inspection. Each failure returns at once, so the JSON is printed only when a record was
// found.
int Show(const Args& args) {
  std::string dataDir;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty())
        return UsageError("--data-dir needs a folder", kUsage);
      // The increment consumes the folder name, which the loop would otherwise meet next and
      // refuse as an unexpected argument. When the option is given twice, the last folder wins.
      dataDir = args[++i];
    } else {
      return UsageError("unexpected argument \"" + args[i] + "\"", kUsage);
    }
  }
  if (dataDir.empty()) {
    // The folder the game uses, found the way the game finds it, but not made.
    std::string why;
    dataDir = engine::Files::DataPathName(&why);
    if (dataDir.empty()) {
      std::fprintf(stderr, "stackmatch-tool: %s; name the folder with --data-dir\n", why.c_str());
      return kExitProblem;
    }
    // With an error_code the check returns false instead of throwing, so a path that cannot be
    // examined ends in the message below too.
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec)) {
      std::fprintf(stderr,
                   "stackmatch-tool: there is no data folder %s (the game has not run for this "
                   "user); name another with --data-dir\n",
                   dataDir.c_str());
      return kExitProblem;
    }
  }
  if (!NeedCipherKey()) return kExitProblem;
  const SaveInspection s = InspectSave(dataDir);
  if (!s.error.empty()) {
    std::fprintf(stderr, "stackmatch-tool: %s\n", s.error.c_str());
    return kExitProblem;
  }
  // An unreadable source is reported but does not end the run: if the other one gave a record,
  // that is still printed and the exit status is kExitOk.
  for (const auto& src : s.sources) {
    if (!src.present)
      std::fprintf(stderr, "%s: absent\n", src.name.c_str());
    else if (!src.record)
      std::fprintf(stderr, "%s: unreadable: %s\n", src.name.c_str(), src.problem.c_str());
  }
  if (!s.used) {
    std::fprintf(stderr, "stackmatch-tool: no readable save record in %s\n", dataDir.c_str());
    return kExitProblem;
  }
  // Everything but the JSON goes to standard error, so standard output can be piped into another
  // program.
  std::fprintf(stderr, "record from the %s\n", s.used->name.c_str());
  const auto tree = s.used->record->ToTree();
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
    // The slice drops the word "show" itself, since Show refuses any argument but --data-dir and
    // its value.
    return Show(Args(args.begin() + 1, args.end()));
  }
  const std::vector<ToolCommand> table = {{"show", "the save record as pretty JSON", Show}};
  return Dispatch(
      "save",
      "Usage: stackmatch-tool save SUBCOMMAND ... (SUBCOMMAND --help for more)\n\nSubcommands:\n",
      table, args);
}

}  // namespace tools
