#include "game/SafeArea.h"

#include "engine/Application.h"
#include "game/GameData.h"

namespace game {

void SafeArea::Start() {
  Refresh();
}

void SafeArea::Update() {
  if (!isReported) Refresh();
}

void SafeArea::Refresh() {
  LastSafeArea = engine::App().screen().safeArea;
  if (!isReported && GameData::instance) {
    GameData::instance->isApplySafeArea = true;
    isReported = true;
  }
}

}  // namespace game
