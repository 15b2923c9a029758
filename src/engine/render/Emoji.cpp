/*
 * Draws an emoji into a box of a Painter, or alone into a square picture of its own. The font's
 * glyph is used when there is one; otherwise a mark computed from the code point takes its place,
 * so the same emoji looks the same each time.
 */
#include "engine/render/Emoji.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A drawn stand-in for a pictogram when the emoji font is missing: a
// coloured disc whose hue and mark follow the code point.
void FallbackMark(Painter& p, char32_t cp, Rect box) {
  // The unsigned product wraps around, which scatters neighbouring code points over the hues
  // 0..359.
  const float h = static_cast<float>((cp * 2654435761u) % 360u);
  auto hsv = [](float hue, float s, float v) {
    // c is the strongest channel above the base m, and x the second one. For hue 90, s = 0.55 and
    // v = 1 they are 0.55 and 0.275 with m = 0.45, giving (0.725, 1, 0.45).
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60.f, 2.f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    if (hue < 60)
      r = c, g = x;
    else if (hue < 120)
      r = x, g = c;
    else if (hue < 180)
      g = c, b = x;
    else if (hue < 240)
      g = x, b = c;
    else if (hue < 300)
      r = x, b = c;
    else
      r = c, b = x;
    return Color{r + m, g + m, b + m, 1};
  };
  const float cx = box.x + box.width / 2, cy = box.y + box.height / 2,
              r = std::min(box.width, box.height) * 0.45f;
  p.Circle(cx, cy, r, Painter::Vertical(hsv(h, 0.55f, 1), hsv(h, 0.8f, 0.8f), cy - r, cy + r));
  // The remainder picks one of four marks: dot, rounded square, star or diamond.
  const int shape = static_cast<int>(cp % 4);
  const Painter::Fill w = Painter::Solid(Color{1, 1, 1, 0.9f});
  if (shape == 0) p.Circle(cx, cy, r * 0.35f, w);
  if (shape == 1) p.RoundRect({cx - r * 0.35f, cy - r * 0.35f, r * 0.7f, r * 0.7f}, r * 0.1f, w);
  if (shape == 2)
    p.Shape(Painter::PolygonSdf(Painter::StarPoints(cx, cy, r * 0.5f, r * 0.22f, 5)), box, w);
  if (shape == 3)
    p.Shape(
        Painter::PolygonSdf(
            {{cx, cy - r * 0.45f}, {cx + r * 0.4f, cy}, {cx, cy + r * 0.45f}, {cx - r * 0.4f, cy}}),
        box, w);
}

}  // namespace

void DrawEmoji(Painter& p, char32_t cp, Rect box, float opacity) {
  if (const Bitmap* g = EmojiGlyph(cp))
    p.Picture(*g, box, true, opacity);
  else
    FallbackMark(p, cp, box);
}

Bitmap EmojiPicture(char32_t cp, int size) {
  Painter p(static_cast<float>(size), static_cast<float>(size));
  DrawEmoji(p, cp, {0, 0, static_cast<float>(size), static_cast<float>(size)});
  return p.Take();
}

}  // namespace engine
