// Procedural drawing for pictures: anti-aliased shapes given by
// signed distance (rounded rectangles, circles, rings, polygons, segments)
// filled with colours or gradients, soft shadows, and placed images.
// Coordinates are design units from the picture's top-left corner; the
// painter's scale says how many pixels one unit has.
#pragma once

#include <functional>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

class Painter {
 public:
  using Fill = std::function<Color(float x, float y)>;
  using Sdf = std::function<float(float x, float y)>;  // negative inside, design units

  Painter(float width, float height, float scale = 1);
  Bitmap& bitmap() { return bmp_; }
  Bitmap Take() { return std::move(bmp_); }
  float scale() const { return scale_; }

  static Fill Solid(Color c);
  // From `top` at y0 to `bottom` at y1.
  static Fill Vertical(Color top, Color bottom, float y0, float y1);
  static Fill Radial(Color inner, Color outer, float cx, float cy, float radius);

  static Sdf RoundRectSdf(Rect r, float radius);
  static Sdf CircleSdf(float cx, float cy, float radius);
  static Sdf PolygonSdf(std::vector<Vec2> points);
  static Sdf SegmentSdf(Vec2 a, Vec2 b, float width);
  // Points of a star with n tips.
  static std::vector<Vec2> StarPoints(float cx, float cy, float outer, float inner, int tips,
                                      float rotationDeg = -90);

  // Fills a shape; `bounds` limits the work to where the shape can be.
  void Shape(const Sdf& sdf, Rect bounds, const Fill& fill, float opacity = 1);
  // A band of `width` along the shape's edge, inside it.
  void Stroke(const Sdf& sdf, Rect bounds, float width, const Fill& fill, float opacity = 1);
  void RoundRect(Rect r, float radius, const Fill& fill, float opacity = 1);
  void Circle(float cx, float cy, float radius, const Fill& fill, float opacity = 1);
  // A blurred, offset copy of the shape in colour c, under what follows.
  void Shadow(const Sdf& sdf, Rect bounds, Vec2 offset, float blur, Color c);
  // Draws a picture into a rectangle (resampled), keeping its aspect when fit is on.
  void Picture(const Bitmap& src, Rect dst, bool fit = true, float opacity = 1);

 private:
  Bitmap bmp_;
  float scale_;
};

// Smooth 0..1 step between edges a and b.
float SmoothStep(float a, float b, float x);

}  // namespace engine
