// A picture the game can show: a named image with a size in design units.
// Its pixels are made on first use (by its generator), so
// headless runs that never draw never pay for them. They may be made ahead
// on another thread (Pictures::MakeAhead): the first use waits for them.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/render/Bitmap.h"

namespace engine {

struct Sprite {
  std::string name;
  // The footprint in design units: what a renderer of this size covers.
  int width = 0, height = 0;
  // Extra picture around the footprint (soft shadows, glows), design units.
  Insets pad;
  // Nine-slice borders in design units; all zero stretches the whole picture.
  Insets border;
  // Makes the pixels. The bitmap may have any resolution; it covers the
  // footprint plus the padding.
  std::function<Bitmap()> generator;

  // The pixels, made on the first call; nullptr when the sprite has none.
  const Bitmap* pixels() const;
  // Design units across the whole bitmap, padding included.
  float fullWidth() const { return width + pad.left + pad.right; }
  float fullHeight() const { return height + pad.bottom + pad.top; }

  // Free for a drawing backend.
  mutable std::shared_ptr<void> backendData;

 private:
  mutable std::shared_ptr<const Bitmap> bitmap_;
  mutable std::once_flag made_;
};
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
