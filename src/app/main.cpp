// stackmatch: the game.
#include <cstdio>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "app/Version.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "stackmatch: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText("stackmatch").c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("stackmatch %s\n", app::Version());
    return 0;
  }
#ifdef __EMSCRIPTEN__
  // The page's frames come after main has returned: the game lives on.
  static std::unique_ptr<app::Game> game;
  game = std::make_unique<app::Game>(*options);
  return game->Run();
#else
  app::Game game(*options);
  return game.Run();
#endif
}
