// stackmatch-tool: commands for designers and tests.
#include <cstdio>

#include "ToolCommands.h"
#include "app/Version.h"

// Each entry's function gets only what follows its name: for "levels a b", RunLevels receives
// {"a", "b"} and its result is the process's exit status.
int main(int argc, char** argv) {
  const std::vector<tools::ToolCommand> commands = {
      {"crypt", "encrypt or decrypt standard input with the build's key", tools::RunCrypt},
      {"save", "show the stored save record of a data folder", tools::RunSave},
      {"levels", "inspect level files", tools::RunLevels},
      {"sounds", "render the game's sounds from their recipes, or check them", tools::RunSounds},
      {"record", "play a headless script and keep its frames as a clip", tools::RunRecord},
      {"analytics", "report how levels are played from a data folder's event store",
       tools::RunAnalytics},
      {"icon", "write the game's desktop icon as a PNG of a given size", tools::RunIcon},
  };
  const tools::Args args(argv + 1, argv + argc);
  // Tested ahead of Dispatch, which would report --version as an unknown command. It counts only
  // as the first argument; after a command name it is passed on to that command.
  if (!args.empty() && args[0] == "--version") {
    std::printf("stackmatch-tool %s\n", app::Version());
    return 0;
  }
  return tools::Dispatch(
      "stackmatch-tool",
      "Usage: stackmatch-tool COMMAND ... (COMMAND --help for more)\n\nCommands:\n", commands,
      args);
}
