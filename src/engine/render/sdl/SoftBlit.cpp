/*
 * Blends premultiplied 32-bit pictures and plain rectangles into a clipped pixel buffer on the
 * processor. A picture is first cut into runs, row by row: stretches of pixels that are not fully
 * transparent, each wholly opaque or wholly translucent. Drawing walks the runs of a row, so the
 * gaps cost nothing, opaque runs can be copied, and the rest goes through one blend function
 * chosen at start-up for the machine. The scalar, SSE2 and AVX2 blends give the same pixels as
 * long as the source is premultiplied, which the picture makers and the fill see to or expect.
 */
#include "engine/render/sdl/SoftBlit.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

// Rounds x * a / 255 to the nearest whole number without dividing, for x and a up to 255: 200 *
// 128 gives 25728 with the 128 added, then (25728 + 100) >> 8 = 100.
inline uint32_t MulDiv255(uint32_t x, uint32_t a) {
  const uint32_t t = x * a + 128;
  return (t + (t >> 8)) >> 8;
}

// Straight to premultiplied alpha: 0x80ff0000 becomes 0x80800000. No colour channel ends above its
// alpha, which Over relies on.
inline uint32_t Premultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  return (a << 24) | (MulDiv255((p >> 16) & 0xff, a) << 16) | (MulDiv255((p >> 8) & 0xff, a) << 8) |
         MulDiv255(p & 0xff, a);
}

// d = s + d * (1 - sa), on the two channel pairs at once.
inline uint32_t Over(uint32_t s, uint32_t d) {
  const uint32_t inv = 255 - (s >> 24);
  // Two channels share one word, 16 bits apart. A product plus its rounding is at most 65407, so
  // nothing carries into the neighbour.
  uint32_t rb = (d & 0x00ff00ff) * inv + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
  uint32_t ag = ((d >> 8) & 0x00ff00ff) * inv + 0x00800080;
  // Alpha and green are wanted in the high bytes, where the sums already have them, so they are
  // masked and not shifted down.
  ag = (ag + ((ag >> 8) & 0x00ff00ff)) & 0xff00ff00;
  // A plain add cannot overflow a channel: s holds at most its alpha there, and the scaled d at
  // most 255 minus that alpha.
  return s + (rb | ag);
}

// Scales alpha along with the colours, so the result is still premultiplied.
inline uint32_t Scale(uint32_t s, uint32_t k) {
  uint32_t rb = (s & 0x00ff00ff) * k + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
  uint32_t ag = ((s >> 8) & 0x00ff00ff) * k + 0x00800080;
  ag = (ag + ((ag >> 8) & 0x00ff00ff)) & 0xff00ff00;
  return rb | ag;
}

// Also finishes the pixels left over by the wider loops. At k 255 scaling would change nothing and
// is skipped.
void BlendScalar(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, uint32_t k) {
  for (int i = 0; i < n; ++i) dst[i] = Over(k == 255 ? src[i] : Scale(src[i], k), dst[i]);
}

#if defined(__x86_64__) || defined(__i386__)
// The target attribute lets these functions be built without AVX2 enabled for the whole program,
// so the processor must be asked before one is called.
#define STACKMATCH_BLEND_AVX2 1
// (v + 128) / 255 for 16-bit lanes holding products.
__attribute__((target("avx2"))) inline __m256i Div255Avx2(__m256i v) {
  v = _mm256_add_epi16(v, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

// Eight pixels at a time: the same sums as the SSE2 loop, lane by lane.
__attribute__((target("avx2"))) void BlendAvx2(uint32_t* __restrict dst,
                                               const uint32_t* __restrict src, int n, uint32_t k) {
  int i = 0;
  const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255);
  const __m256i kk = _mm256_set1_epi16(static_cast<short>(k));
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    if (k != 255) {
      // Unpacking and packing both work within each 128-bit half, so the pixels come back in their
      // own order.
      const __m256i lo = Div255Avx2(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), kk));
      const __m256i hi = Div255Avx2(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), kk));
      s = _mm256_packus_epi16(lo, hi);
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    __m256i a = _mm256_srli_epi32(s, 24);
    // Puts the alpha in both 16-bit halves of its pixel; unpacking inv with itself below then
    // gives one factor for each of the four channels.
    a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    const __m256i inv = _mm256_sub_epi16(c255, a);
    const __m256i lo = Div255Avx2(
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi32(inv, inv)));
    const __m256i hi = Div255Avx2(
        _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi32(inv, inv)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi)));
  }
  BlendScalar(dst + i, src + i, n - i, k);
}
#endif

// dst[i] = src[i] * k + dst[i] * (1 - alpha(src[i] * k)) for n pixels; k 0..255.
void BlendSse2(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, uint32_t k) {
  // Without SSE2 this stays 0 and the scalar call at the end does the whole run.
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
  const __m128i kk = _mm_set1_epi16(static_cast<short>(k));
  auto div255 = [&](__m128i v) {  // (v + 128) / 255 for 16-bit lanes holding products
    v = _mm_add_epi16(v, c128);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    if (k != 255) {
      __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), kk));
      __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), kk));
      s = _mm_packus_epi16(lo, hi);
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i a = _mm_srli_epi32(s, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i inv = _mm_sub_epi16(c255, a);
    const __m128i lo =
        div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(inv, inv)));
    const __m128i hi =
        div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(inv, inv)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_adds_epu8(s, _mm_packus_epi16(lo, hi)));
  }
#endif
  BlendScalar(dst + i, src + i, n - i, k);
}

using BlendFn = void (*)(uint32_t*, const uint32_t*, int, uint32_t);

// The widest way this machine has, chosen once.
BlendFn WidestBlend() {
#if defined(STACKMATCH_BLEND_AVX2)
  if (__builtin_cpu_supports("avx2")) return BlendAvx2;
#endif
#if defined(__SSE2__)
  return BlendSse2;
#else
  return BlendScalar;  // (wasm, ARM): the way SoftBlendWays names
#endif
}

// Set while statics are initialised and null before that, so blending has to wait until then.
const BlendFn kBlend = WidestBlend();

inline void BlendRun(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, uint32_t k) {
  kBlend(dst, src, n, k);
}

}  // namespace

// Lists what this machine can run, scalar first; AVX2 is asked for here too, as calling it
// elsewhere would be an illegal instruction.
std::vector<SoftBlendWay> SoftBlendWays() {
  std::vector<SoftBlendWay> ways{{"scalar", BlendScalar}};
#if defined(__SSE2__)
  ways.push_back({"sse2", BlendSse2});
#endif
#if defined(STACKMATCH_BLEND_AVX2)
  if (__builtin_cpu_supports("avx2")) ways.push_back({"avx2", BlendAvx2});
#endif
  return ways;
}

const char* SoftBlendInUse() {
#if defined(STACKMATCH_BLEND_AVX2)
  if (kBlend == BlendAvx2) return "avx2";
#endif
  return kBlend == BlendSse2 ? "sse2" : "scalar";
}

namespace {

// The runs of a picture whose pixels are already in place (premultiplied).
void FindRuns(SoftPicture& p) {
  // Alphas 0, 255, 255, 128, 0 give two runs: x 1, length 2, opaque, and x 3, length 1,
  // translucent.
  p.runs.clear();
  p.rowStart.clear();
  p.rowStart.reserve(static_cast<size_t>(p.height) + 1);
  for (int y = 0; y < p.height; ++y) {
    p.rowStart.push_back(static_cast<uint32_t>(p.runs.size()));
    const uint32_t* row = &p.pixels[static_cast<size_t>(y) * p.width];
    int x = 0;
    while (x < p.width) {
      const uint32_t a = row[x] >> 24;
      if (a == 0) {
        ++x;
        continue;
      }
      const bool opaque = a == 255;
      const int start = x;
      // Lengths are stored in 16 bits, so a longer run is split.
      while (x < p.width && x - start < 65535) {
        const uint32_t pa = row[x] >> 24;
        if (pa == 0 || (pa == 255) != opaque) break;
        ++x;
      }
      p.runs.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(x - start), opaque});
    }
  }
  // One entry past the last row: row y owns the runs from rowStart[y] up to rowStart[y + 1], and
  // an empty row has the two equal.
  p.rowStart.push_back(static_cast<uint32_t>(p.runs.size()));
}

}  // namespace

SoftPicture MakeSoftPicture(const Bitmap& b) {
  SoftPicture p;
  p.width = b.width;
  p.height = b.height;
  p.pixels.resize(b.pixels.size());
  for (size_t i = 0; i < b.pixels.size(); ++i)
    p.pixels[i] = (b.pixels[i] >> 24) == 0 ? 0 : Premultiply(b.pixels[i]);
  FindRuns(p);
  return p;
}

// The pitch counts pixels, not bytes; the copy is packed without row padding.
SoftPicture MakeSoftPicturePremultiplied(const uint32_t* pixels, int width, int height, int pitch) {
  SoftPicture p;
  p.width = width;
  p.height = height;
  p.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(&p.pixels[static_cast<size_t>(y) * width], pixels + static_cast<size_t>(y) * pitch,
                static_cast<size_t>(width) * 4);
  FindRuns(p);
  return p;
}

// Writes columns from..to of one row: the picture over `under`. All columns count from the
// picture's left edge, in dst, under and moved alike. If given, moved supplies the opaque pixels
// instead of the picture. A row outside the picture is just `under`.
void SoftComposeRow(uint32_t* dst, const uint32_t* under, const uint32_t* moved,
                    const SoftPicture& p, int row, int from, int to) {
  if (row >= 0 && row < p.height) {
    const uint32_t* src = &p.pixels[static_cast<size_t>(row) * p.width];
    for (uint32_t r = p.rowStart[row]; r < p.rowStart[row + 1] && from < to; ++r) {
      const SoftPicture::Run& run = p.runs[r];
      const int a = std::max<int>(run.x, from), b = std::min<int>(run.x + run.len, to);
      if (a >= b) continue;
      // What the picture leaves bare shows what lies under it; each pixel is written once.
      if (a > from) std::memcpy(dst + from, under + from, static_cast<size_t>(a - from) * 4);
      if (run.opaque) {
        std::memcpy(dst + a, (moved ? moved : src) + a, static_cast<size_t>(b - a) * 4);
      } else {
        std::memcpy(dst + a, under + a, static_cast<size_t>(b - a) * 4);
        BlendRun(dst + a, src + a, b - a, 255);
      }
      // Everything left of here is written. With columns 0 to 10 and one run at 3 of length 4,
      // `under` fills 0 to 2 and, after the loop, 7 to 9.
      from = b;
    }
  }
  if (to > from) std::memcpy(dst + from, under + from, static_cast<size_t>(to - from) * 4);
}

Bitmap StraightPixels(const SoftPicture& p) {
  Bitmap b(p.width, p.height);
  for (size_t i = 0; i < p.pixels.size(); ++i) {
    const uint32_t s = p.pixels[i], a = s >> 24;
    if (a == 0) continue;
    // Undoes the premultiplying, rounded: 64 at alpha 128 gives 128. Low alphas do not get their
    // exact colour back.
    auto un = [&](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    b.pixels[i] =
        (a << 24) | (un((s >> 16) & 0xff) << 16) | (un((s >> 8) & 0xff) << 8) | un(s & 0xff);
  }
  return b;
}

void SoftBlit(const SoftTarget& t, const SoftPicture& p, int x, int y, uint32_t opacity) {
  if (opacity == 0) return;
  const int y0 = std::max(y, t.clipY0), y1 = std::min(y + p.height, t.clipY1);
  // At x = -5 with a clip from 0, cx0 is 5 and the first five columns are left out.
  const int cx0 = t.clipX0 - x, cx1 = t.clipX1 - x;  // clip in picture columns
  for (int yy = y0; yy < y1; ++yy) {
    const int row = yy - y;
    const uint32_t* src = &p.pixels[static_cast<size_t>(row) * p.width];
    // Points at the picture's column 0, which may lie outside the clip; the run bounds keep the
    // writes inside.
    uint32_t* dst = t.pixels + static_cast<size_t>(yy) * t.pitch + x;
    for (uint32_t r = p.rowStart[row]; r < p.rowStart[row + 1]; ++r) {
      const SoftPicture::Run& run = p.runs[r];
      const int a = std::max<int>(run.x, cx0), b = std::min<int>(run.x + run.len, cx1);
      if (a >= b) continue;
      // Copying is right only at full opacity; a faded opaque run has to be blended too.
      if (opacity == 255 && run.opaque)
        std::memcpy(dst + a, src + a, static_cast<size_t>(b - a) * 4);
      else
        BlendRun(dst + a, src + a, b - a, opacity);
    }
  }
}

void SoftFill(const SoftTarget& t, int x, int y, int w, int h, uint32_t argb) {
  const int x0 = std::max(x, t.clipX0), x1 = std::min(x + w, t.clipX1);
  const int y0 = std::max(y, t.clipY0), y1 = std::min(y + h, t.clipY1);
  if (x0 >= x1 || y0 >= y1) return;
  const uint32_t s = Premultiply(argb);
  const bool opaque = (argb >> 24) == 255;
  // A row of the colour, blended like a picture run.
  static thread_local std::vector<uint32_t> row;
  // The row is kept per thread so that its memory is reused; assign refills it, since colour and
  // width change between calls.
  if (!opaque) row.assign(static_cast<size_t>(x1 - x0), s);
  for (int yy = y0; yy < y1; ++yy) {
    uint32_t* dst = t.pixels + static_cast<size_t>(yy) * t.pitch;
    if (opaque) {
      std::fill(dst + x0, dst + x1, s);
    } else {
      BlendRun(dst + x0, row.data(), x1 - x0, 255);
    }
  }
}

}  // namespace engine
