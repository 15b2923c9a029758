/*
 * Makes a sprite's pixels on demand and drops them again, with one mutex guarding the bitmap and
 * its flag.
 */
#include "engine/render/Sprite.h"

#include <exception>

#include "engine/Log.h"

namespace engine {

const Bitmap* Sprite::pixels() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!made_) {
    // Set before the generator runs, so one that throws is not tried again until Release.
    made_ = true;
    if (generator) {
      try {
        bitmap_ = std::make_shared<const Bitmap>(generator());
      } catch (const std::exception& e) {
        Log::Error("picture \"" + name + "\" could not be made: " + e.what());
      }
    }
  }
  return bitmap_ && !bitmap_->empty() ? bitmap_.get() : nullptr;
}

bool Sprite::made() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return made_;
}

void Sprite::Release() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!made_) return;
  bitmap_.reset();
  made_ = false;
  ++generation_;
}

}  // namespace engine
