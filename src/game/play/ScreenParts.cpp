// Which screen is shown, and the parts' rest positions.
#include "game/play/ScreenParts.h"

namespace game {

// Play is asked first, so it wins if both screens are active; "start" is the fallback, also while
// the pointers are null.
const char* ScreenParts::CurrentScreenName() const {
  if (gamePlayScene && gamePlayScene->activeSelf()) return "play";
  if (levelScene && levelScene->activeSelf()) return "levelSelect";
  return "start";
}

// Reads the positions as they are at this moment, so call it before any slide moves the parts.
void ScreenParts::RecordRestPositions() {
  if (playSceneTopPart) playScenetopPartOriginPos = playSceneTopPart->localPosition.xy();
  if (startSceneTopPart) startScenetopPartOriginPos = startSceneTopPart->localPosition.xy();
  if (startSceneBottomPart)
    startScenebottomPartOriginPos = startSceneBottomPart->localPosition.xy();
  isGetEdgePos = true;
}

}  // namespace game
