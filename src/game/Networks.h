// The service starter: when its scene starts it starts the attribution
// service, the analytics service's dependency check (collection is enabled
// once it reports everything available) and the social analytics service.
// Also holds the attribution tokens from the build's settings.
#pragma once

#include <string>

#include "engine/Object.h"

namespace game {

class Networks : public engine::ComponentOf<Networks> {
 public:
  // The attribution service's app token and event tokens (settings
  // "attributionAppToken", "attributionValueGoldToken", "attributionRealPlayerToken").
  static inline std::string appToken;
  static inline std::string valueGoldToken;
  static inline std::string realPlayerToken;

  void Start() override;

  // The game shows no tracking-permission dialog.
  static bool RequestTrackingAuthorization() { return true; }
  // Takes the tokens from the settings text; a missing or malformed token
  // leaves its field as it was and says so on the error log.
  static void ApplySettings(const std::string& settingsJson);
};

}  // namespace game
