// stackmatch: the game.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "app/Version.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/Snapshot.h"
#include "engine/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace {
// The page's frames come after main has returned: the game lives on.
std::unique_ptr<app::Game> pageGame;
}  // namespace

// The page's game as the script command `state` prints it, for the browser
// tests and tools (as JSON; "" before the game starts).
extern "C" EMSCRIPTEN_KEEPALIVE const char* stackmatch_state() {
  static std::string line;
  static std::unique_ptr<app::Snapshot> snapshot;
  if (!pageGame) return "";
  if (!snapshot) snapshot = std::make_unique<app::Snapshot>(*pageGame);
  line = snapshot->TakeLine();
  return line.c_str();
}

// Where a pointer presses the button bound to a handler operation (as the
// script command `call` does), "x,y" in canvas pixels; "" when no button is.
extern "C" EMSCRIPTEN_KEEPALIVE const char* stackmatch_button(const char* handler, int arg) {
  static std::string at;
  at.clear();
  if (!pageGame) return "";
  engine::Application& app = pageGame->app();
  const engine::Button* button = engine::FindButtonByHandler(
      app.scene(), handler, arg >= 0 ? std::optional<int>(arg) : std::nullopt);
  if (!button) return "";
  if (const auto centre = engine::ButtonScreenCentre(app, *button))
    at = std::to_string(centre->x) + "," + std::to_string(centre->y);
  return at.c_str();
}
#endif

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
  pageGame = std::make_unique<app::Game>(*options);
  return pageGame->Run();
#else
  app::Game game(*options);
  return game.Run();
#endif
}
