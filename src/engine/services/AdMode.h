// How the rewarded-video service behaves in this run (--ads, the scripts'
// `set ads`). The host holds the mode; the ad manager reads it whenever it
// loads or shows a video.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class AdMode {
  ready,     // a video loads and plays to its reward
  none,      // no video is ever available
  failLoad,  // every load fails
  failShow,  // videos load but fail when shown
};

// The command-line name of a mode ("ready", "none", "fail-load", "fail-show").
inline const char* AdModeName(AdMode m) {
  switch (m) {
    case AdMode::ready: return "ready";
    case AdMode::none: return "none";
    case AdMode::failLoad: return "fail-load";
    case AdMode::failShow: return "fail-show";
  }
  return "ready";
}

// The mode named by a command-line word, or nullopt for any other word.
inline std::optional<AdMode> ParseAdMode(std::string_view name) {
  for (AdMode m : {AdMode::ready, AdMode::none, AdMode::failLoad, AdMode::failShow})
    if (name == AdModeName(m)) return m;
  return std::nullopt;
}

}  // namespace engine
