/*
 * Moves pixels between SDL surfaces and bitmaps, by copy in one direction and by sharing memory in
 * the other.
 */
#include "engine/render/sdl/SurfaceUtil.h"

#include <cstring>

namespace engine {

Bitmap ToBitmap(SDL_Surface* s) {
  if (!s) return {};
  // Owns the converted surface until return; `s` merely points into it. Null input or a failed
  // conversion gives an empty bitmap.
  SurfacePtr converted;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return {};
    s = converted.get();
  }
  Bitmap b(s->w, s->h);
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&b.pixels[static_cast<size_t>(y) * s->w],
                static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 4);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return b;
}

// The const is cast away for SDL's signature, so drawing onto this surface changes the bitmap.
SurfacePtr WrapBitmap(const Bitmap& b) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(b.pixels.data()),
                                                       b.width, b.height, 32, b.width * 4,
                                                       SDL_PIXELFORMAT_ARGB8888));
}

}  // namespace engine
