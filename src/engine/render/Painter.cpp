/*
 * Rasterizes shapes by asking a distance function and a fill function at pixel centres. The fill
 * and distance builders return closures that hold their parameters by value; nothing is drawn
 * until Shape runs them over the bounds, turns distance into coverage and blends through
 * BlendPixel. Stroke, RoundRect and Circle go through Shape, Shadow draws into a second Painter of
 * the same scale and composites that, and Picture places a ready bitmap. Drawing blends over what
 * is already there, so call order is stacking order.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

inline void BlendPixel(uint32_t& d, Color c, float cover) {
  const float sa = std::clamp(c.a * cover, 0.f, 1.f);
  // Also keeps oa above zero for the division in mix.
  if (sa <= 0) return;
  const float da = static_cast<float>(d >> 24) / 255.f;
  const float oa = sa + da * (1 - sa);
  auto mix = [&](float sc, int shift) {
    const float dc = static_cast<float>((d >> shift) & 0xff) / 255.f;
    return static_cast<uint32_t>(std::clamp((sc * sa + dc * da * (1 - sa)) / oa, 0.f, 1.f) * 255.f +
                                 0.5f);
  };
  d = (static_cast<uint32_t>(oa * 255.f + 0.5f) << 24) | (mix(c.r, 16) << 16) | (mix(c.g, 8) << 8) |
      mix(c.b, 0);
}

}  // namespace

// The edges must differ. With a above b the step falls instead of rising; a quarter of the way
// gives 0.0625 * 2.5 = 0.156.
float SmoothStep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

// Rounds up, so a fractional last pixel still has room: 10.5 units at scale 1 make 11 pixels.
Painter::Painter(float width, float height, float scale)
    : bmp_(static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(height * scale))),
      scale_(scale) {}

Painter::Fill Painter::Solid(Color c) {
  return [c](float, float) { return c; };
}

// Above and below the span the end colours hold; y0 and y1 must differ, as their difference is the
// divisor.
Painter::Fill Painter::Vertical(Color top, Color bottom, float y0, float y1) {
  return
      [=](float, float y) { return Lerp(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.f, 1.f)); };
}

Painter::Fill Painter::Radial(Color inner, Color outer, float cx, float cy, float radius) {
  return [=](float x, float y) {
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
    return Lerp(inner, outer, std::clamp(d, 0.f, 1.f));
  };
}

Painter::Sdf Painter::RoundRectSdf(Rect r, float radius) {
  const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
  const float hx = r.width * 0.5f, hy = r.height * 0.5f;
  // A radius over half the shorter side would turn the inner box inside out; 30 on a 100 x 40
  // rectangle becomes 20, which gives a capsule.
  radius = std::min({radius, hx, hy});
  return [=](float x, float y) {
    // Distance to the rectangle shrunk by the radius, then grown back by it, which rounds the
    // corners. The max(q, 0) part measures outside the shrunk box, the min part inside it.
    const float qx = std::fabs(x - cx) - (hx - radius), qy = std::fabs(y - cy) - (hy - radius);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
  };
}

Painter::Sdf Painter::CircleSdf(float cx, float cy, float radius) {
  return [=](float x, float y) {
    return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - radius;
  };
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge crossed by a sideways ray from the point, so the winding direction of the points does
// not matter. With no points the result is a huge positive distance, so nothing is drawn.
Painter::Sdf Painter::PolygonSdf(std::vector<Vec2> v) {
  return [v = std::move(v)](float x, float y) {
    const Vec2 p{x, y};
    float d = 1e30f;
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const Vec2 e = v[j] - v[i], w = p - v[i];
      const float t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.f, 1.f);
      const Vec2 b = w - e * t;
      d = std::min(d, b.x * b.x + b.y * b.y);
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Painter::Sdf Painter::SegmentSdf(Vec2 a, Vec2 b, float width) {
  return [=](float x, float y) {
    const Vec2 pa{x - a.x, y - a.y}, ba = b - a;
    // Clamping to the two ends makes the caps round.
    const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.f, 1.f);
    const Vec2 d = pa - ba * h;
    return d.Length() - width * 0.5f;
  };
}

std::vector<Vec2> Painter::StarPoints(float cx, float cy, float outer, float inner, int tips,
                                      float rotationDeg) {
  std::vector<Vec2> pts;
  for (int i = 0; i < tips * 2; ++i) {
    // Outer and inner points alternate, 180 / tips degrees apart: 5 tips give 10 points every 36
    // degrees. As y runs downwards, -90 puts the first tip at the top.
    const float a =
        (rotationDeg + 180.f * static_cast<float>(i) / static_cast<float>(tips)) * kPi / 180.f;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return pts;
}

void Painter::Shape(const Sdf& sdf, Rect b, const Fill& fill, float opacity) {
  const int x0 = std::max(0, static_cast<int>(std::floor((b.x - 1) * scale_)));
  const int y0 = std::max(0, static_cast<int>(std::floor((b.y - 1) * scale_)));
  const int x1 = std::min(bmp_.width, static_cast<int>(std::ceil((b.x + b.width + 1) * scale_)));
  const int y1 = std::min(bmp_.height, static_cast<int>(std::ceil((b.y + b.height + 1) * scale_)));
  const float inv = 1.f / scale_;
  // Blocks of pixels wholly outside the shape are skipped and wholly inside
  // ones filled without asking the distance per pixel (distances change by at
  // most one unit per unit).
  constexpr int kBlock = 8;
  // Half the diagonal of a block (8 * 0.7072 pixels) plus one pixel for the soft edge, in design
  // units. At scale 2 that is about 3.33 units. A distance function that grows faster than one
  // unit per unit would get blocks wrongly skipped or filled.
  const float reach = (kBlock * 0.7072f + 1.f) * inv;
  for (int by = y0; by < y1; by += kBlock)
    for (int bx = x0; bx < x1; bx += kBlock) {
      const int ex = std::min(bx + kBlock, x1), ey = std::min(by + kBlock, y1);
      const float cx = (static_cast<float>(bx + ex) * 0.5f) * inv,
                  cy = (static_cast<float>(by + ey) * 0.5f) * inv;
      const float dc = sdf(cx, cy);
      if (dc > reach) continue;
      const bool inside = dc < -reach;
      for (int py = by; py < ey; ++py)
        for (int px = bx; px < ex; ++px) {
          const float x = (static_cast<float>(px) + 0.5f) * inv,
                      y = (static_cast<float>(py) + 0.5f) * inv;
          // The edge is softened over one pixel: distance 0 gives half cover, half a pixel inside
          // gives full cover, half a pixel outside none.
          const float cover = inside ? 1.f : std::clamp(0.5f - sdf(x, y) * scale_, 0.f, 1.f);
          if (cover > 0) BlendPixel(bmp_.at(px, py), fill(x, y), cover * opacity);
        }
    }
}

void Painter::Stroke(const Sdf& sdf, Rect b, float width, const Fill& fill, float opacity) {
  Shape(
      [&](float x, float y) {
        const float d = sdf(x, y);
        // Inside only where the point is in the shape but less than width deep. For width 5, d =
        // -2 gives -2 (drawn) and d = -6 gives 1 (left out).
        return std::max(d, -(d + width));
      },
      b, fill, opacity);
}

void Painter::RoundRect(Rect r, float radius, const Fill& fill, float opacity) {
  Shape(RoundRectSdf(r, radius), r, fill, opacity);
}

void Painter::Circle(float cx, float cy, float radius, const Fill& fill, float opacity) {
  Shape(CircleSdf(cx, cy, radius), {cx - radius, cy - radius, radius * 2, radius * 2}, fill,
        opacity);
}

void Painter::Shadow(const Sdf& sdf, Rect b, Vec2 offset, float blur, Color c) {
  // Only the area the blurred shape can reach.
  const float m = blur * 1.5f + 2.f;
  const Rect area{b.x + offset.x - m, b.y + offset.y - m, b.width + 2 * m, b.height + 2 * m};
  const int ox = std::max(0, static_cast<int>(std::floor(area.x * scale_)));
  const int oy = std::max(0, static_cast<int>(std::floor(area.y * scale_)));
  const int ex = std::min(bmp_.width, static_cast<int>(std::ceil((area.x + area.width) * scale_)));
  const int ey =
      std::min(bmp_.height, static_cast<int>(std::ceil((area.y + area.height) * scale_)));
  if (ex <= ox || ey <= oy) return;
  // The mask starts on a whole pixel of the target, so the two pixel grids line up when it is
  // blended back.
  const float dx = static_cast<float>(ox) / scale_, dy = static_cast<float>(oy) / scale_;
  Painter mask(static_cast<float>(ex - ox) / scale_, static_cast<float>(ey - oy) / scale_, scale_);
  // Mask coordinates are moved to the picture by dx, dy and then back by the offset, to ask the
  // unshifted shape. The colour is drawn opaque here; its alpha is applied once, in BlendOver.
  mask.Shape([&](float x, float y) { return sdf(x + dx - offset.x, y + dy - offset.y); },
             {b.x + offset.x - dx, b.y + offset.y - dy, b.width, b.height},
             Solid({c.r, c.g, c.b, 1}));
  Blur(mask.bmp_, std::max(1, static_cast<int>(std::lround(blur * scale_ * 0.5f))));
  BlendOver(bmp_, mask.bmp_, ox, oy, c.a);
}

void Painter::Picture(const Bitmap& src, Rect dst, bool fit, float opacity) {
  if (src.empty()) return;
  Rect r = dst;
  if (fit) {
    // The smaller ratio keeps the whole picture inside: 200 x 100 into 100 x 100 gives k = 0.5, so
    // 100 x 50 placed 25 units down.
    const float k = std::min(dst.width / static_cast<float>(src.width),
                             dst.height / static_cast<float>(src.height));
    r.width = static_cast<float>(src.width) * k;
    r.height = static_cast<float>(src.height) * k;
    r.x = dst.x + (dst.width - r.width) * 0.5f;
    r.y = dst.y + (dst.height - r.height) * 0.5f;
  }
  // At least one pixel each way, so a tiny rectangle never asks for an empty bitmap.
  const int w = std::max(1, static_cast<int>(std::lround(r.width * scale_)));
  const int h = std::max(1, static_cast<int>(std::lround(r.height * scale_)));
  BlendOver(bmp_, Resample(src, w, h), static_cast<int>(std::lround(r.x * scale_)),
            static_cast<int>(std::lround(r.y * scale_)), opacity);
}

}  // namespace engine
