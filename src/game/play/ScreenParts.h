// The three screens of the play controller and the parts that slide: the
// start screen, the level select screen and the play screen, the top and
// bottom parts of the start and play screens with the places they rest at
// (recorded once the layout is fitted), and whether a switch is running.
// The switches that move them are GamePlay's (GamePlayScreens.cpp); GamePlay
// is built on these, so their names are GamePlay's.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class ScreenParts {
 public:
  engine::GameObject* startScene = nullptr;
  engine::GameObject* levelScene = nullptr;  // the level select screen
  engine::GameObject* gamePlayScene = nullptr;
  engine::GameObject* playSceneBottomPart = nullptr;
  engine::Vec2 playScenebottomPartOriginPos;  // recorded each time the play screen is laid out
  bool isSceneTransition = false;             // a screen switch is running: Play and Home wait

  engine::GameObject* playSceneTopPart = nullptr;
  engine::GameObject* startSceneTopPart = nullptr;
  engine::GameObject* startSceneBottomPart = nullptr;
  engine::Vec2 playScenetopPartOriginPos;
  engine::Vec2 startScenetopPartOriginPos;
  engine::Vec2 startScenebottomPartOriginPos;
  bool isGetEdgePos = false;  // rest positions recorded; Play works from then on

  // "start", "levelSelect" or "play": the screen that is shown.
  const char* CurrentScreenName() const;

 protected:
  // Records where the start screen's parts and the play screen's top part rest.
  void RecordRestPositions();
};

}  // namespace game
