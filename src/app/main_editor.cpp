// stackmatch-editor: the editor-enabled build, for level authoring. It reads
// and writes the working level file in the data folder.
#include <cstdio>
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "app/Version.h"
#include "game/editor/LevelEditor.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "stackmatch-editor: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText("stackmatch-editor").c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("stackmatch-editor %s\n", app::Version());
    return 0;
  }
  game::LevelEditor::OpenEditorBuild();
  app::Game game(*options);
  return game.Run();
}
