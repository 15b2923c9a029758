// The headless script runner: reads one command per line (from a file or,
// interactively, from standard input) and drives the running game with it.
// Tests, bots and designers' tools play the game through it; see the README
// section "Headless scripts and the snapshot".
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/Snapshot.h"
#include "engine/Math.h"

namespace engine {
class Button;
}  // namespace engine

namespace app {

class Game;

// One parsed script command.
struct ScriptCommand {
  enum class Kind {
    wait,
    frames,
    call,
    tap,
    down,
    move,
    up,
    wheel,
    middleDown,  // the middle mouse button at a screen point (the editor's pan)
    middleUp,
    type,
    key,
    pad,
    appPause,
    appResume,
    appQuit,
    appClose,  // the window's close button: whatever asks first may keep it open
    setNetwork,
    setAds,
    state,
    screenshot,
  };
  Kind kind = Kind::state;
  double seconds = 0;      // wait
  long frameCnt = 0;       // frames
  std::string text;        // call: handler; key: key name; pad: button or connect|disconnect|stick;
                           // screenshot: file; set ads: mode
  std::optional<int> arg;  // call: the handler's integer
  int layer = 0, column = 0, row = 0;  // tap
  engine::Vec2 point;  // down, move, wheel: screen pixels, origin top-left; pad stick: -1..1
  double notches = 0;  // wheel: > 0 scrolls up
  bool isOn = false;   // set network
};

// The outcome of reading one line: a command, nothing (blank or comment), or
// an error message.
struct ScriptLine {
  std::optional<ScriptCommand> command;
  std::string error;
};

// Reads one script line. Everything from '#' on is a comment.
ScriptLine ParseScriptLine(std::string_view line);

// The longest script line, in bytes without its line end.
constexpr size_t kMaxScriptLineBytes = size_t{64} << 10;
enum class LineRead { line, end, tooLong };
// Reads the next line of a script (without its line end) as it arrives,
// never holding more than kMaxScriptLineBytes of it: a longer line is
// tooLong as soon as that much has come, however much more would follow.
LineRead ReadScriptLine(std::istream& in, std::string& line);

class ScriptRunner {
 public:
  // Longest `wait` and largest `frames` a command may ask for (a day of play).
  static constexpr double kMaxWaitSeconds = 86400;
  static constexpr long kMaxFrames = 86400L * 60;

  // Command output goes to out, error messages to err.
  ScriptRunner(Game& game, std::ostream& out, std::ostream& err);

  // Runs every command of `in` until its end or `app quit`. `source` names the
  // input in error messages; interactive input has its output flushed after
  // every command. Returns 0, or 2 after the first error.
  int Run(std::istream& in, const std::string& source, bool interactive);

  // Runs one command; on failure returns false with the reason in error.
  bool Execute(const ScriptCommand& command, std::string& error);

  // Set once `app quit` has run: the script ends there.
  bool quit() const { return quit_; }

 private:
  void StepFrames(long count);
  // Presses the button at its centre as a pointer does (down, a frame, up, a
  // frame); fails when something else would take the press or it clicks not.
  bool PressButton(engine::Button& button, const ScriptCommand& c, std::string& error);

  Game& game_;
  std::ostream& out_;
  std::ostream& err_;
  Snapshot snapshot_;
  bool quit_ = false;
};

}  // namespace app
