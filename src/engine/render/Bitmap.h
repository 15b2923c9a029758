// CPU-side pictures: 32-bit straight-alpha pixels laid out as 0xAARRGGBB (the
// layout of SDL's ARGB8888), and the few pixel operations that the picture
// factory and the drawing backends share (resampling, tinting, compositing).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // row-major, top row first

  Bitmap() = default;
  Bitmap(int w, int h, uint32_t fill = 0);
  bool empty() const { return width <= 0 || height <= 0; }
  uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // True when no pixel is translucent (drawn without blending).
  bool IsOpaque() const;
};

// Packs a colour (components 0..1, clamped) into 0xAARRGGBB.
uint32_t PackColor(Color c);
Color UnpackColor(uint32_t argb);

// Nine-slice borders or padding in some unit, one value per edge.
struct Insets {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool operator==(const Insets&) const = default;
  bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// Resamples the region `src` (pixels of `from`) to w x h pixels: an area
// average when shrinking, bilinear when growing; filtering happens on
// premultiplied colour so transparent edges do not darken.
Bitmap Resample(const Bitmap& from, int w, int h);
Bitmap Resample(const Bitmap& from, Rect src, int w, int h);
// Stretches a nine-slice picture to w x h pixels. `borderPx` are the borders
// in the source's pixels, `scale` the size of one source pixel in the output.
Bitmap ResampleSliced(const Bitmap& from, Insets borderPx, float scale, int w, int h);
// Multiplies every pixel by the colour (tint and alpha).
void Tint(Bitmap& bmp, Color c);
// Draws src over dst with its top-left corner at (x, y), source-over blending.
void BlendOver(Bitmap& dst, const Bitmap& src, int x, int y, float opacity = 1.f);
// Blurs the picture with three box passes (close to a Gaussian of the radius).
void Blur(Bitmap& bmp, int radius);

}  // namespace engine
