// Runs the game: creates the application, builds the scene and drives frames
// headless (fixed 1/60 s steps) or in a window.
#pragma once

#include <memory>

#include "app/Options.h"
#include "app/SceneBuilder.h"
#include "engine/Application.h"

namespace app {

class Game {
 public:
  explicit Game(Options options);
  ~Game();
  // Runs to the end; returns the process exit status.
  int Run();
  engine::Application& app() { return *app_; }
  const SceneRefs& refs() const { return refs_; }
  const Options& options() const { return options_; }

  static constexpr float kFixedStep = 1.f / 60.f;

 private:
  int RunHeadless();
  Options options_;
  std::unique_ptr<engine::Application> app_;
  SceneRefs refs_;
};

}  // namespace app
