// Small value types shared by the whole engine: vectors, colours, rectangles
// and the 2D affine transform of the scene graph.
#pragma once

#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

// Supplies the arithmetic that positions, colours and scene transforms are computed with. An
// Affine2 is built by TRS from position, rotation and scale, chained by multiplication and undone
// by Inverse. Points go through Apply, directions through ApplyVector. Default values are neutral:
// zero vectors, opaque white and the identity transform.
inline constexpr float kPi = std::numbers::pi_v<float>;

struct Vec2 {
  float x = 0, y = 0;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Compares exactly, without a tolerance for rounding.
  bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3() = default;
  Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  Vec3(Vec2 v) : x(v.x), y(v.y) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  bool operator==(const Vec3&) const = default;
  Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
  bool Contains(Vec2 p) const {
    // The far edges are outside, so rectangles side by side share no point and one of zero width
    // contains nothing.
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
};

// Row-major 2D affine transform: [a b tx; c d ty].
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Affine2 TRS(Vec2 t, float rotationDeg, Vec2 s) {
    if (rotationDeg == 0)
      return {s.x, 0, 0, s.y, t.x, t.y};  // nearly every object: no trigonometry
    const float r = rotationDeg * kPi / 180.f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, -sn * s.y, sn * s.x, cs * s.y, t.x, t.y};
  }
  // The right operand acts first, so a parent stands on the left: moving by 10 times scaling by 2
  // takes x = 3 to 16.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
            c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  // Leaves out the translation, as a direction has no place.
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
  Affine2 Inverse() const {
    const float det = a * d - b * c;
    // A zero scale flattens the plane and has no inverse; the identity avoids dividing by zero.
    if (det == 0) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is turned back through the inverted matrix: for scale 2 and tx 10 it is -5,
    // so 16 returns to 3.
    return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
  }
};

// Adds one unless the value is at its type's maximum: counters that are
// stored stop there instead of wrapping round.
template <class T>
constexpr void IncrementSaturating(T& v) {
  if (v < std::numeric_limits<T>::max()) ++v;
}

// t is not clamped: from 0 to 10, 1.5 gives 15.
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace engine
