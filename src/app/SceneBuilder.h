// Builds the game's one scene the way a level designer lays it out: the root,
// the resource registry with its templates, the play controller and its
// containers. Windowed and headless runs build the same scene.
#pragma once

#include "app/Options.h"

namespace engine {
class Application;
class GameObject;
}  // namespace engine

namespace app {

struct SceneRefs {
  engine::GameObject* root = nullptr;       // carries GameData
  engine::GameObject* res = nullptr;        // carries Res
  engine::GameObject* gamePlay = nullptr;   // carries GamePlay
  engine::GameObject* uiCanvas = nullptr;   // carries GameUI; the screens, panels and tutorial
  engine::GameObject* adManager = nullptr;  // carries ApplovinManager
};

SceneRefs BuildScene(engine::Application& app, const Options& options);
// The panels' clips are opened at once when a panel asks (the same frames in
// every run); in a window they are opened off the main thread instead, so a
// slow file never stalls a frame.
void OpenClipsOffTheMainThread();

}  // namespace app
