// Recording a run and playing it back. A recording (--record FILE) is a text
// file of JSON lines: a header with what the run needs to start the same way
// (the options that shape it, the seed, the screen size and the player's
// record), then, each with the frame it happened in, every input the game
// applied (pointer, wheel, keys, typed text), every outside change (screen
// size, background, network, ads, quit), every button press with its
// handler, the length of the frames, and at the end the state the run ended
// in. A replay (--replay FILE) feeds the same inputs into the same frames,
// headless or in a window, and says whether it ended in the same state.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/Input.h"

namespace engine {
class Button;
}

namespace app {

// Writes a recording line by line, each flushed at once, so that a run that
// stops early still leaves everything up to its last frame.
class RunRecorder {
 public:
  // nullptr, with the reason, when the file cannot be written.
  static std::unique_ptr<RunRecorder> Open(const std::string& path, std::string& error);

  void Header(const Options& options, uint64_t seed, int screenWidth, int screenHeight,
              const std::string& saveJson);
  // The length of frame `frame` (written only when it changes).
  void Frame(int64_t frame, float dt);
  void Input(int64_t frame, const engine::Input::Event& e);
  // An outside change before frame `frame`: {"out": "size"|"pause"|..., ...}.
  void Outside(int64_t frame, nlohmann::json change);
  void Press(int64_t frame, const engine::Button& button);
  void End(int64_t frame, const nlohmann::json& state);
  // Why a line could not be written (a full disk), or "": from then on
  // nothing more is written.
  const std::string& error() const { return error_; }

 private:
  void Line(const nlohmann::json& j);
  std::string path_, error_;
  std::ofstream out_;
  float lastDt_ = -1;
};

// A recording as read back.
// (The json members' teardown may allocate inside nlohmann's own noexcept
// destructor, as for every json value; clang-tidy lays that at this struct.)
// NOLINTNEXTLINE(bugprone-exception-escape)
struct Recording {
  struct Entry {
    int64_t frame = 0;
    nlohmann::json data;  // an "in" or "out" line
  };
  uint64_t seed = 0;
  nlohmann::json options;  // the recorded options (see RunRecorder::Header)
  int screenWidth = 0, screenHeight = 0;
  std::string saveJson;                                 // the player's record when the run started
  std::vector<std::pair<int64_t, float>> frameLengths;  // from that frame on, in order
  std::vector<Entry> entries;                           // inputs and outside changes, in order
  std::vector<std::pair<int64_t, std::string>> presses;
  int64_t endFrame = 0;  // the last frame
  std::optional<nlohmann::json> endState;

  // The length of a frame.
  float FrameLength(int64_t frame) const;
};

// Reads a recording; nullopt with "line N: reason" (or why the file cannot be read).
std::optional<Recording> ReadRecording(const std::string& path, std::string& error);
// The same for the text of a recording.
std::optional<Recording> ParseRecording(const std::string& text, std::string& error);

// Puts the recorded options into the run's options (the ones a replay keeps
// from its own command line: the data folder, headless, script, screenshot, audio).
void ApplyRecordedOptions(const Recording& rec, Options& options);

// An input event of a recording line ({"in": ...}).
engine::Input::Event InputEventOf(const nlohmann::json& line);

// An outside change of a recording line ({"out": ...}).
struct OutsideChange {
  std::string what;  // size, pause, resume, network, ads, quit
  int width = 0, height = 0;
  bool isOn = false;
  std::string mode;
};
OutsideChange OutsideChangeOf(const nlohmann::json& line);

// The state a recording compares at its end: the snapshot without what
// depends on the machine (the sound device's clock).
nlohmann::json EndStateOf(nlohmann::ordered_json snapshot);

// The top-level fields in which two end states differ, joined by ", ".
std::string EndStateDifferences(const nlohmann::json& recorded, const nlohmann::json& replayed);

}  // namespace app
