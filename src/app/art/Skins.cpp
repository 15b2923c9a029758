// The skins: twelve backgrounds, each a gradient with a light from the top, a
// vignette and a pattern of its own, and their round-cornered icons.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "app/art/ArtKit.h"
#include "game/GameConstants.h"

namespace app::art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct SkinLook {
  uint32_t top, bottom;
  int pattern;
  float patternAlpha;
};

constexpr SkinLook kSkins[game::kSkinCount] = {
    {0x8FD3FE, 0xCDF5E6, 0, 0.22f},   // sky: dots
    {0xFFBE8C, 0xFF6F91, 1, 0.14f},   // sunset: stripes
    {0xB3A4FF, 0xEBC9FF, 2, 0.32f},   // lavender: sparkles
    {0xB5E46E, 0x4FA33A, 3, 0.2f},    // meadow: rings
    {0x48CBEA, 0x2A58B4, 4, 0.16f},   // ocean: waves
    {0xFFC6E2, 0xC59CFF, 5, 0.26f},   // candy: hearts
    {0xFFE35C, 0xFFA24E, 6, 0.1f},    // citrus: checks
    {0xB6FFDB, 0x56CDB9, 7, 0.24f},   // mint: diamonds
    {0x2F4383, 0x121737, 8, 0.85f},   // night: stars
    {0xFFA28F, 0xFF6888, 9, 0.24f},   // coral: bubbles
    {0x41A96E, 0x1B5443, 10, 0.14f},  // forest: zigzag
    {0xF8DCCB, 0xD79C9E, 11, 0.5f},   // rose: confetti
};

inline float Hash(int x, int y, int k) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(k) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.f;
}

inline float Cover(float d, float px) {
  return std::clamp(0.5f - d * px, 0.f, 1.f);
}

// Coverage (0..1) of the pattern at a design point; `px` is pixels per unit (for smoothing);
// tint receives a colour for patterns that have their own.
float Pattern(int kind, float x, float y, float px, Color& tint) {
  tint = White(1);
  auto cell = [&](float size, bool stagger, float& lx, float& ly, int& cx, int& cy) {
    cy = static_cast<int>(std::floor(y / size));
    const float off = stagger && (cy & 1) ? size * 0.5f : 0.f;
    cx = static_cast<int>(std::floor((x + off) / size));
    lx = x + off - (static_cast<float>(cx) + 0.5f) * size;
    ly = y - (static_cast<float>(cy) + 0.5f) * size;
  };
  float lx, ly;
  int cx, cy;
  switch (kind) {
    case 0:
      cell(96, true, lx, ly, cx, cy);
      return Cover(std::sqrt(lx * lx + ly * ly) - 10, px);
    case 1: {
      const float u = std::fmod((x + y) * 0.70710678f + 10000.f, 110.f);
      return Cover(std::fabs(u - 55) - 20, px);
    }
    case 2: {
      cell(150, true, lx, ly, cx, cy);
      const float r = 15 + 10 * Hash(cx, cy, 2);
      if (std::fabs(lx) > r + 2 || std::fabs(ly) > r + 2) return 0;
      // A four-pointed sparkle: an astroid.
      const float ax = std::fabs(lx) / r, ay = std::fabs(ly) / r;
      const float f = std::sqrt(ax) + std::sqrt(ay) - 1.f;
      return Cover(f * r * 0.5f, px);
    }
    case 3:
      cell(160, true, lx, ly, cx, cy);
      return Cover(std::fabs(std::sqrt(lx * lx + ly * ly) - 36) - 6, px);
    case 4: {
      const float v = y + 18 * std::sin(x * 2 * kPi / 260.f);
      const float u = std::fmod(v + 12000.f, 120.f);
      return Cover(std::fabs(u - 60) - 9, px);
    }
    case 5: {
      cell(150, true, lx, ly, cx, cy);
      // Heart (y up, point at the bottom), size s.
      const float s = 40;
      float hx = std::fabs(lx) / s, hy = (-ly + s * 0.45f) / s;
      float d;
      if (hy + hx > 1.f) {
        d = std::sqrt((hx - 0.25f) * (hx - 0.25f) + (hy - 0.75f) * (hy - 0.75f)) - 0.35355339f;
      } else {
        const float m = 0.5f * std::max(hx + hy, 0.f);
        d = std::sqrt(std::min(hx * hx + (hy - 1) * (hy - 1),
                               (hx - m) * (hx - m) + (hy - m) * (hy - m))) *
            (hx - hy < 0 ? -1.f : 1.f);
      }
      return Cover(d * s, px);
    }
    case 6: {
      const float s = 120;
      const int ix = static_cast<int>(std::floor(x / s)), iy = static_cast<int>(std::floor(y / s));
      const float fx = x - static_cast<float>(ix) * s, fy = y - static_cast<float>(iy) * s;
      const float edge = std::min({fx, s - fx, fy, s - fy});
      return ((ix + iy) & 1) ? std::clamp(edge * px + 0.5f, 0.f, 1.f) : 0.f;
    }
    case 7:
      cell(130, true, lx, ly, cx, cy);
      return Cover((std::fabs(lx) + std::fabs(ly) - 24) * 0.70710678f, px);
    case 8: {
      cell(64, false, lx, ly, cx, cy);
      const float jx = (Hash(cx, cy, 1) - 0.5f) * 44, jy = (Hash(cx, cy, 3) - 0.5f) * 44;
      const float r = 0.8f + 3.2f * Hash(cx, cy, 5) * Hash(cx, cy, 7);
      const float dx = lx - jx, dy = ly - jy;
      return Cover(std::sqrt(dx * dx + dy * dy) - r, px) * (0.35f + 0.65f * Hash(cx, cy, 9));
    }
    case 9: {
      cell(180, false, lx, ly, cx, cy);
      const float jx = (Hash(cx, cy, 1) - 0.5f) * 80, jy = (Hash(cx, cy, 3) - 0.5f) * 80;
      const float r = 12 + 30 * Hash(cx, cy, 5);
      const float dx = lx - jx, dy = ly - jy;
      return Cover(std::fabs(std::sqrt(dx * dx + dy * dy) - r) - 3.5f, px);
    }
    case 10: {
      const float u = std::fmod(y + 11000.f, 110.f);
      const float t = std::fmod(x + 8000.f, 90.f) / 90.f;
      const float zig = std::fabs(t * 2 - 1) * 34;
      return Cover((std::fabs(u - 38 - zig) - 7) * 0.8f, px);
    }
    case 11: {
      cell(84, false, lx, ly, cx, cy);
      const float jx = (Hash(cx, cy, 1) - 0.5f) * 40, jy = (Hash(cx, cy, 3) - 0.5f) * 40;
      const float a = Hash(cx, cy, 5) * kPi;
      const float dx = lx - jx, dy = ly - jy;
      const float rx = std::fabs(dx * std::cos(a) + dy * std::sin(a)) - 11,
                  ry = std::fabs(-dx * std::sin(a) + dy * std::cos(a)) - 4.5f;
      const float d =
          std::sqrt(std::max(rx, 0.f) * std::max(rx, 0.f) + std::max(ry, 0.f) * std::max(ry, 0.f)) +
          std::min(std::max(rx, ry), 0.f) - 1.5f;
      static const uint32_t colors[5] = {0xFFFFFF, 0xFFE27A, 0xA8E6FF, 0xC8F7A8, 0xFFB3D1};
      tint = Hex(colors[static_cast<int>(Hash(cx, cy, 7) * 4.99f)]);
      return Cover(d, px);
    }
  }
  return 0;
}

// A skin background of w x h pixels; `unit` design units per pixel (1 at full size).
Bitmap DrawSkin(int index, int w, int h, float unit) {
  const SkinLook& s = kSkins[std::clamp(index, 0, game::kSkinCount - 1)];
  const Color top = Hex(s.top), bottom = Hex(s.bottom);
  Bitmap b(w, h);
  const float dh = static_cast<float>(h) * unit;  // design height
  const float dw = static_cast<float>(w) * unit;
  const float px = 1.f / unit;
  // A soft light from the top and a gentle vignette: separable parts per column.
  std::vector<float> lightX(w), vigX(w);
  for (int x = 0; x < w; ++x) {
    const float fx = (static_cast<float>(x) + 0.5f) * unit;
    const float lx = (fx - dw * 0.5f) / dw, vx = fx / dw - 0.5f;
    lightX[x] = std::exp(-lx * lx * 9.f);
    vigX[x] = vx * vx;
  }
  for (int y = 0; y < h; ++y) {
    const float fy = (static_cast<float>(y) + 0.5f) * unit;
    const Color row = Lerp(top, bottom, SmoothStep(0.f, 1.f, fy / dh));
    const float ly = (fy - dh * 0.18f) / dh, vy = fy / dh - 0.5f;
    const float lightY = 0.16f * std::exp(-ly * ly * 9.f), vigY = vy * vy;
    uint32_t* out = &b.pixels[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) * unit;
      Color tint;
      const float cov = Pattern(s.pattern, fx, fy, px, tint) * s.patternAlpha;
      Color c = cov > 0 ? Lerp(row, tint, cov) : row;
      c = Lerp(c, White(1), lightY * lightX[x]);
      const float vig = 1.f - 0.2f * SmoothStep(0.18f, 0.55f, vigX[x] + vigY);
      out[x] = PackColor({c.r * vig, c.g * vig, c.b * vig, 1});
    }
  }
  return b;
}

Bitmap DrawSkinIcon(int index) {
  const float s = 200, pad = 8;
  Painter p(s + 2 * pad, s + 2 * pad + 6);
  const Rect full{pad, pad, s, s};
  const auto sdf = Painter::RoundRectSdf(full, 38);
  p.Shadow(sdf, full, {0, 5}, 9, Hex(0, 0.3f));
  // The skin itself, drawn small so its pattern still reads.
  const Bitmap skin = DrawSkin(index, static_cast<int>(s), static_cast<int>(s), 2.4f);
  Bitmap masked = skin;
  for (int y = 0; y < masked.height; ++y)
    for (int x = 0; x < masked.width; ++x) {
      const float cov =
          std::clamp(0.5f - Painter::RoundRectSdf({0, 0, s, s}, 38)(static_cast<float>(x) + 0.5f,
                                                                    static_cast<float>(y) + 0.5f),
                     0.f, 1.f);
      uint32_t& q = masked.at(x, y);
      q = (static_cast<uint32_t>(static_cast<float>(q >> 24) * cov) << 24) | (q & 0xffffff);
    }
  BlendOver(p.bitmap(), masked, static_cast<int>(pad), static_cast<int>(pad));
  p.Stroke(sdf, full, 6, Painter::Solid(White(0.95f)));
  return p.Take();
}

}  // namespace

void AddSkins() {
  for (int s = 0; s < game::kSkinCount; ++s) {
    // Half resolution: soft gradients and light patterns lose nothing, and it is made four times
    // faster.
    Add("skin_" + std::to_string(s), 1080, 1920, {}, {}, [s] { return DrawSkin(s, 540, 960, 2); });
    Add("skin_icon_" + std::to_string(s), 200, 200, {8, 14, 8, 8}, {},
        [s] { return DrawSkinIcon(s); });
  }
}

}  // namespace app::art
