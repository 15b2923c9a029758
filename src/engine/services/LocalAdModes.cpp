// The names of the local ad service's modes, as the command line and the
// scripts spell them. Apart from the service itself, which needs the UI, so
// the option reader builds without it.
#include "engine/services/LocalAdService.h"

namespace engine {

std::optional<LocalAdService::Mode> LocalAdService::ParseMode(const std::string& mode) {
  for (const Mode m : kModes)
    if (mode == ModeName(m)) return m;
  return std::nullopt;
}

std::string LocalAdService::ModeList(std::string_view separator, std::string_view lastSeparator) {
  std::string list;
  for (size_t i = 0; i < kModes.size(); ++i) {
    if (i > 0) list += i + 1 == kModes.size() ? lastSeparator : separator;
    list += ModeName(kModes[i]);
  }
  return list;
}

const char* LocalAdService::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Ready:
      return "ready";
    case Mode::None:
      return "none";
    case Mode::FailLoad:
      return "fail-load";
    case Mode::FailShow:
      return "fail-show";
  }
  return "ready";
}

}  // namespace engine
