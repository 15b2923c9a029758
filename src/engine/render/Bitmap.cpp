/*
 * Resizes, slices, tints, composites and blurs 32-bit pictures on the CPU. Resizing is separable:
 * weights are worked out once per output column and row, a horizontal pass fills a float buffer,
 * and a vertical pass folds that buffer into the result. Nine-slice stretching sends its regions
 * through the same path one by one. Resampling and blurring stay in premultiplied floats until
 * their last step, so rounding to 8 bits happens once; tinting and blending work on the
 * straight-alpha pixels directly. No state is kept between calls.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Parallel.h"

namespace engine {

namespace {

// Below this many pixels a part of a resampling is not worth a thread.
constexpr int kPixelsPerPart = 32 * 1024;

// Colour runs 0..255 already multiplied by alpha, while alpha itself runs 0..1. The SSE code loads
// and stores all four floats starting at r, so their order and tight packing must stay.
struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
};

// 0x80FF0000 gives a = 128/255 = 0.502 and r = 255 * 0.502 = 128.
inline Premul ToPremul(uint32_t p) {
  const float a = static_cast<float>(p >> 24) * (1.f / 255.f);
  return {static_cast<float>((p >> 16) & 0xff) * a, static_cast<float>((p >> 8) & 0xff) * a,
          static_cast<float>(p & 0xff) * a, a};
}

// Divides the alpha back out and rounds to nearest by adding 0.5 and truncating. Alpha too faint
// to reach one 8-bit step becomes fully clear, which also keeps the division away from zero. With
// r = 128 and a = 0.502 the result is red 255, alpha 128.
inline uint32_t FromPremul(const Premul& c) {
  if (c.a <= 1.f / 512.f) return 0;
  const float inv = 1.f / c.a;
#if defined(__SSE2__)
  // The same steps on the four channels at once (no fused multiply-add, so
  // every result is the plain code's to the bit).
  const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&c.r), _mm_setr_ps(inv, inv, inv, 255.f)),
                              _mm_set1_ps(0.5f));
  const __m128i q =
      _mm_cvttps_epi32(_mm_max_ps(_mm_min_ps(v, _mm_set1_ps(255.f)), _mm_setzero_ps()));
  alignas(16) uint32_t ch[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(ch), q);
  // The lanes come out in the struct's order r, g, b, a, so alpha is ch[3] and red ch[0].
  return (ch[3] << 24) | (ch[0] << 16) | (ch[1] << 8) | ch[2];
#else
  auto ch = [&](float v) { return static_cast<uint32_t>(std::clamp(v * inv + 0.5f, 0.f, 255.f)); };
  const uint32_t a = static_cast<uint32_t>(std::clamp(c.a * 255.f + 0.5f, 0.f, 255.f));
  return (a << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
#endif
}

// acc + p * w on each channel.
inline void AddWeighted(Premul& acc, const Premul& p, float w) {
#if defined(__SSE2__)
  _mm_storeu_ps(&acc.r,
                _mm_add_ps(_mm_loadu_ps(&acc.r), _mm_mul_ps(_mm_loadu_ps(&p.r), _mm_set1_ps(w))));
#else
  acc.r += p.r * w;
  acc.g += p.g * w;
  acc.b += p.b * w;
  acc.a += p.a * w;
#endif
}

// Filter weights from output pixels to the source pixels they read.
struct Weights {
  // start holds absolute source indices, and offset[i] is where output i's weights begin in w.
  std::vector<int> start, count;
  std::vector<float> w;  // count[i] entries per output i, back to back
  std::vector<int> offset;
};

// Handles one axis, and is called once for columns and once for rows. lo and hi bound the source
// pixels that may be read to those the region touches, so a region starting at 10 with length 4
// reads only 10..13 and its neighbours never bleed in. A scale of exactly 1 takes the bilinear
// branch, where a whole-number offset gives f = 0 and a plain copy.
Weights MakeWeights(float srcStart, float srcLen, int srcSize, int outSize) {
  Weights out;
  out.start.resize(outSize);
  out.count.resize(outSize);
  out.offset.resize(outSize);
  const int lo = std::clamp(static_cast<int>(std::floor(srcStart)), 0, srcSize - 1);
  const int hi = std::clamp(static_cast<int>(std::ceil(srcStart + srcLen)) - 1, lo, srcSize - 1);
  const float scale = srcLen / static_cast<float>(outSize);
  for (int i = 0; i < outSize; ++i) {
    out.offset[i] = static_cast<int>(out.w.size());
    const float centre = srcStart + (static_cast<float>(i) + 0.5f) * scale;
    if (scale > 1.f) {
      // Shrinking: average the source pixels under the output pixel.
      const float a = centre - scale * 0.5f, b = centre + scale * 0.5f;
      const int j0 = std::max(lo, static_cast<int>(std::floor(a)));
      const int j1 = std::min(hi, static_cast<int>(std::ceil(b)) - 1);
      float sum = 0;
      out.start[i] = j0;
      // Each weight is the length of source pixel j that lies under the output pixel. For 3 pixels
      // shrunk to 2, output 0 spans 0..1.5 and covers pixels 0 and 1 by 1 and 0.5, which become
      // 2/3 and 1/3.
      for (int j = j0; j <= j1; ++j) {
        const float cover =
            std::min(b, static_cast<float>(j + 1)) - std::max(a, static_cast<float>(j));
        const float wv = std::max(cover, 0.f);
        out.w.push_back(wv);
        sum += wv;
      }
      out.count[i] = std::max(0, j1 - j0 + 1);
      // Dividing by the actual sum rather than by scale keeps the weights adding up to 1 where the
      // span was cut off at lo or hi.
      if (sum > 0)
        for (int k = 0; k < out.count[i]; ++k) out.w[out.offset[i] + k] /= sum;
    } else {
      // Growing: bilinear between the two nearest source pixels.
      const float s = centre - 0.5f;
      // Pixel centres sit at half positions, hence the shift by 0.5. For 2 pixels grown to 4,
      // output 1 has s = 0.25 and mixes pixels 0 and 1 by 0.75 and 0.25, while output 0 has s =
      // -0.25 and is held at pixel 0.
      int j0 = static_cast<int>(std::floor(s));
      float f = s - static_cast<float>(j0);
      if (j0 < lo) {
        j0 = lo;
        f = 0;
      }
      // From hi on there is no right-hand neighbour to mix with, so a two-weight entry has j0 + 1
      // within hi.
      if (j0 >= hi) {
        j0 = hi;
        f = 0;
      }
      out.start[i] = j0;
      if (f > 0) {
        out.w.push_back(1.f - f);
        out.w.push_back(f);
        out.count[i] = 2;
      } else {
        out.w.push_back(1.f);
        out.count[i] = 1;
      }
    }
  }
  return out;
}

inline float Clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}

}  // namespace

// Negative sizes become zero. The pixel count is taken from the clamped members, so width and
// height must stay declared before pixels.
Bitmap::Bitmap(int w, int h, uint32_t fill)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      pixels(static_cast<size_t>(width) * height, fill) {}

// An empty picture counts as not opaque.
bool Bitmap::IsOpaque() const {
  for (uint32_t p : pixels)
    if ((p >> 24) != 0xff) return false;
  return !pixels.empty();
}

// Adding 0.5 before truncating rounds to nearest: 0.5 becomes 128.
uint32_t PackColor(Color c) {
  auto ch = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.f + 0.5f); };
  return (ch(c.a) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

Color UnpackColor(uint32_t p) {
  return {static_cast<float>((p >> 16) & 0xff) / 255.f, static_cast<float>((p >> 8) & 0xff) / 255.f,
          static_cast<float>(p & 0xff) / 255.f, static_cast<float>(p >> 24) / 255.f};
}

Bitmap Resample(const Bitmap& from, int w, int h) {
  return Resample(from, Rect{0, 0, static_cast<float>(from.width), static_cast<float>(from.height)},
                  w, h);
}

// An empty source or region yields a fully transparent picture of the requested size.
Bitmap Resample(const Bitmap& from, Rect src, int w, int h) {
  if (w <= 0 || h <= 0 || from.empty() || src.width <= 0 || src.height <= 0)
    return Bitmap(std::max(w, 0), std::max(h, 0));
  // The unscaled whole picture is copied as it is; a trip through premultiplied floats would wipe
  // the colour of fully transparent pixels.
  if (w == from.width && h == from.height && src.x == 0 && src.y == 0 && src.width == from.width &&
      src.height == from.height)
    return from;
  const Weights wx = MakeWeights(src.x, src.width, from.width, w);
  const Weights wy = MakeWeights(src.y, src.height, from.height, h);
  // Horizontal pass over the source rows the vertical pass will read.
  const int rowLo = wy.start.front();
  int rowHi = rowLo;
  for (int i = 0; i < h; ++i) rowHi = std::max(rowHi, wy.start[i] + wy.count[i] - 1);
  const int rows = rowHi - rowLo + 1;
  // Row r of tmp is source row rowLo + r, already at the output width. Rows the vertical pass
  // never reads are not computed.
  std::vector<Premul> tmp(static_cast<size_t>(rows) * w);
  // Large pictures (a full-screen background) share their rows among the cores.
  const int rowsPerPart = std::max(1, kPixelsPerPart / std::max(w, 1));
  // The source columns the weights read, converted once per row (growing
  // reads each of them for several output pixels).
  int colLo = wx.start.front(), colHi = colLo;
  for (int i = 0; i < w; ++i) {
    colLo = std::min(colLo, wx.start[i]);
    colHi = std::max(colHi, wx.start[i] + wx.count[i] - 1);
  }
  // Each part has its own scratch row and writes only its own rows of tmp, so the parts need no
  // lock. The vertical pass reads tmp across part boundaries and can start only once all of them
  // are done.
  ParallelFor(rows, rowsPerPart, [&](int rowBegin, int rowEnd) {
    std::vector<Premul> premul(static_cast<size_t>(colHi - colLo + 1));
    for (int r = rowBegin; r < rowEnd; ++r) {
      const uint32_t* srow = &from.pixels[static_cast<size_t>(rowLo + r) * from.width];
      for (int j = colLo; j <= colHi; ++j) premul[j - colLo] = ToPremul(srow[j]);
      Premul* trow = &tmp[static_cast<size_t>(r) * w];
      for (int i = 0; i < w; ++i) {
        Premul acc;
        const float* wv = &wx.w[wx.offset[i]];
        const Premul* p = &premul[wx.start[i] - colLo];
        for (int k = 0; k < wx.count[i]; ++k) AddWeighted(acc, p[k], wv[k]);
        trow[i] = acc;
      }
    }
  });
  Bitmap out(w, h);
  ParallelFor(h, rowsPerPart, [&](int rowBegin, int rowEnd) {
    for (int y = rowBegin; y < rowEnd; ++y) {
      const float* wv = &wy.w[wy.offset[y]];
      for (int x = 0; x < w; ++x) {
        Premul acc;
        for (int k = 0; k < wy.count[y]; ++k)
          AddWeighted(acc, tmp[static_cast<size_t>(wy.start[y] + k - rowLo) * w + x], wv[k]);
        out.at(x, y) = FromPremul(acc);
      }
    }
  });
  return out;
}

// Corners scale by `scale`, edges stretch along one axis and the centre along both. Each piece is
// resampled from its own source region.
Bitmap ResampleSliced(const Bitmap& from, Insets b, float scale, int w, int h) {
  if (b.IsZero()) return Resample(from, w, h);
  Bitmap out(w, h);
  if (w <= 0 || h <= 0 || from.empty()) return out;
  // Output borders; shrunk together when the target is smaller than both borders.
  float l = b.left * scale, r = b.right * scale, t = b.top * scale, bo = b.bottom * scale;
  // Both borders shrink by one factor and keep their proportion: 20 + 20 into a width of 30 gives
  // 15 + 15.
  if (l + r > w) {
    const float k = static_cast<float>(w) / (l + r);
    l *= k;
    r *= k;
  }
  if (t + bo > h) {
    const float k = static_cast<float>(h) / (t + bo);
    t *= k;
    bo *= k;
  }
  const int ox[4] = {0, static_cast<int>(std::lround(l)), w - static_cast<int>(std::lround(r)), w};
  const int oy[4] = {0, static_cast<int>(std::lround(t)), h - static_cast<int>(std::lround(bo)), h};
  const float sx[4] = {0, b.left, static_cast<float>(from.width) - b.right,
                       static_cast<float>(from.width)};
  const float sy[4] = {0, b.top, static_cast<float>(from.height) - b.bottom,
                       static_cast<float>(from.height)};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const int pw = ox[i + 1] - ox[i], ph = oy[j + 1] - oy[j];
      const Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      // Rounding can make the middle negative: borders of 2.5 in a width of 5 give cuts 0, 3, 2,
      // 5. The middle is then skipped, and the right piece overwrites the one column it shares
      // with the left.
      if (pw <= 0 || ph <= 0 || src.width <= 0 || src.height <= 0) continue;
      const Bitmap piece = Resample(from, src, pw, ph);
      for (int y = 0; y < ph; ++y)
        std::copy_n(&piece.pixels[static_cast<size_t>(y) * pw], pw,
                    &out.pixels[static_cast<size_t>(oy[j] + y) * w + ox[i]]);
    }
  return out;
}

// Factors run 0..256 so that a component of 1 leaves the channel exact after the shift by 8. Other
// products round down: 255 at 0.5 gives 127.
void Tint(Bitmap& bmp, Color c) {
  const uint32_t mr = static_cast<uint32_t>(Clamp01(c.r) * 256.f),
                 mg = static_cast<uint32_t>(Clamp01(c.g) * 256.f),
                 mb = static_cast<uint32_t>(Clamp01(c.b) * 256.f),
                 ma = static_cast<uint32_t>(Clamp01(c.a) * 256.f);
  for (uint32_t& p : bmp.pixels) {
    const uint32_t a = ((p >> 24) * ma) >> 8, r = (((p >> 16) & 0xff) * mr) >> 8,
                   g = (((p >> 8) & 0xff) * mg) >> 8, b = ((p & 0xff) * mb) >> 8;
    p = (a << 24) | (r << 16) | (g << 8) | b;
  }
}

// The loops cover only the overlap of the two pictures, so x and y may be negative: with x = -3,
// column 0 of dst takes column 3 of src.
void BlendOver(Bitmap& dst, const Bitmap& src, int x, int y, float opacity) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(dst.width, x + src.width), y1 = std::min(dst.height, y + src.height);
  const float op = Clamp01(opacity);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) {
      const uint32_t s = src.at(xx - x, yy - y);
      const float sa = static_cast<float>(s >> 24) / 255.f * op;
      // Skipping clear pixels also keeps oa above zero for the division in mix.
      if (sa <= 0) continue;
      uint32_t& d = dst.at(xx, yy);
      const float da = static_cast<float>(d >> 24) / 255.f;
      const float oa = sa + da * (1 - sa);
      auto mix = [&](int shift) {
        const float sc = static_cast<float>((s >> shift) & 0xff),
                    dc = static_cast<float>((d >> shift) & 0xff);
        return static_cast<uint32_t>(
            std::clamp((sc * sa + dc * da * (1 - sa)) / oa + 0.5f, 0.f, 255.f));
      };
      // mix reads d by reference, so all three channels must be computed before the new value is
      // stored.
      d = (static_cast<uint32_t>(oa * 255.f + 0.5f) << 24) | (mix(16) << 16) | (mix(8) << 8) |
          mix(0);
    }
}

// Slides a running sum along each line, so the cost per pixel does not grow with the radius.
// Positions past an end repeat the edge pixel.
void Blur(Bitmap& bmp, int radius) {
  if (radius <= 0 || bmp.empty()) return;
  const int w = bmp.width, h = bmp.height;
  std::vector<Premul> buf(static_cast<size_t>(w) * h), line(std::max(w, h));
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = ToPremul(bmp.pixels[i]);
  // Three passes of a box filter of width 2r+1 along each axis.
  auto pass = [&](int len, int stride, int lines, int lineStride) {
    for (int l = 0; l < lines; ++l) {
      Premul* base = &buf[static_cast<size_t>(l) * lineStride];
      for (int rep = 0; rep < 3; ++rep) {
        Premul acc;
        auto get = [&](int i) -> const Premul& {
          return base[static_cast<size_t>(std::clamp(i, 0, len - 1)) * stride];
        };
        for (int i = -radius; i <= radius; ++i) {
          const Premul& p = get(i);
          acc.r += p.r;
          acc.g += p.g;
          acc.b += p.b;
          acc.a += p.a;
        }
        const float inv = 1.f / static_cast<float>(2 * radius + 1);
        for (int i = 0; i < len; ++i) {
          // Averages go to line first, because base must keep its old values until the window has
          // left them. With radius 1, the window for pixel 0 is p0, p0, p1; adding p2 and dropping
          // one p0 moves it to pixel 1.
          line[i] = {acc.r * inv, acc.g * inv, acc.b * inv, acc.a * inv};
          const Premul& add = get(i + radius + 1);
          const Premul& sub = get(i - radius);
          acc.r += add.r - sub.r;
          acc.g += add.g - sub.g;
          acc.b += add.b - sub.b;
          acc.a += add.a - sub.a;
        }
        for (int i = 0; i < len; ++i) base[static_cast<size_t>(i) * stride] = line[i];
      }
    }
  };
  // Rows step by 1 within a line and by w between lines; columns swap the two.
  pass(w, 1, h, w);
  pass(h, w, w, 1);
  for (size_t i = 0; i < buf.size(); ++i) bmp.pixels[i] = FromPremul(buf[i]);
}

}  // namespace engine
