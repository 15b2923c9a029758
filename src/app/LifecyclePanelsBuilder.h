// The controls of one attempt at a level, laid into the scene: the result,
// pause, booster and how-to-play panels' contents, the booster buttons' icons,
// badges and handlers, the pause and help buttons, the loading indicator, the
// booster gain effect and the review module. Runs after the play screen and
// the panel shells are built.
#pragma once

#include "app/SceneBuilder.h"

namespace engine {
class Scene;
}  // namespace engine

namespace app {

void BuildLifecyclePanels(engine::Scene& scene, SceneRefs& refs);

}  // namespace app
