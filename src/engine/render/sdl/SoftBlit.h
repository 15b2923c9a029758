// Fast unscaled drawing into a 32-bit surface for the offscreen backend.
// A picture is kept premultiplied with, per row, its runs of opaque and of
// translucent pixels: opaque runs are copied, translucent ones blended,
// transparent ones skipped. SDL's own per-pixel blitter is several times
// slower for the pictures a board is made of.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

struct SoftPicture {
  struct Run {
    uint16_t x, len;
    bool opaque;
  };
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // premultiplied 0xAARRGGBB
  std::vector<Run> runs;
  std::vector<uint32_t> rowStart;  // runs of row y: [rowStart[y], rowStart[y + 1])
  size_t bytes() const { return pixels.size() * 4 + runs.size() * sizeof(Run); }
};

// A target: rows of 0xAARRGGBB pixels, and the clip rectangle drawing stays in.
struct SoftTarget {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;  // pitch in pixels
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

SoftPicture MakeSoftPicture(const Bitmap& straight);
// A picture from rows of premultiplied pixels (what drawing onto a
// transparent surface leaves); pitch in pixels.
SoftPicture MakeSoftPicturePremultiplied(const uint32_t* pixels, int width, int height, int pitch);
// The straight-alpha pixels back (for the rare draws that need SDL).
Bitmap StraightPixels(const SoftPicture& p);
// Draws the picture with its top-left corner at (x, y); opacity 0..255.
void SoftBlit(const SoftTarget& t, const SoftPicture& p, int x, int y, uint32_t opacity = 255);
// Writes the columns [from, to) of a row as one row of the picture over
// `under`: `dst`, `under` and `moved` point at the pixel under the
// picture's first column. `moved`, when not null, already holds the
// picture's row where it is opaque (the same row drawn elsewhere), and is
// copied there instead. A row outside the picture copies `under`.
void SoftComposeRow(uint32_t* dst, const uint32_t* under, const uint32_t* moved,
                    const SoftPicture& p, int row, int from, int to);
// The ways of blending a run of premultiplied pixels over others
// (dst = src * k / 255 + dst * (1 - its alpha)) that this machine can run,
// plain C++ first; the drawing uses the widest vector unit among them,
// chosen at run time. For tests: every way gives the same pixels.
struct SoftBlendWay {
  const char* name;
  void (*run)(uint32_t* dst, const uint32_t* src, int n, uint32_t k);
};
std::vector<SoftBlendWay> SoftBlendWays();
const char* SoftBlendInUse();
// Fills a rectangle with a colour (straight alpha 0xAARRGGBB), blending.
void SoftFill(const SoftTarget& t, int x, int y, int w, int h, uint32_t argb);

}  // namespace engine
