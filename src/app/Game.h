// Runs the game: creates the application, builds the scene and drives frames
// headless (fixed 1/60 s steps, optionally by a script) or in a window.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "app/SceneBuilder.h"
#include "engine/Application.h"
#include "engine/render/Pictures.h"

namespace engine {
class EventSystem;
class Gamepads;
class Window;
}  // namespace engine

namespace app {

class RunRecorder;
struct WindowRun;
struct Recording;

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

  // Runs one frame of dt seconds: every frame of the run goes through here,
  // so a recording sees it and a replay puts its own input and length in.
  void StepFrame(float dt);
  // The game controllers, opened on the first call (a window run opens them
  // at its start; a headless run when a script first uses the virtual one);
  // nullptr with the reason in error.
  engine::Gamepads* Gamepads(std::string& error);

  // An outside change of the run before the next frame ({"out": "pause"},
  // {"out": "network", "on": false}, ...): a recording keeps it.
  void NoteOutsideChange(nlohmann::json change);

  // Renders the current frame offscreen into a PNG file; false with the reason
  // in error. The software renderer by default; tests may put their own.
  std::function<bool(const std::string& file, std::string& error)> screenshot;

  static constexpr float kFixedStep = 1.f / 60.f;

 private:
  int RunHeadless();
  // The end of a headless run: the --screenshot, then the quit hooks.
  int FinishHeadless(std::ostream& err);

  int RunWindowed();
  // One frame of a window run (events, the frame, its follow-ups); false once
  // the run is over. EndWindowed then finishes it, with the run's status.
  bool WindowFrame();
  int EndWindowed();
  // The sound output that --audio asks for; without one the game is silent.
  void OpenAudio();
  // Screen size and simulated safe area (from --safe-area, kept as insets across resizes).
  void ApplyScreen(int width, int height);
  // Replays: the recorded inputs and changes up to a frame; the whole
  // recording (headless); the report of its end (false: another end state).
  void ApplyRecordedChanges(int64_t frame);
  bool PlayRecording();
  bool FinishReplay(std::ostream& err);
  // Recordings: the end line, once the run's last frame is over; 2 (with
  // the message on err) when the recording could not be written.
  int FinishRecording(std::ostream& err);
  // The state a recording ends in, as compared.
  nlohmann::json EndState();

  Options options_;
  std::string startError_;  // a --record or --replay that cannot start: the run says so and stops
  std::unique_ptr<engine::Application> app_;
  std::shared_ptr<engine::EventSystem> events_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Gamepads> pads_;
  std::unique_ptr<WindowRun> windowRun_;
  // Makes the pictures ahead after the window's first frame.
  std::unique_ptr<engine::Pictures::Maker> picturesAhead_;
  bool drewFrame_ = false;  // the window drew the last frame (it looked new)
  int64_t stepped_ = 0;     // frames run in the window
  SceneRefs refs_;
  bool sceneStarted_ = false;
  bool folderInUse_ = false;  // no data folder, or another game holds it: nothing was built

  std::unique_ptr<RunRecorder> recorder_;
  std::string recordedSave_;  // the player's record at the start, for the header
  bool recordStarted_ = false;
  std::unique_ptr<Recording> replay_;
  size_t replayNext_ = 0;  // the next recorded input or change
  bool replayOver_ = false;
  std::vector<std::pair<int64_t, std::string>> replayPresses_;
  std::string replayFolder_;  // the replay's own data folder, removed at the end
};

}  // namespace app
