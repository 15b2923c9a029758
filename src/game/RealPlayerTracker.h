// Reports "real_player" once per device: the first time the ad revenue of
// this device reaches the reporting threshold. Remembered in the preference
// store under "HasExceeded".
#pragma once

#include "engine/Object.h"

namespace game {

class RealPlayerTracker : public engine::ComponentOf<RealPlayerTracker> {
 public:
  static constexpr const char* HAS_EXCEEDED_KEY = "HasExceeded";
  static inline bool hasExceeded = false;

  // Reads "HasExceeded".
  void Start() override;
  // Sends "real_player" (A, S, T) unless it was sent on this device before.
  static void TrackRealPlayer();
};

}  // namespace game
