// The emoji glyphs from the Noto Color Emoji font through SDL_ttf.
#include <algorithm>
#include <map>
#include <mutex>

#include "engine/render/sdl/Fonts.h"
#include "engine/render/sdl/SdlBackends.h"
#include "engine/render/sdl/SurfaceUtil.h"

namespace engine {

// The glyph as the font draws it, cropped to its visible pixels; nullptr without the font.
// Pictures are also made on a thread of their own: one glyph at a time.
const Bitmap* SdlEmojiGlyph(char32_t cp) {
  static std::mutex mutex;
  const std::lock_guard<std::mutex> lock(mutex);
  static std::map<char32_t, Bitmap> cache;
  if (auto it = cache.find(cp); it != cache.end())
    return it->second.empty() ? nullptr : &it->second;
  Bitmap& out = cache[cp];
  TTF_Font* font = Fonts::Get().Emoji();
  if (!font || !TTF_GlyphIsProvided32(font, cp)) return nullptr;
  SurfacePtr s(TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255}));
  if (!s) return nullptr;
  Bitmap b = ToBitmap(s.get());
  int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if ((b.at(x, y) >> 24) > 6) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < x0) return nullptr;
  out = Resample(b,
                 Rect{static_cast<float>(x0), static_cast<float>(y0),
                      static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)},
                 x1 - x0 + 1, y1 - y0 + 1);
  return &out;
}

}  // namespace engine
