// Runs the game: creates the application, builds the scene and drives frames
// headless (fixed 1/60 s steps) or in a window.
#pragma once

#include <memory>

#include "app/Options.h"
#include "app/SceneBuilder.h"
#include "engine/Application.h"

namespace engine {
class EventSystem;
class Window;
}  // namespace engine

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
  // The interface's pointer routing (installed in every run).
  engine::EventSystem& events() { return *events_; }

  static constexpr float kFixedStep = 1.f / 60.f;

 private:
  int RunHeadless();
  int RunWindowed();
  // Screen size and simulated safe area (from --safe-area, kept as insets across resizes).
  void ApplyScreen(int width, int height);
  Options options_;
  std::unique_ptr<engine::Application> app_;
  std::shared_ptr<engine::EventSystem> events_;
  std::unique_ptr<engine::Window> window_;
  SceneRefs refs_;
};

}  // namespace app
