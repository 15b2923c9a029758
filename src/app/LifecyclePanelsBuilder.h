// The controls of one attempt at a level, laid into the scene: the result,
// pause, booster and how-to-play panels' contents, the handlers of the
// booster, pause and help buttons, the booster gain effect and the review
// module. Runs after the play screen, the panel shells and the overlays.
#pragma once

#include "app/UiBuilders.h"

namespace app {

void BuildLifecyclePanels(engine::Scene& scene, UiLayers& ui);

}  // namespace app
