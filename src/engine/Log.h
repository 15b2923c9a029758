// The engine's diagnostic log. The game switches it off at start-up, so its
// own log lines are silent unless --verbose turns it back on.
#pragma once

#include <string>

namespace engine {

class Log {
 public:
  static void SetEnabled(bool on);
  static bool enabled();
  // Writes one line to standard error when the log is on.
  static void Debug(const std::string& message);
  // Errors of the engine itself always reach standard error.
  static void Error(const std::string& message);
};

}  // namespace engine
