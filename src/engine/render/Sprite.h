// A picture the game can show: a named image with a pixel size. The drawing
// backend attaches its texture lazily; headless runs never need one.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct Sprite {
  std::string name;
  int width = 0, height = 0;
  // Backend-owned texture or pixel data, created on first draw.
  mutable std::shared_ptr<void> backendData;
};
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
