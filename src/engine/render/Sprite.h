// A picture the game can show: a named image with a size in design units.
// Its pixels are made on first use (by its generator), so
// headless runs that never draw never pay for them. They may be made ahead
// on another thread (Pictures::MakeAhead): the first use waits for them.
// A released sprite makes them again when next used.
#pragma once

#include <atomic>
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
  // Lets go of the pixels: the next pixels() makes them again (the same
  // ones), and what a drawing backend made of them goes too. For large
  // pictures that show rarely. Not while another thread draws the sprite.
  void Release() const;
  // Whether the pixels are made now (asking makes nothing).
  bool made() const;
  // Counts the releases: what a backend made of the pixels is stale once
  // this differs from what it was then.
  unsigned generation() const { return generation_; }
  // Design units across the whole bitmap, padding included.
  float fullWidth() const { return width + pad.left + pad.right; }
  float fullHeight() const { return height + pad.bottom + pad.top; }

  // Free for a drawing backend.
  mutable std::shared_ptr<void> backendData;

 private:
  mutable std::mutex mutex_;
  mutable std::shared_ptr<const Bitmap> bitmap_;
  mutable bool made_ = false;
  mutable std::atomic<unsigned> generation_{0};
};
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
