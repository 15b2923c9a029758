/*
 * Appends each list's items, without the hit areas, to a record that Begin empties, so several
 * draws in one frame add up in order.
 */
#include "engine/render/null/NullRenderer.h"

namespace engine {

void NullRenderer::Draw(const DrawList& list) {
  for (const DrawItem& it : list.items)
    if (it.kind != DrawItem::Kind::HitArea) drawn.push_back(it);
}

std::unique_ptr<Renderer> CreateNullRenderer(int width, int height) {
  return std::make_unique<NullRenderer>(width, height);
}

}  // namespace engine
