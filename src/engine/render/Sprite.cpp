/*
 * Runs a sprite's generator at most once, even when several threads ask together.
 */
#include "engine/render/Sprite.h"

#include <exception>

#include "engine/Log.h"

namespace engine {

const Bitmap* Sprite::pixels() const {
  std::call_once(made_, [this] {
    if (!generator) return;
    try {
      bitmap_ = std::make_shared<const Bitmap>(generator());
    } catch (const std::exception& e) {
      // Caught inside call_once, so a failed generator is not run again.
      Log::Error("picture \"" + name + "\" could not be made: " + e.what());
    }
  });
  return bitmap_ && !bitmap_->empty() ? bitmap_.get() : nullptr;
}

}  // namespace engine
