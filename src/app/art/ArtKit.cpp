/*
 * Drawing helpers: colours from packed 0xRRGGBB numbers, a button painted back to front in layers,
 * and pictograms added as a callback that fetches the glyph when run.
 */
#include "app/art/ArtKit.h"

#include <algorithm>

#include "engine/render/Emoji.h"

namespace app::art {

Color Hex(uint32_t rgb, float a) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.f, static_cast<float>(rgb & 0xff) / 255.f, a};
}
Color White(float a) {
  return {1, 1, 1, a};
}

Bitmap DrawButton(const Palette& c, float w, float h, float radius, Insets pad) {
  Painter p(w + pad.left + pad.right, h + pad.top + pad.bottom);
  const Rect full{pad.left, pad.top, w, h};
  const auto fullSdf = Painter::RoundRectSdf(full, radius);
  p.Shadow(fullSdf, full, {0, 6}, 10, Hex(0x000000, 0.32f));
  p.Shape(fullSdf, full, Painter::Solid(Hex(c.lip)));
  // Twelve units shorter than the body, so the lip colour shows below it: h = 130 gives a face 118
  // high.
  const Rect face{full.x, full.y, w, h - 12};
  p.RoundRect(face, radius,
              Painter::Vertical(Hex(c.top), Hex(c.bottom), face.y, face.y + face.height));
  // The gloss's radius never exceeds half its height: a face 100 high gives 21 of 42, one 118 high
  // is capped at 24.
  p.RoundRect(
      {face.x + 16, face.y + 7, face.width - 32, face.height * 0.42f},
      std::min(24.f, face.height * 0.21f),
      Painter::Vertical(White(0.5f), White(0.06f), face.y + 7, face.y + 7 + face.height * 0.42f));
  p.Stroke(Painter::RoundRectSdf(face, radius), face, 3, Painter::Solid(White(0.22f)));
  return p.Take();
}

void AddPictogram(const std::string& name, char32_t cp) {
  Add(name, 128, 128, {}, {}, [cp] { return engine::EmojiPicture(cp, 128); });
}

}  // namespace app::art
