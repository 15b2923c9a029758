#include "engine/render/Renderer.h"

#include "engine/Application.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void DrawScene(Application& app, Renderer& renderer, DrawList& list) {
  Screen screen = app.screen();
  // Draw at the backend's size (a screenshot may be taken at another size).
  screen.width = renderer.width();
  screen.height = renderer.height();
  UpdateLayout(app.scene(), app.screen(), app.camera());
  list.Build(app.scene(), screen, app.camera());
  renderer.GetReadyFor(app.scene(), screen, app.camera());
  renderer.Begin(app.camera().backgroundColor);
  renderer.Draw(list);
  renderer.End();
}

}  // namespace engine
