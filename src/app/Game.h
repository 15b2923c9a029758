// Runs the game: creates the application, builds the scene and drives frames
// headless (fixed 1/60 s steps, optionally by a script) or in a window.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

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

  // The headless run driven by the commands of `in` (see ScriptRunner):
  // starts the scene, runs the script, takes the --screenshot and quits.
  // Returns 0, or 2 after a wrong --level or a script error.
  int RunScript(std::istream& in, const std::string& source, bool interactive, std::ostream& out,
                std::ostream& err);
  // Runs the scene's first frame (every start-up hook) and, with --level,
  // starts that level. False with the reason in error.
  bool StartScene(std::string& error);
  // Starts level n as if it had been chosen on the level map; returns after
  // the frame in which it is dealt.
  bool StartLevel(int n, std::string& error);

  // Renders the current frame offscreen into a PNG file; false with the reason
  // in error. The software renderer by default; tests may put their own.
  std::function<bool(const std::string& file, std::string& error)> screenshot;

  static constexpr float kFixedStep = 1.f / 60.f;

 private:
  int RunHeadless();
  // The end of a headless run: the --screenshot, then the quit hooks.
  int FinishHeadless(std::ostream& err);

  int RunWindowed();
  // The sound output that --audio asks for; without one the game is silent.
  void OpenAudio();
  // Screen size and simulated safe area (from --safe-area, kept as insets across resizes).
  void ApplyScreen(int width, int height);
  Options options_;
  std::unique_ptr<engine::Application> app_;
  std::shared_ptr<engine::EventSystem> events_;
  std::unique_ptr<engine::Window> window_;
  SceneRefs refs_;
  bool sceneStarted_ = false;
  bool folderInUse_ = false;  // another game holds the data folder: nothing was built
};

}  // namespace app
