// The engine's diagnostic log. Debug lines are on until the game switches
// them off at start-up (GameData::Awake), so a release run stays quiet on
// standard error; errors are always written.
#pragma once

#include <string>

namespace engine {

class Log {
 public:
  static void SetEnabled(bool on);
  static bool enabled();
  // Writes one line to standard error when the log is on.
  static void Debug(const std::string& message);
  // What a player or tester needs from any run (such as the code of every
  // deal) always reaches standard error.
  static void Info(const std::string& message);
  // Errors of the engine itself always reach standard error.
  static void Error(const std::string& message);
};

}  // namespace engine
