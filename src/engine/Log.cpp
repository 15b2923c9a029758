/*
 * Writes lines to standard error; one process-wide flag, on by default, silences Debug, while Info
 * and Error ignore it.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {

namespace {
bool g_enabled = true;
}

void Log::SetEnabled(bool on) {
  g_enabled = on;
}
bool Log::enabled() {
  return g_enabled;
}
void Log::Debug(const std::string& m) {
  if (g_enabled) std::fprintf(stderr, "%s\n", m.c_str());
}
void Log::Info(const std::string& m) {
  std::fprintf(stderr, "%s\n", m.c_str());
}
void Log::Error(const std::string& m) {
  std::fprintf(stderr, "error: %s\n", m.c_str());
}

}  // namespace engine
