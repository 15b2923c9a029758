// The command line of the game binaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/DealCode.h"

namespace app {

struct Options {
  // The screen sizes --size accepts, per side in pixels, and the longest --lang code.
  static constexpr int kMinSide = 64, kMaxSide = 16384;
  static constexpr size_t kMaxLangLength = 16;

  std::string dataDir;  // empty: the per-user folder
  std::optional<uint64_t> seed;
  int width = 1080, height = 1920;
  bool sizeGiven = false;
  std::optional<std::string> safeArea;  // "X,Y,W,H" as given
  float safeX = 0, safeY = 0, safeW = 0, safeH = 0;
  bool offline = false;
  bool noAnalytics = false;    // keep no analytics event store
  bool reducedMotion = false;  // cuts instead of slides, shakes and bobbing, for this run
  std::string ads = "ready";   // ready | none | fail-load | fail-show
  std::string lang;            // empty: system locale
  std::optional<int> level;
  std::optional<game::DealCode> deal;  // --deal: its level, dealt exactly so
  bool headless = false;
  std::optional<std::string> script;  // file, or "-" for standard input
  std::optional<std::string> screenshot;
  std::optional<std::string> record;  // --record: write the run's inputs into this file
  std::optional<std::string> replay;  // --replay: play this recording back
  // Sound output: "device" (the system's), "none", or "disk" (SDL's disk
  // driver mixing into audioFile). Unset: a device in a window, none headless.
  std::optional<std::string> audio;
  std::string audioFile;
  std::optional<int> fps;  // --fps: a window draws at most this many frames a second
  bool help = false;
  bool version = false;
};

// Parses argv. On a wrong value returns nullopt and puts the message in error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
// The --help text.
std::string UsageText(const std::string& program);
// A text from outside (an argument, a script word) in double quotes for a
// message: a long one is cut to its first kQuotedChars characters and "...".
std::string QuotedForMessage(std::string_view text);
constexpr size_t kQuotedChars = 40;

}  // namespace app
