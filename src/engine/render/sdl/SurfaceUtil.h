// Conversions between SDL surfaces and the engine's bitmaps.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/render/Bitmap.h"

namespace engine {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A copy of the surface's pixels as 0xAARRGGBB (any surface format).
Bitmap ToBitmap(SDL_Surface* s);
// A surface sharing the bitmap's pixels (valid while the bitmap lives).
SurfacePtr WrapBitmap(const Bitmap& b);

}  // namespace engine
