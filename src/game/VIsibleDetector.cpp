/*
 * Each frame the picture's rectangle is carried into world space and compared with the camera's
 * view, and bg is switched to match; disabling the component hides bg too, because no further
 * Update would.
 */
#include "game/VIsibleDetector.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace game {

bool VIsibleDetector::IsVisible() const {
  const engine::GameObject& o = gameObject();
  if (!o.activeInHierarchy()) return false;
  // The first kind found decides: a disabled or fully transparent image counts as not visible even
  // if a text sits beside it.
  const engine::Graphic* g = o.GetComponent<engine::Image>();
  if (!g) g = o.GetComponent<engine::RawImage>();
  if (!g) g = o.GetComponent<engine::Text>();
  if (!g || !g->enabled || g->color.a <= 0) return false;
  const engine::Rect r = engine::WidgetRect(o, g->size);
  // The rectangle's corners in world units, against the camera's view.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  // All four corners are needed because a turned or mirrored object can have any of them
  // outermost.
  for (engine::Vec2 corner :
       {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.width, r.y}, engine::Vec2{r.x, r.y + r.height},
        engine::Vec2{r.x + r.width, r.y + r.height}}) {
    const engine::Vec2 w = o.TransformPoint(corner);
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minY = std::min(minY, w.y);
    maxY = std::max(maxY, w.y);
  }
  // Screen y runs downwards here, so the bottom left corner is (0, height).
  engine::Application& app = engine::App();
  const engine::Vec2 low =
      app.camera().ScreenToWorld({0, static_cast<float>(app.screen().height)}, app.screen());
  const engine::Vec2 high =
      app.camera().ScreenToWorld({static_cast<float>(app.screen().width), 0}, app.screen());
  // The comparisons are strict, so a picture that only touches the edge counts as out of view.
  return maxX > low.x && minX < high.x && maxY > low.y && minY < high.y;
}

void VIsibleDetector::Update() {
  if (!bg) return;
  const bool visible = IsVisible();
  if (bg->activeSelf() != visible) bg->SetActive(visible);
}

void VIsibleDetector::OnDisable() {
  // Its object left the screen with it.
  if (bg) bg->SetActive(false);
}

}  // namespace game
