// The skins: twelve themed backgrounds (a clear sky, a meadow, the seaside,
// candy, autumn leaves, snow, a desert at dusk, a night sky, under the sea, a
// pine forest, the northern lights and cherry blossom) and their icons. Each
// scene keeps its landmarks (sun, hills, sea, dunes) to the top and bottom
// edges and only soft, sparse motifs in the middle, where the board lies, so
// that every tile stays readable. The icons are the same scenes drawn on a
// square with their motifs enlarged, so each one is recognisable small.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/art/ArtKit.h"
#include "engine/Parallel.h"
#include "game/GameConstants.h"

namespace app::art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Hash(int x, int y, int k) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(k) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.f;
}

// Where a point is on a scene of w x h design units; `px` pixels per unit for
// smooth edges, `k` the size of the motifs (1 on the background, more on icons).
struct At {
  float x, y, w, h, px, k;
  float v() const { return y / h; }  // 0 at the top, 1 at the bottom
  float Cover(float d) const { return std::clamp(0.5f - d * px, 0.f, 1.f); }
};

Color Mix(Color a, Color b, float t) {
  return Lerp(a, b, std::clamp(t, 0.f, 1.f));
}

// A vertical gradient through three colours.
Color Sky(const At& p, uint32_t top, uint32_t mid, uint32_t bottom, float midAt = 0.5f) {
  const float v = p.v();
  return v < midAt ? Mix(Hex(top), Hex(mid), SmoothStep(0, midAt, v))
                   : Mix(Hex(mid), Hex(bottom), SmoothStep(midAt, 1, v));
}

float Dist(float x, float y) {
  return std::sqrt(x * x + y * y);
}

// Ground below a wavy line at height `base` (fraction of h) with waves of
// `amp` units and `len` units long.
float Ground(const At& p, float base, float amp, float len, float phase) {
  const float line = base * p.h + amp * std::sin(p.x * 2 * kPi / len + phase) +
                     amp * 0.4f * std::sin(p.x * 2 * kPi / (len * 0.43f) + phase * 1.7f);
  return p.Cover(line - p.y);
}

// A motif scattered one per cell of `cell` units (times k), jittered; `shape`
// gives the signed distance in units from the motif's centre at (lx, ly),
// with the cell's random value r. Returns coverage and the cell's r.
template <class F>
float Scatter(const At& p, float cell, int seed, float density, F shape, float* rOut = nullptr) {
  const float c = cell * p.k;
  const int cy = static_cast<int>(std::floor(p.y / c));
  const float off = (cy & 1) ? c * 0.5f : 0.f;
  const int cx = static_cast<int>(std::floor((p.x + off) / c));
  if (Hash(cx, cy, seed) > density) return 0;
  const float jx = (Hash(cx, cy, seed + 1) - 0.5f) * c * 0.5f;
  const float jy = (Hash(cx, cy, seed + 2) - 0.5f) * c * 0.5f;
  const float lx = p.x + off - (static_cast<float>(cx) + 0.5f) * c - jx;
  const float ly = p.y - (static_cast<float>(cy) + 0.5f) * c - jy;
  const float r = Hash(cx, cy, seed + 3);
  if (rOut) *rOut = r;
  return p.Cover(shape(lx / p.k, ly / p.k, r) * p.k);
}

// A soft round cloud of puffs around (cx, cy), `s` units wide.
float Cloud(const At& p, float cx, float cy, float s) {
  s *= p.k;
  const float x = p.x - cx, y = p.y - cy;
  // The puffs lie within x -0.5 s .. 0.5 s, y -0.4 s .. 0.12 s; a pixel
  // beyond that box (and its soft edge) is not covered at all.
  const float edge = 1 / p.px;
  if (x < -0.5f * s - edge || x > 0.5f * s + edge || y < -0.4f * s - edge || y > 0.12f * s + edge)
    return 0;
  float d = y - s * 0.12f;  // flat underside
  d = std::max(d, -1e9f);
  const float puffs =
      std::min({Dist(x + s * 0.28f, y) - s * 0.22f, Dist(x, y + s * 0.1f) - s * 0.3f,
                Dist(x - s * 0.3f, y + s * 0.02f) - s * 0.2f});
  return p.Cover(std::max(puffs, d));
}

float Star5(float x, float y, float r) {
  // A five-pointed star's distance, folded into one wedge.
  const float a = std::atan2(x, -y), seg = 2 * kPi / 5;
  const float t = std::fmod(a + kPi + seg * 10, seg) - seg / 2;
  const float d = Dist(x, y);
  const float rr = r * (0.55f + 0.45f * std::pow(std::cos(t * 2.5f), 6.f));
  return d - rr;
}

float Leaf(float x, float y, float r, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float u = x * c + y * s, w = -x * s + y * c;
  // A lens: two circles' intersection.
  return std::max(Dist(u, w - r * 0.6f), Dist(u, w + r * 0.6f)) - r;
}

float Flake(float x, float y, float r) {
  const float a = std::atan2(y, x), d = Dist(x, y);
  const float t = std::fmod(a + kPi * 4, kPi / 3) - kPi / 6;
  const float arm = std::fabs(std::sin(t) * d) - r * 0.09f;
  return std::max(arm, d - r);
}

float Petal(float x, float y, float r, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float u = x * c + y * s, w = (-x * s + y * c) * 1.6f;
  return Dist(u, w) - r + 0.35f * r * std::max(0.f, -u / r);
}

Color Over(Color base, Color top, float cov) {
  return Mix(base, Color{top.r, top.g, top.b, 1}, cov * top.a);
}

// A sun (or moon) disc of radius r units at (fx, fy) of the scene, in a halo
// whose reach is `halo` units.
Color Sun(const At& p, Color c, float fx, float fy, float r, float halo, uint32_t disc,
          uint32_t glow, float glowAlpha) {
  const float d = Dist(p.x - p.w * fx, p.y - p.h * fy);
  c = Over(c, Hex(glow, glowAlpha), std::exp(-d * d / (halo * halo * p.k * p.k)));
  return Over(c, Hex(disc), p.Cover(d - r * p.k));
}

// --- the scenes ---

Color ClearSky(const At& p) {
  Color c = Sky(p, 0x6EC6FF, 0xA8DEFF, 0xE3F6FF, 0.55f);
  c = Over(c, White(0.35f), Scatter(p, 300, 11, 0.5f, [](float x, float y, float r) {
             return std::min({Dist(x + 30, y) - 26 - 10 * r, Dist(x, y + 8) - 34 - 8 * r,
                              Dist(x - 34, y + 2) - 22});
           }));
  c = Over(c, White(0.95f), Cloud(p, p.w * 0.22f, p.h * 0.15f, 300));
  c = Over(c, White(0.9f), Cloud(p, p.w * 0.8f, p.h * 0.2f, 240));
  c = Over(c, White(0.92f), Cloud(p, p.w * 0.72f, p.h * 0.88f, 340));
  c = Over(c, White(0.88f), Cloud(p, p.w * 0.12f, p.h * 0.94f, 280));
  return c;
}

Color Meadow(const At& p) {
  Color c = Sky(p, 0x8FD6FF, 0xD6F2FF, 0xF4FFE8, 0.62f);
  c = Sun(p, c, 0.8f, 0.15f, 70, 300, 0xFFE066, 0xFFF5B0, 0.5f);
  c = Over(c, White(0.9f), Cloud(p, p.w * 0.28f, p.h * 0.15f, 260));
  c = Over(c, Hex(0xA8DC7A), Ground(p, 0.8f, 40, 900, 0.5f));
  c = Over(c, Hex(0x7FC65A), Ground(p, 0.86f, 34, 700, 2.2f));
  c = Over(c, Hex(0x5EAE45), Ground(p, 0.93f, 20, 520, 4.0f));
  if (p.v() > 0.8f) {
    float r = 0;
    const float f = Scatter(
        p, 90, 21, 0.55f, [](float x, float y, float) { return Dist(x, y) - 9; }, &r);
    static const uint32_t kFlowers[4] = {0xFFFFFF, 0xFFD6E8, 0xFFF07A, 0xFFB0C8};
    c = Over(c, Hex(kFlowers[static_cast<int>(r * 3.99f)]), f * SmoothStep(0.8f, 0.86f, p.v()));
  }
  return c;
}

Color Seaside(const At& p) {
  Color c = Sky(p, 0x5BC0F8, 0xB9E8FF, 0xE8F8FF, 0.7f);
  c = Sun(p, c, 0.2f, 0.15f, 64, 265, 0xFFE27A, 0xFFF3B8, 0.45f);
  c = Over(c, White(0.85f), Cloud(p, p.w * 0.74f, p.h * 0.16f, 250));
  // The sea from the horizon down, with light wave lines, then the beach.
  const float sea = p.Cover(p.h * 0.74f - p.y);
  const float depth = SmoothStep(0.74f, 0.86f, p.v());
  Color water = Mix(Hex(0x2BA3D8), Hex(0x1E7FC0), depth);
  const float wave = std::fmod(p.y + 14 * p.k * std::sin(p.x / (60 * p.k)) + 10000, 46 * p.k);
  water = Over(water, White(0.35f), p.Cover(std::fabs(wave - 23 * p.k) - 2.5f * p.k));
  c = Over(c, water, sea);
  const float shore = 0.86f * p.h + 22 * p.k * std::sin(p.x / (140 * p.k) + 1);
  c = Over(c, White(0.9f), p.Cover(std::fabs(p.y - shore + 8 * p.k) - 6 * p.k));
  c = Over(c, Hex(0xF6DFA6), p.Cover(shore - p.y));
  if (p.y > shore)
    c = Over(c, Hex(0xE9C98A),
             Scatter(p, 70, 31, 0.5f, [](float x, float y, float) { return Dist(x, y) - 5; }));
  return c;
}

Color Candy(const At& p) {
  Color c = Sky(p, 0xFFC8E4, 0xFFE4F1, 0xD9C8FF, 0.5f);
  // Soft diagonal candy stripes, strongest at the edges.
  const float edge = std::max(SmoothStep(0.25f, 0.0f, p.v()), SmoothStep(0.75f, 1.0f, p.v()));
  const float u = std::fmod((p.x + p.y) * 0.7071f + 100000, 120 * p.k);
  c = Over(c, White(0.22f + 0.25f * edge), p.Cover(std::fabs(u - 60 * p.k) - 22 * p.k));
  float r = 0;
  const float s = Scatter(
      p, 150, 41, 0.6f,
      [](float x, float y, float rr) {
        const float a = rr * kPi;
        return std::fabs(x * std::cos(a) + y * std::sin(a)) < 16
                   ? std::max(std::fabs(-x * std::sin(a) + y * std::cos(a)) - 4.f,
                              std::fabs(x * std::cos(a) + y * std::sin(a)) - 15.f)
                   : 1e3f;
      },
      &r);
  static const uint32_t kSprinkles[4] = {0xFF6FA8, 0x7FD8FF, 0xFFE15C, 0xA98BFF};
  c = Over(c, Hex(kSprinkles[static_cast<int>(r * 3.99f)]), s * 0.8f);
  // Lollipops at the top and bottom corners.
  const float lx[4] = {0.14f, 0.86f, 0.1f, 0.9f}, ly[4] = {0.14f, 0.17f, 0.92f, 0.88f};
  for (int i = 0; i < 4; ++i) {
    const float x = p.x - lx[i] * p.w, y = p.y - ly[i] * p.h, d = Dist(x, y), R = 90 * p.k;
    c = Over(c, White(0.95f),
             p.Cover(std::max(std::fabs(x) - 8 * p.k, -y)) * (y < 200 * p.k ? 1.f : 0.f));
    if (d < R + 2) {
      const float spiral = std::fmod(std::atan2(y, x) / (2 * kPi) * 3 + d / (36 * p.k) + 10, 1.f);
      const Color swirl = spiral < 0.5f ? Hex(i & 1 ? 0x8FD8FF : 0xFF6FA8) : White(1);
      c = Over(c, swirl, p.Cover(d - R));
    }
  }
  return c;
}

Color Autumn(const At& p) {
  Color c = Sky(p, 0xFFD59A, 0xFFE9C9, 0xF6B27A, 0.5f);
  float r = 0;
  const float f = Scatter(
      p, 170, 51, 0.7f,
      [](float x, float y, float rr) { return Leaf(x, y, 22 + 12 * rr, rr * 6.3f); }, &r);
  static const uint32_t kLeaves[4] = {0xE8643A, 0xF2A33A, 0xC94F2E, 0xE9C44A};
  const float middle = 1 - 0.55f * std::exp(-std::pow((p.v() - 0.45f) / 0.22f, 2.f));
  c = Over(c, Hex(kLeaves[static_cast<int>(r * 3.99f)]), f * 0.75f * middle);
  c = Over(c, Hex(0xD9783F), Ground(p, 0.9f, 26, 800, 1.0f));
  c = Over(c, Hex(0xB85C30), Ground(p, 0.95f, 16, 500, 3.0f));
  // Branches reaching in from the top corners.
  for (int side = 0; side < 2; ++side) {
    const float x = side ? p.w - p.x : p.x, y = p.y;
    const float line = 200 * p.k + x * 0.22f + 24 * p.k * std::sin(x / (120 * p.k));
    const float th = std::max(0.f, 12 * p.k - x * 0.03f);
    c = Over(c, Hex(0x7A4A2A), p.Cover(std::fabs(y - line) - th) * (x < 0.34f * p.w ? 1.f : 0.f));
  }
  return c;
}

Color Snow(const At& p) {
  Color c = Sky(p, 0xBFE3FA, 0xE4F3FD, 0xF7FBFF, 0.6f);
  const float flake = Scatter(p, 140, 61, 0.65f,
                              [](float x, float y, float rr) { return Flake(x, y, 14 + 14 * rr); });
  c = Over(c, White(0.95f), flake);
  c = Over(c, White(0.7f),
           Scatter(p, 60, 67, 0.4f, [](float x, float y, float) { return Dist(x, y) - 3.5f; }));
  c = Over(c, Hex(0xDDEEFB), Ground(p, 0.83f, 46, 1000, 0.3f));
  c = Over(c, White(1), Ground(p, 0.9f, 30, 640, 2.5f));
  // A few small pines on the far hill.
  for (int i = 0; i < 5; ++i) {
    const float bx = (0.1f + 0.2f * static_cast<float>(i)) * p.w, by = 0.84f * p.h;
    const float x = std::fabs(p.x - bx), y = by - p.y, s = (50 + 14 * (i % 3)) * p.k;
    if (y > -8 * p.k && y < s * 1.6f)
      c = Over(c, Hex(0x5F9AA8), p.Cover(x - (s * 1.6f - y) * 0.32f) * (y > 0 ? 1.f : 0.f));
  }
  return c;
}

Color DesertDusk(const At& p) {
  Color c = Sky(p, 0x5B4B9A, 0xF08A6A, 0xFFC98A, 0.55f);
  c = Sun(p, c, 0.62f, 0.76f, 120, 346, 0xFFD27A, 0xFFE0A0, 0.55f);
  c = Over(c, White(0.8f), Scatter(p, 110, 71, 0.35f, [](float x, float y, float rr) {
                             return Dist(x, y) - 1.5f - 2 * rr;
                           }) * SmoothStep(0.3f, 0.0f, p.v()));
  c = Over(c, Hex(0xC8705A), Ground(p, 0.8f, 36, 1100, 0.8f));
  c = Over(c, Hex(0xA85448), Ground(p, 0.87f, 30, 760, 2.6f));
  c = Over(c, Hex(0x7E3E44), Ground(p, 0.94f, 18, 540, 4.4f));
  // A cactus on the near dune.
  {
    const float x = p.x - 0.18f * p.w, y = p.y - 0.86f * p.h, s = p.k;
    float d = std::max(std::fabs(x) - 16 * s, std::fabs(y) - 80 * s);
    d = std::min(d, std::max(std::fabs(x + 38 * s) - 11 * s, std::fabs(y + 40 * s) - 30 * s));
    d = std::min(d, std::max(std::fabs(x + 20 * s) - 20 * s, std::fabs(y + 14 * s) - 9 * s));
    d = std::min(d, std::max(std::fabs(x - 36 * s) - 11 * s, std::fabs(y + 20 * s) - 26 * s));
    d = std::min(d, std::max(std::fabs(x - 20 * s) - 20 * s, std::fabs(y - 2 * s) - 9 * s));
    c = Over(c, Hex(0x5A2E3C), p.Cover(d));
  }
  return c;
}

Color NightSky(const At& p) {
  Color c = Sky(p, 0x0E1840, 0x1F2E6A, 0x34408A, 0.6f);
  float r = 0;
  const float star = Scatter(
      p, 70, 81, 0.55f,
      [](float x, float y, float rr) { return Dist(x, y) - 1.2f - 3.2f * rr * rr; }, &r);
  c = Over(c, White(0.45f + 0.5f * r), star);
  c = Over(c, Hex(0xFFF4C0), Scatter(p, 260, 87, 0.35f, [](float x, float y, float rr) {
             return Star5(x, y, 12 + 8 * rr);
           }));
  const float moonX = p.x - p.w * 0.78f, moonY = p.y - p.h * 0.15f, R = 92 * p.k;
  const float moon =
      std::max(Dist(moonX, moonY) - R, -(Dist(moonX + 40 * p.k, moonY - 26 * p.k) - R));
  c = Over(c, Hex(0xFFF1B8, 0.25f),
           std::exp(-Dist(moonX, moonY) * Dist(moonX, moonY) / (60000 * p.k * p.k)));
  c = Over(c, Hex(0xFFEDA6), p.Cover(moon));
  c = Over(c, Hex(0x1A2356), Ground(p, 0.9f, 30, 900, 1.4f));
  return c;
}

Color UnderSea(const At& p) {
  Color c = Sky(p, 0x4FD0E0, 0x1E9CC6, 0x16619E, 0.5f);
  // Light shafts from the surface.
  const float shaft = std::sin((p.x + p.y * 0.35f) / (110 * p.k));
  c = Over(c, White(0.1f), SmoothStep(0.6f, 1.f, shaft) * SmoothStep(0.7f, 0.f, p.v()));
  c = Over(c, White(0.5f), Scatter(p, 150, 91, 0.55f, [](float x, float y, float rr) {
             return std::fabs(Dist(x, y) - 10 - 16 * rr) - 3;
           }));
  c = Over(c, Hex(0xF2D59A), Ground(p, 0.92f, 18, 700, 0.4f));
  // Sea grass.
  for (int i = 0; i < 7; ++i) {
    const float bx = (0.06f + 0.145f * static_cast<float>(i)) * p.w;
    const float top = (0.78f + 0.04f * static_cast<float>(i % 3)) * p.h;
    const float x = p.x - bx - 18 * p.k * std::sin(p.y / (50 * p.k) + static_cast<float>(i));
    if (p.y > top) c = Over(c, Hex(i & 1 ? 0x3FA66A : 0x2E8A58), p.Cover(std::fabs(x) - 9 * p.k));
  }
  return c;
}

Color PineForest(const At& p) {
  Color c = Sky(p, 0xBFE8D0, 0xE6F6EA, 0xCDEBD2, 0.5f);
  c = Over(c, White(0.6f), Cloud(p, p.w * 0.3f, p.h * 0.08f, 260));
  // Rows of pines along the bottom, far (pale) to near (dark).
  const float rows[3] = {0.8f, 0.87f, 0.94f};
  const uint32_t cols[3] = {0x8CC7A0, 0x4E9E6E, 0x2F7550};
  for (int row = 0; row < 3; ++row) {
    const float step = (110 - 16 * row) * p.k;
    const float fx = std::fmod(p.x + row * 37 * p.k + 10000 * step, step) - step / 2;
    const float base = rows[row] * p.h, hgt = (190 + 40 * row) * p.k;
    const float y = base - p.y;
    const float tree = y > 0 ? std::fabs(fx) - (hgt - y) * 0.3f : 1e3f;
    c = Over(c, Hex(cols[row]),
             std::max(p.Cover(tree) * (y < hgt ? 1.f : 0.f),
                      p.Cover(base - p.y - 0 * p.k) * (p.y > base ? 1.f : 0.f)));
  }
  // Pines hanging from the top edge, pale.
  const float step = 150 * p.k;
  const float fx = std::fmod(p.x + 10000 * step, step) - step / 2;
  c = Over(c, Hex(0x9BD3AE),
           p.Cover(std::fabs(fx) - (0.07f * p.h - p.y) * 0.3f) * (p.y < 0.07f * p.h ? 1.f : 0.f));
  return c;
}

Color Aurora(const At& p) {
  Color c = Sky(p, 0x0B1E3A, 0x12365A, 0x1B4A6A, 0.6f);
  for (int band = 0; band < 3; ++band) {
    const float centre = (0.12f + 0.08f * band) * p.h +
                         60 * p.k * std::sin(p.x / (200 * p.k) + band * 1.9f) +
                         30 * p.k * std::sin(p.x / (90 * p.k) + band);
    const float d = (p.y - centre) / (70 * p.k);
    const float a = std::exp(-d * d) * (0.55f - 0.12f * band);
    c = Over(c, Hex(band == 1 ? 0x9A7BFF : 0x5CFFB8), a);
  }
  c = Over(c, White(0.8f), Scatter(p, 80, 101, 0.45f, [](float x, float y, float rr) {
             return Dist(x, y) - 1.2f - 2.2f * rr;
           }));
  c = Over(c, Hex(0x0D2438), Ground(p, 0.88f, 60, 1200, 0.2f));
  c = Over(c, Hex(0xE8F4FF), Ground(p, 0.95f, 14, 600, 2.2f));
  return c;
}

Color Blossom(const At& p) {
  Color c = Sky(p, 0xFFE3EC, 0xFFF3F6, 0xF7DCE8, 0.5f);
  float r = 0;
  const float petal = Scatter(
      p, 130, 111, 0.6f,
      [](float x, float y, float rr) { return Petal(x, y, 12 + 7 * rr, rr * 6.3f); }, &r);
  const float middle = 1 - 0.5f * std::exp(-std::pow((p.v() - 0.45f) / 0.22f, 2.f));
  c = Over(c, Hex(r < 0.5f ? 0xFF9EC0 : 0xFFC2D6), petal * 0.85f * middle);
  // A blossoming branch across the top-left corner.
  const float line = 280 * p.k - p.x * 0.3f + 24 * p.k * std::sin(p.x / (90 * p.k));
  c = Over(c, Hex(0x7A4B52),
           p.Cover(std::fabs(p.y - line) - std::max(2.f, 16 * p.k - p.x * 0.02f)) *
               (p.x < 640 * p.k ? 1.f : 0.f));
  for (int i = 0; i < 6; ++i) {
    const float bx = (40 + 100 * static_cast<float>(i)) * p.k;
    const float by =
        280 * p.k - bx * 0.3f + 24 * p.k * std::sin(bx / (90 * p.k)) + (i & 1 ? -22 : 22) * p.k;
    const float d = Dist(p.x - bx, p.y - by);
    c = Over(c, Hex(0xFF8FB5), p.Cover(d - 30 * p.k));
    c = Over(c, Hex(0xFFE27A), p.Cover(d - 8 * p.k));
  }
  c = Over(c, Hex(0xF5B8CF), Ground(p, 0.93f, 18, 700, 1.0f));
  return c;
}

using Scene = Color (*)(const At&);
constexpr Scene kScenes[game::kSkinCount] = {ClearSky, Meadow,     Seaside,    Candy,
                                             Autumn,   Snow,       DesertDusk, NightSky,
                                             UnderSea, PineForest, Aurora,     Blossom};

// A scene of w x h design units drawn into pw x ph pixels, motifs k times their size.
Bitmap DrawScene(int index, float w, float h, int pw, int ph, float k) {
  const Scene scene = kScenes[std::clamp(index, 0, game::kSkinCount - 1)];
  Bitmap b(pw, ph);
  const float unit = w / static_cast<float>(pw);
  // Every pixel on its own: the rows are shared among the cores.
  engine::ParallelFor(ph, 32, [&](int rowBegin, int rowEnd) {
    for (int y = rowBegin; y < rowEnd; ++y) {
      uint32_t* out = &b.pixels[static_cast<size_t>(y) * pw];
      for (int x = 0; x < pw; ++x) {
        const At p{(static_cast<float>(x) + 0.5f) * unit,
                   (static_cast<float>(y) + 0.5f) * unit,
                   w,
                   h,
                   1.f / unit,
                   k};
        Color c = scene(p);
        // A gentle vignette.
        const float vx = p.x / w - 0.5f, vy = p.v() - 0.5f;
        const float vig = 1.f - 0.14f * SmoothStep(0.2f, 0.55f, vx * vx + vy * vy);
        out[x] = PackColor({c.r * vig, c.g * vig, c.b * vig, 1});
      }
    }
  });
  return b;
}

Bitmap DrawSkinIcon(int index) {
  const float s = 200, pad = 8;
  Painter p(s + 2 * pad, s + 2 * pad + 6);
  const Rect full{pad, pad, s, s};
  const auto sdf = Painter::RoundRectSdf(full, 38);
  p.Shadow(sdf, full, {0, 5}, 9, Hex(0, 0.3f));
  // The scene on a square, its motifs enlarged so they read at this size.
  Bitmap masked = DrawScene(index, 1080, 1080, static_cast<int>(s), static_cast<int>(s), 2.2f);
  const auto inner = Painter::RoundRectSdf({0, 0, s, s}, 38);
  for (int y = 0; y < masked.height; ++y)
    for (int x = 0; x < masked.width; ++x) {
      const float cov = std::clamp(
          0.5f - inner(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.f, 1.f);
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
    // Half resolution: soft scenes lose nothing, and it is made four times faster.
    Add("skin_" + std::to_string(s), 1080, 1920, {}, {},
        [s] { return DrawScene(s, 1080, 1920, 540, 960, 1); });
    // The scene laid out again for a landscape window: its landmarks keep to
    // the top and bottom edges, its motifs keep their size and spread wider.
    Add("skin_wide_" + std::to_string(s), 3414, 1920, {}, {},
        [s] { return DrawScene(s, 3414, 1920, 1707, 960, 1); });
    Add("skin_icon_" + std::to_string(s), 200, 200, {8, 14, 8, 8}, {},
        [s] { return DrawSkinIcon(s); });
  }
}

}  // namespace app::art
