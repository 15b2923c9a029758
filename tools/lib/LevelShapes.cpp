/*
 * Builds a catalogue of silhouettes, each held as a yes-or-no test for a point in a frame. A
 * family function draws its variant and proportions from the LevelRng it is given, then stores
 * them by value in a lambda, so the finished Shape answers from fixed numbers and draws nothing
 * more. Most tests turn the point into centred coordinates with Norm and combine the small
 * geometry helpers; widths that must not scale with the frame are worked out from hx and hy.
 * Shapes are described on the right half, with dx as the distance from the centre line, so the
 * left half is its mirror image. ShapeFamilies gathers the family functions into one table for
 * callers.
 */
#include "LevelShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace tools {

// An empty or reversed range returns lo without touching the engine, so such a call does not shift
// the draws that follow it.
int LevelRng::Range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  const auto span = static_cast<std::uint32_t>(hiExclusive - lo);
  // Rejection keeps the draw exactly uniform.
  const std::uint32_t limit =
      static_cast<std::uint32_t>(0xFFFFFFFFu - (0xFFFFFFFFu % span + 1) % span);
  // Values above limit are drawn again, because they belong to an incomplete last group of span
  // values. With span 3, 2^32 leaves a remainder of 1, so only 0xFFFFFFFF is refused; with span 4
  // nothing is refused. One call may therefore use more than one engine value.
  std::uint32_t x = 0;
  do x = static_cast<std::uint32_t>(engine_());
  while (x > limit);
  return lo + static_cast<int>(x % span);
}

// Dividing a 32-bit value by 2^32 gives a result in [0, 1): the largest, 4294967295 / 4294967296,
// stays below 1 and is held exactly by a double.
double LevelRng::Unit() {
  return static_cast<std::uint32_t>(engine_()) / 4294967296.0;
}

namespace {

constexpr double kPi = std::numbers::pi;
// Slack for the comparisons below, so that a point lying exactly on an edge is not lost to
// rounding.
constexpr double kEps = 1e-9;

// Normalised coordinates: u from the centre line to the frame's side (0..1),
// v from the frame's centre to its top (1) or bottom (-1).
struct UV {
  double u, v;
};
// Both half sizes are divisors and must not be zero. With hx 4, hy 5 and cy 5, the point dx 2, y
// 10 becomes u 0.5, v 1.
UV Norm(double dx, double y, const ShapeFrame& f) {
  return {dx / f.hx, (y - f.cy) / f.hy};
}

// The radii ru and rv must be non-zero. They are squared, so a negative radius acts like a
// positive one; callers that subtract a wall thickness have to deal with that themselves.
bool InEllipse(double u, double v, double cu, double cv, double ru, double rv) {
  const double a = (u - cu) / ru, b = (v - cv) / rv;
  return a * a + b * b <= 1 + kEps;
}

// Edges count as inside. The corners must be given low first: with u0 above u1 or v0 above v1 the
// box holds nothing.
bool InBox(double u, double v, double u0, double v0, double u1, double v1) {
  return u >= u0 - kEps && u <= u1 + kEps && v >= v0 - kEps && v <= v1 + kEps;
}

// A triangle given by three normalised points (any orientation).
bool InTriangle(double u, double v, std::array<double, 6> t) {
  // The sign tells on which side of the line a-b the point lies. A point inside has the same sign
  // for all three sides, so the triangle is left only when both signs occur; this is why the
  // winding of the corners does not matter.
  auto side = [&](double ax, double ay, double bx, double by) {
    return (bx - ax) * (v - ay) - (by - ay) * (u - ax);
  };
  const double d1 = side(t[0], t[1], t[2], t[3]), d2 = side(t[2], t[3], t[4], t[5]),
               d3 = side(t[4], t[5], t[0], t[1]);
  const bool neg = d1 < -kEps || d2 < -kEps || d3<-kEps, pos = d1> kEps || d2 > kEps || d3 > kEps;
  return !(neg && pos);
}

// Point in polygon (even-odd), normalised coordinates.
bool InPolygon(double u, double v, const std::vector<std::pair<double, double>>& poly) {
  bool in = false;
  // j trails i by one and starts at the last corner, which closes the outline without repeating
  // the first point. An empty outline never enters the loop and gives false.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const auto [xi, yi] = poly[i];
    const auto [xj, yj] = poly[j];
    // The first comparison must come first: it skips edges that do not cross the height v,
    // including level ones, where yj - yi would be zero. Each edge crossed to the right of the
    // point flips the answer, so an odd number means inside.
    if ((yi > v) != (yj > v) && u < (xj - xi) * (v - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double vx = bx - ax, vy = by - ay;
  const double len2 = vx * vx + vy * vy;
  // t is the place of the nearest point along the segment, and the clamp keeps it between the
  // ends, which gives strokes round caps. For a segment from (0,0) to (4,0) and the point (6,0), t
  // is 1.5, clamped to 1, and the distance is 2. A segment of no length is measured as a point.
  double t = len2 > 0 ? ((px - ax) * vx + (py - ay) * vy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double qx = ax + t * vx - px, qy = ay + t * vy - py;
  return std::sqrt(qx * qx + qy * qy);
}

using Segments = std::vector<std::array<double, 4>>;  // normalised u0, v0, u1, v1 on the right half

// Strokes of a constant width in cells, whatever the frame's size.
bool OnStrokes(double dx, double y, const ShapeFrame& f, const Segments& segs, double halfWidth) {
  // Distances are taken in frame units, not normalised ones: the segment ends are stretched by hx
  // and hy while halfWidth is not. This is why callers pass the raw dx and y here rather than u
  // and v.
  const double py = y - f.cy;
  for (const auto& s : segs)
    if (SegmentDistance(dx, py, s[0] * f.hx, s[1] * f.hy, s[2] * f.hx, s[3] * f.hy) <=
        halfWidth + kEps)
      return true;
  return false;
}

// A pixel picture (rows top to bottom, '#' filled) stretched over the frame.
bool InBitmap(double dx, double y, const ShapeFrame& f, const std::vector<std::string>& rows) {
  // The first row sets the width for all, so rows must not be empty and its strings must be
  // equally long.
  const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  const double px = dx / f.hx * (w / 2.0);
  // An odd width puts its middle column astride the centre line, an even width puts a column edge
  // there. With 9 columns and hx 4.5, dx 0 reads column 4 and dx 1 column 5. For dx of zero or
  // more the columns left of the middle are not read, so pictures have to be symmetric.
  const int col = (w % 2) ? w / 2 + static_cast<int>(std::floor(px + 0.5))
                          : w / 2 + static_cast<int>(std::floor(px));
  const double v = (y - f.cy) / f.hy;
  // Rows are counted up from the bottom, with the slack pushing a point on a boundary into the row
  // above. At v = 1 the count equals h, which the range check below refuses; it also guards the
  // indexing.
  const int fromBottom = static_cast<int>(std::floor((v + 1) / 2 * h + kEps));
  if (col < 0 || col >= w || fromBottom < 0 || fromBottom >= h) return false;
  return rows[h - 1 - fromBottom][col] == '#';
}

// The values go into Shape by position, so their order here has to follow the order of its
// members.
Shape Make(std::string family, std::string variant, double ax, double ay, bool solid,
           std::function<bool(double, double, const ShapeFrame&)> inside) {
  // Open shapes (strokes, rings, islands, pictures) need room to show their holes.
  return Shape{std::move(family), std::move(variant), ax, ay, solid,
               solid ? 0.4 : 0.7, std::move(inside)};
}

// Replaces the minimum size that Make derived from solid. The family table wraps some builders in
// it, for example to lift the star from 0.4 to 0.6.
Shape Sized(Shape s, double minSize) {
  s.minSize = minSize;
  return s;
}

// --- the families ---

Shape Diamond(LevelRng& rng) {
  // Kinds 0 to 3 are plain, tall, wide and hollow. Tall and wide share the plain test and differ
  // in ax and ay alone; hollow takes one more draw for its hole.
  const int kind = rng.Range(0, 4);
  const double ax = kind == 1 ? 0.8 : 1.0, ay = kind == 2 ? 0.78 : 1.0;
  if (kind == 3) {
    const double hole = rng.Between(0.35, 0.5);
    return Make("diamond", "diamond/hollow", 1, 1, false,
                [hole](double dx, double y, const ShapeFrame& f) {
                  const auto [u, v] = Norm(dx, y, f);
                  const double d = u + std::abs(v);
                  // u + |v| is 0 at the centre and 1 on the outline. With a hole of 0.4 the point
                  // (0.5, 0.3) gives 0.8 and is filled, while (0.1, 0.2) gives 0.3 and falls in
                  // the hole.
                  return d <= 1 + kEps && d >= hole;
                });
  }
  return Make("diamond",
              kind == 1   ? "diamond/tall"
              : kind == 2 ? "diamond/wide"
                          : "diamond",
              ax, ay, true, [](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                return u + std::abs(v) <= 1 + kEps;
              });
}

Shape Circle(LevelRng& rng) {
  const bool oval = rng.Chance(0.5);
  // Both variants use the same unit-circle test in normalised coordinates; the oval comes from its
  // smaller ax.
  return Make("circle", oval ? "circle/oval" : "circle", oval ? 0.78 : 1.0, 1.0, true,
              [](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                return InEllipse(u, v, 0, 0, 1, 1);
              });
}

Shape Ring(LevelRng& rng) {
  const double t = rng.Between(1.0, 1.8);
  const bool island = rng.Chance(0.4);
  return Make("ring", island ? "ring/island" : "ring", 1, 1, false,
              [t, island](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                if (!InEllipse(u, v, 0, 0, 1, 1)) return false;
                // The wall is t frame units thick at the axes whatever the frame's size: with hx 5
                // and t 1.5, iu is 0.7. The floor of 0.1 keeps the inner radii positive when the
                // frame is hardly wider than the wall.
                const double iu = std::max(0.1, (f.hx - t) / f.hx),
                             iv = std::max(0.1, (f.hy - t) / f.hy);
                if (!InEllipse(u, v, 0, 0, iu, iv)) return true;
                // The island is sized from the hole, not the frame, so it stays clear of the wall:
                // a hole of 0.7 gets an island of about 0.27.
                return island && InEllipse(u, v, 0, 0, iu * 0.38, iv * 0.38);
              });
}

Shape Heart(LevelRng& rng) {
  const double fat = rng.Between(1.05, 1.25);
  return Make("heart", "heart", 1, 0.95, true, [fat](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    // Fits the heart curve (x² + z² - 1)³ = x²z³ into the frame. The lower tip at z = -1 lands at
    // v of about -0.98 and the notch at z = 1 at about 0.68. A larger fat scales u up before the
    // test and so gives a narrower heart.
    const double x = u * fat, z = v * 1.2 + 0.18;
    const double a = x * x + z * z - 1;
    return a * a * a - x * x * z * z * z <= kEps;
  });
}

Shape Arrow(LevelRng& rng) {
  const int kind = rng.Range(0, 3);  // up, down, both ways
  const double neck = rng.Between(-0.15, 0.15), shaft = rng.Between(0.26, 0.42);
  const char* names[] = {"arrow/up", "arrow/down", "arrow/double"};
  return Make("arrow", names[kind], 1, 1, true,
              [kind, neck, shaft](double dx, double y, const ShapeFrame& f) {
                auto [u, v] = Norm(dx, y, f);
                // The downward arrow is the upward one with v flipped, so the head and shaft tests
                // below serve both.
                if (kind == 1) v = -v;
                if (kind == 2) {
                  const double a = std::abs(v);
                  // Each head narrows from the full width at |v| = 0.35 to a point at 1. Beyond 1
                  // the limit turns negative, so no separate height check is needed here.
                  if (a >= 0.35) return u <= (1 - a) / 0.65 + kEps;
                  return u <= shaft + kEps;
                }
                if (v > 1 + kEps || v < -1 - kEps) return false;
                // The head is full width at the neck and closes at v = 1: with neck 0.1, v = 0.55
                // allows u up to 0.5. Below the neck only the shaft remains.
                if (v >= neck) return u <= (1 - v) / (1 - neck) + kEps;
                return u <= shaft + kEps;
              });
}

Shape Pyramid(LevelRng& rng) {
  const int kind = rng.Range(0, 3);  // apex up, apex down (funnel), trapezoid
  const char* names[] = {"pyramid", "pyramid/funnel", "pyramid/mesa"};
  return Make("pyramid", names[kind], 1, 0.92, true,
              [kind](double dx, double y, const ShapeFrame& f) {
                auto [u, v] = Norm(dx, y, f);
                if (kind == 1) v = -v;
                if (std::abs(v) > 1 + kEps) return false;
                // The mesa goes from width 1 at the bottom to 0.36 at the top; the other two go
                // from 1 to 0. The 0.02 added below keeps a thin strip at the apex.
                const double w = kind == 2 ? 1 - (v + 1) * 0.32 : (1 - v) / 2;
                return u <= w + 0.02;
              });
}

Shape Cross(LevelRng& rng) {
  const double w = rng.Between(0.24, 0.38);
  const bool latin = rng.Chance(0.4);
  return Make("cross", latin ? "cross/latin" : "cross", latin ? 0.85 : 1, 1, false,
              [w, latin](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                // The Latin cross raises its bar to v = 0.35. The factor hx / hy below makes both
                // bars equally thick in frame units: with w 0.3, hx 4 and hy 8, the upright's half
                // width is 1.2, and the crossbar's is 0.15 of hy, also 1.2.
                const double bar = latin ? 0.35 : 0;
                return (u <= w + kEps && std::abs(v) <= 1 + kEps) ||
                       (std::abs(v - bar) <= w * f.hx / f.hy + kEps && u <= 1 + kEps);
              });
}

Shape Saltire(LevelRng& rng) {
  const double w = rng.Between(0.55, 0.8);
  const bool boxed = rng.Chance(0.3);
  return Make("saltire", boxed ? "saltire/boxed" : "saltire", 1, 1, false,
              [w, boxed](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                // Clips the strokes, whose thickness and round caps would otherwise reach past the
                // frame's corners.
                if (!InBox(u, v, 0, -1, 1, 1)) return false;
                if (boxed && (u >= 1 - 0.9 / f.hx || std::abs(v) >= 1 - 0.9 / f.hy)) return true;
                return OnStrokes(dx, y, f, {{0, 0, 1, 1}, {0, 0, 1, -1}}, w);
              });
}

Shape Flower(LevelRng& rng) {
  const int petals = std::array{4, 5, 6, 8}[rng.Range(0, 4)];
  const double core = rng.Between(0.26, 0.38), petal = rng.Between(0.24, 0.33),
               reach = rng.Between(0.62, 0.72);
  // With four petals the second operand is not evaluated, so no draw is used; reordering the test
  // would change the shapes that later draws give.
  const bool stem = petals != 4 && rng.Chance(0.3);
  return Make("flower", "flower/" + std::to_string(petals), 1, 1, false,
              [=](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                const double cv = stem ? 0.2 : 0;
                // A stem needs room below, so the bloom shrinks to 0.8 and moves up by 0.2. With
                // reach 0.7 the stem then starts at 0.2 - 0.56 = -0.36 and runs down to -1.
                const double sc = stem ? 0.8 : 1;
                if (InEllipse(u, v, 0, cv, core * sc, core * sc)) return true;
                for (int i = 0; i < petals; ++i) {
                  const double a = kPi / 2 + 2 * kPi * i / petals;
                  const double pu = std::cos(a) * reach * sc, pv = std::sin(a) * reach * sc + cv;
                  if (pu < -kEps) continue;  // the mirrored petal is tested through dx
                  if (InEllipse(u, v, pu, pv, petal * sc, petal * sc)) return true;
                }
                return stem && v < cv - reach * sc && u <= 0.12 + 0.5 / f.hx && v >= -1 - kEps;
              });
}

Shape Stairs(LevelRng& rng) {
  const int steps = rng.Range(3, 6);
  const bool inverted = rng.Chance(0.35);
  return Make("stairs",
              std::string(inverted ? "stairs/down" : "stairs") + "/" + std::to_string(steps), 1, 1,
              true, [steps, inverted](double dx, double y, const ShapeFrame& f) {
                auto [u, v] = Norm(dx, y, f);
                if (inverted) v = -v;
                if (std::abs(v) > 1 + kEps) return false;
                // Band 0 is the widest step, at the bottom. With 4 steps, v = 0 falls in band 2
                // and allows u up to 0.5; v = 1 would give band 4, which the min brings back to 3,
                // the top step with width 0.25.
                const int band =
                    std::min(steps - 1, static_cast<int>(std::floor((v + 1) / 2 * steps + kEps)));
                return u <= 1 - static_cast<double>(band) / steps + kEps;
              });
}

Shape Frame(LevelRng& rng) {
  const double t = rng.Between(1.0, 1.5);
  const int kind = rng.Range(0, 3);  // plain, with an island, with window bars
  const char* names[] = {"frame", "frame/island", "frame/window"};
  return Make("frame", names[kind], 1, 0.95, false,
              [t, kind](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                if (!InBox(u, v, 0, -1, 1, 1)) return false;
                // The border is t frame units thick on all sides, while the island below is a
                // share of the frame and grows with it.
                if (u >= 1 - t / f.hx || std::abs(v) >= 1 - t / f.hy) return true;
                if (kind == 1) return u <= 0.3 && std::abs(v) <= 0.3;
                // The bars are measured in raw dx and y, t / 2 to each side of the centre lines,
                // so they come out as thick as the border.
                if (kind == 2) return dx <= t / 2 + kEps || std::abs(y - f.cy) <= t / 2 + kEps;
                return false;
              });
}

Shape Letter(LevelRng& rng) {
  // Strokes cover the right half and mirroring supplies the left, so a letter can be added here
  // only if it is symmetric about its upright axis. H, for instance, needs one post and half a
  // crossbar.
  static const std::vector<std::pair<std::string, Segments>> letters = {
      {"H", {{0.8, -1, 0.8, 1}, {0, 0, 0.8, 0}}},
      {"T", {{0, 0.85, 1, 0.85}, {0, -1, 0, 0.85}}},
      {"U", {{0.8, 1, 0.8, -0.45}, {0.8, -0.45, 0.45, -0.92}, {0.45, -0.92, 0, -0.95}}},
      {"A", {{0, 1, 0.85, -1}, {0, -0.25, 0.6, -0.25}}},
      {"M", {{0.85, -1, 0.85, 1}, {0.85, 1, 0, 0.05}}},
      {"V", {{0, -1, 0.9, 1}}},
      {"W", {{0.95, 1, 0.6, -1}, {0.6, -1, 0, 0.45}}},
      {"Y", {{0, 0, 0.9, 1}, {0, -1, 0, 0}}},
      {"I", {{0, -0.9, 0.65, -0.9}, {0, 0.9, 0.65, 0.9}, {0, -0.9, 0, 0.9}}},
      {"X", {{0, 0, 0.9, 1}, {0, 0, 0.9, -1}}},
      {"O",
       {{0, 1, 0.6, 0.85},
        {0.6, 0.85, 0.85, 0.4},
        {0.85, 0.4, 0.85, -0.4},
        {0.85, -0.4, 0.6, -0.85},
        {0.6, -0.85, 0, -1}}},
  };
  // The table's size sets the range of the draw, so adding or moving a letter changes which one a
  // given seed yields.
  const auto& [name, segs] = letters[rng.Range(0, static_cast<int>(letters.size()))];
  // A half width: the strokes come out 1.0 to 1.6 frame units thick.
  const double w = rng.Between(0.5, 0.8);
  return Make("letter", "letter/" + name, 0.95, 1, false,
              [segs = segs, w](double dx, double y, const ShapeFrame& f) {
                return OnStrokes(dx, y, f, segs, w);
              });
}

Shape Hourglass(LevelRng& rng) {
  const bool bowtie = rng.Chance(0.45);
  return Make("hourglass", bowtie ? "hourglass/bowtie" : "hourglass", 1, bowtie ? 0.8 : 1, true,
              [bowtie](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                if (!InBox(u, v, 0, -1, 1, 1)) return false;
                // The waist is 0.18 at v = 0 and the sides reach the full width just before v = 1,
                // where the box check cuts them off. The bowtie swaps the axes, with a knot of 0.2
                // at the centre line.
                return bowtie ? std::abs(v) <= u * 0.9 + 0.2 : u <= std::abs(v) * 0.9 + 0.18;
              });
}

Shape Star(LevelRng& rng) {
  const int points = rng.Chance(0.7) ? 5 : 6;
  const double inner = rng.Between(0.42, 0.56);
  std::vector<std::pair<double, double>> poly;
  for (int i = 0; i < 2 * points; ++i) {
    // Corners alternate between radius 1 and the inner radius, starting with a point straight up.
    // A five-pointed star spans 1 down to about -0.81, so it is lowered by 0.1 to sit evenly, from
    // 0.9 to about -0.91.
    const double a = kPi / 2 + kPi * i / points, r = (i % 2) ? inner : 1.0;
    poly.emplace_back(std::cos(a) * r, std::sin(a) * r - (points == 5 ? 0.1 : 0));
  }
  return Make("star", "star/" + std::to_string(points), 1, 1, true,
              [poly](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                // The polygon test leaves out points lying on a right-hand edge; the second probe,
                // a hair to the left, takes them in.
                return InPolygon(u, v, poly) || InPolygon(u - kEps, v, poly);
              });
}

Shape Crown(LevelRng&) {
  return Make("crown", "crown", 1, 0.85, true, [](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    if (InBox(u, v, 0, -1, 0.92, -0.15)) return true;
    // Both spikes start at -0.2, below the band's top at -0.15, so no gap opens between them. The
    // side spike ends at 0.85, lower than the middle one, and mirroring adds its twin.
    return InTriangle(u, v, {-0.3, -0.2, 0.3, -0.2, 0, 1}) ||
           InTriangle(u, v, {0.45, -0.2, 1.0, -0.2, 0.9, 0.85});
  });
}

Shape House(LevelRng& rng) {
  const bool door = rng.Chance(0.6);
  return Make("house", door ? "house/door" : "house", 1, 1, true,
              [door](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                // The door must be cut before the wall test, which would otherwise accept its
                // points. The roof is full width at v = 0.05, overhanging the walls at 0.72, and
                // closes at v = 1.
                if (door && u <= 0.2 && v <= -0.45) return false;
                return InBox(u, v, 0, -1, 0.72, 0.05) ||
                       (v >= 0.05 - kEps && v <= 1 + kEps && u <= (1 - v) / 0.95 + kEps);
              });
}

Shape Tree(LevelRng& rng) {
  const int tiers = rng.Range(2, 4);
  return Make(
      "tree", "tree/" + std::to_string(tiers), 0.95, 1, true,
      [tiers](double dx, double y, const ShapeFrame& f) {
        const auto [u, v] = Norm(dx, y, f);
        if (v < -0.7) return v >= -1 - kEps && u <= 0.18 + 0.45 / f.hx;
        const double span = 1.7 / tiers;
        for (int i = 0; i < tiers; ++i) {
          // Tiers overlap because each is 1.15 spans high but the next starts 0.8 spans up. With
          // two tiers the span is 0.85: the lower runs from -0.7 to about 0.28, the upper from
          // -0.02 to about 0.96 and is 0.78 wide at its base.
          const double base = -0.7 + i * span * 0.8, top = base + span * 1.15;
          const double width = 1 - i * 0.22;
          if (v >= base - kEps && v <= top + kEps && u <= width * (top - v) / (top - base) + kEps)
            return true;
        }
        return false;
      });
}

Shape Mushroom(LevelRng& rng) {
  const double stem = rng.Between(0.26, 0.4);
  return Make("mushroom", "mushroom", 1, 0.95, true,
              [stem](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                // The cap is the upper half of an ellipse centred at -0.1; its radius of 1.1
                // brings the top to v = 1. Points below the centre go to the stem test instead.
                if (v >= -0.1) return InEllipse(u, v, 0, -0.1, 1, 1.1);
                return u <= stem + kEps && v >= -1 - kEps;
              });
}

Shape Butterfly(LevelRng&) {
  return Make(
      "butterfly", "butterfly", 1, 0.9, false, [](double dx, double y, const ShapeFrame& f) {
        const auto [u, v] = Norm(dx, y, f);
        // The body is one frame unit wide in all, so it does not thin out in a small frame. The
        // wings begin at u of about 0.15: with hx 5 the body ends at 0.1, leaving a slit between
        // them.
        if (u <= 0.5 / f.hx + kEps && std::abs(v) <= 0.75) return true;
        return InEllipse(u, v, 0.58, 0.38, 0.42, 0.6) || InEllipse(u, v, 0.5, -0.55, 0.35, 0.42);
      });
}

Shape Shield(LevelRng&) {
  return Make("shield", "shield", 0.9, 1, true, [](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    if (v > 1 + kEps || v < -1 - kEps) return false;
    if (v >= 0.1) return u <= 1 - (v > 0.8 ? (v - 0.8) * 0.8 : 0) + kEps;
    // t runs from 0 where the straight sides end to 1 at the lower tip; halfway down, the width is
    // about 0.76. The max below keeps the root defined when v lies within the slack under -1,
    // where t slightly exceeds 1.
    const double t = (0.1 - v) / 1.1;
    return u <= std::sqrt(std::max(0.0, 1 - t * t)) * (1 - 0.25 * t) + kEps;
  });
}

Shape Chalice(LevelRng& rng) {
  const bool handles = rng.Chance(0.45);
  // Handles bring holes, so the trophy counts as an open shape and gets the larger minimum size.
  // Its bowl is narrowed to 0.68 to leave room for them.
  return Make("chalice", handles ? "chalice/trophy" : "chalice", 1, 1, !handles,
              [handles](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                const double bw = handles ? 0.68 : 0.95;
                // The bowl is the lower half of an ellipse centred on the top edge, reaching down
                // to v = 0.05. The stem goes up to 0.1, so the two overlap.
                if (v >= 0.05 && v <= 1 + kEps && InEllipse(u, v, 0, 1, bw, 0.95)) return true;
                if (InBox(u, v, 0, -0.7, 0.18 + 0.5 / f.hx, 0.1)) return true;
                if (InBox(u, v, 0, -1, 0.6, -0.7)) return true;
                if (handles) {
                  const double hu = (u - 0.8) / 0.22, hv = (v - 0.6) / 0.3;
                  // r is a squared distance, so the limit 0.15 leaves a hole of about 0.39 of the
                  // handle's radius. The bowl was tested earlier, so a handle's hole cannot cut
                  // into it.
                  const double r = hu * hu + hv * hv;
                  return r <= 1 + kEps && r >= 0.15;
                }
                return false;
              });
}

Shape Columns(LevelRng& rng) {
  const int cols = rng.Range(2, 5);
  const bool roof = rng.Chance(0.6);
  return Make("columns", "columns/" + std::to_string(cols) + (roof ? "/temple" : ""), 1, 1, false,
              [cols, roof](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                if (!InBox(u, v, 0, -1, 1, 1)) return false;
                if (roof && (v >= 0.7 || v <= -0.85)) return v <= 1 || u <= 0.9;
                // Column centres spread evenly over [-1, 1]; each about one cell wide.
                for (int i = 0; i < cols; ++i) {
                  // The outermost columns stand on the frame's edges. Four columns give centres
                  // -1, -1/3, 1/3 and 1; the negative ones are skipped, as mirroring brings them
                  // back.
                  const double c = cols == 1 ? 0 : -1 + 2.0 * i / (cols - 1);
                  if (c < -kEps) continue;
                  if (std::abs(u - c) * f.hx <= 0.55 + kEps) return true;
                }
                return false;
              });
}

Shape Dots(LevelRng& rng) {
  const int kind = rng.Range(0, 3);  // diamond of islands, grid, ring of islands
  const char* names[] = {"dots/diamond", "dots/grid", "dots/ring"};
  return Make("dots", names[kind], 1, 1, false, [kind](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    std::vector<std::pair<double, double>> centres;
    if (kind == 0) centres = {{0, 0.66}, {0, -0.66}, {0.66, 0}, {0, 0}};
    if (kind == 1)
      centres = {{0.62, 0.62}, {0.62, -0.62}, {0, 0.62}, {0, -0.62}, {0.62, 0}, {0, 0}};
    if (kind == 2)
      for (int i = 0; i < 8; ++i)
        centres.emplace_back(std::cos(kPi / 2 + kPi * i / 4) * 0.7,
                             std::sin(kPi / 2 + kPi * i / 4) * 0.7);
    // Radii stay under half the distance between neighbours, so the islands do not touch: in the
    // ring, centres lie about 0.54 apart against a diameter of 0.48, and in the grid 0.62 against
    // 0.6.
    const double r = kind == 2 ? 0.24 : 0.3;
    // The slack matters for the ring, where the cosine for the bottom island can come out a hair
    // below zero although it sits on the centre line.
    for (auto [cu, cv] : centres)
      if (cu >= -kEps && InEllipse(u, v, cu, cv, r, r)) return true;
    return false;
  });
}

Shape Pictogram(LevelRng& rng) {
  // Within a picture, rows must have equal lengths and read the same in both directions, since
  // InBitmap takes the width from the first row and a mirrored point reads the right half.
  // Pictures may differ in width and in number of rows.
  static const std::vector<std::pair<std::string, std::vector<std::string>>> pictures = {
      {"invader",
       {"..#.....#..", "...#...#...", "..#######..", ".##.###.##.", "###########", "#.#######.#",
        "#.#.....#.#", "...##.##..."}},
      {"cat",
       {"#.......#", "##.....##", "#########", "#########", "##.###.##", "#########", ".#######.",
        "..#####.."}},
      {"ghost",
       {"..#####..", ".#######.", "##.###.##", "##.###.##", "#########", "#########", "#########",
        "##.#.#.##"}},
      {"skull",
       {".#######.", "#########", "##..#..##", "##..#..##", "#########", ".###.###.", "..#####..",
        "..#.#.#.."}},
      {"robot",
       {"....#....", ".#######.", ".#.###.#.", ".#######.", "...###...", "#########", "#.#####.#",
        "..##.##.."}},
      {"owl",
       {"##.....##", "#########", "#..###..#", "#.#####.#", "#########", ".#######.", "..#####..",
        "..#...#.."}},
      {"castle",
       {"#.#...#.#", "###...###", "###.#.###", "#########", "#########", "####.####", "###...###"}},
      {"rocket",
       {"...#...", "..###..", "..###..", ".##.##.", "..###..", "..###..", ".#####.", "##.#.##"}},
  };
  const auto& [name, rows] = pictures[rng.Range(0, static_cast<int>(pictures.size()))];
  // Pictures narrower than 9 columns, here the 7-column rocket, get the smaller ax.
  const double ax = rows[0].size() >= 9 ? 1.0 : 0.8;
  return Make(
      "pictogram", "pictogram/" + name, ax, 1, false,
      [rows = rows](double dx, double y, const ShapeFrame& f) { return InBitmap(dx, y, f, rows); });
}

Shape Polygon(LevelRng& rng) {
  const int kind = rng.Range(0, 3);  // octagon, hexagon, gem
  const char* names[] = {"polygon/octagon", "polygon/hexagon", "polygon/gem"};
  return Make("polygon", names[kind], 1, 1, true, [kind](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    if (!InBox(u, v, 0, -1, 1, 1)) return false;
    // The octagon is the frame's box with its corners cut: at |v| = 1, u may reach 0.45. The
    // hexagon has points at top and bottom and sides of |v| up to 0.5. The gem is widest at v =
    // 0.35, narrowing to about 0.51 at the top and to a point at -1.
    if (kind == 0) return u + std::abs(v) <= 1.45 + kEps;
    if (kind == 1) return std::abs(v) <= 1 - 0.5 * u + kEps;
    if (v >= 0.35) return u <= 1 - (v - 0.35) * 0.75 + kEps;
    return u <= (v + 1) / 1.35 + kEps;
  });
}

Shape Bowl(LevelRng& rng) {
  const double t = rng.Between(1.0, 1.6);
  return Make("bowl", "bowl", 1, 0.8, false, [t](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    if (v > 0.25) return false;
    // Taking t off each half size gives walls t thick at the rim; the bottom is 1.25 t, as the
    // vertical radius is scaled by 1.25. With hy 4 and t 1.2 that makes 1.5 frame units.
    const double iu = (f.hx - t) / f.hx, iv = (f.hy - t) / f.hy;
    return InEllipse(u, v, 0, 0.25, 1, 1.25) && !InEllipse(u, v, 0, 0.25, iu, iv * 1.25);
  });
}

Shape Suit(LevelRng& rng) {
  const bool club = rng.Chance(0.5);
  return Make("suit", club ? "suit/club" : "suit/spade", 1, 1, true,
              [club](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                // The foot widens downwards, its half width growing by about 0.25 between v =
                // -0.55 and -1, on top of a part fixed in frame units.
                if (v < -0.55) return v >= -1 - kEps && u <= 0.12 + (-0.55 - v) * 0.55 + 0.4 / f.hx;
                if (club)
                  return InEllipse(u, v, 0, 0.5, 0.42, 0.42) ||
                         InEllipse(u, v, 0.5, -0.12, 0.42, 0.42) ||
                         (u <= 0.3 && v <= 0.4 && v >= -0.55);
                // The spade is the heart curve turned upside down by the minus sign. The heart's
                // tip at z = -1 lands exactly at v = 1.
                const double x = u * 1.1, z = -(v * 1.35 - 0.35);
                const double a = x * x + z * z - 1;
                return a * a * a - x * x * z * z * z <= kEps;
              });
}

Shape Key(LevelRng&) {
  return Make("key", "key", 0.75, 1, false, [](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    const double ru = (u) / 0.85, rv = (v - 0.6) / 0.4;
    const double r = ru * ru + rv * rv;
    // Returning here for the whole head keeps the hole open, since no later test can fill it. The
    // limit is on a squared distance, so the hole has about 0.45 of the head's radius.
    if (r <= 1 + kEps) return r >= 0.2;
    if (dx <= 0.55 + kEps && v <= 0.25 && v >= -1 - kEps) return true;
    return (InBox(u, v, 0, -1, 0.55, -0.82) || InBox(u, v, 0, -0.58, 0.45, -0.42));
  });
}

Shape Anchor(LevelRng&) {
  return Make("anchor", "anchor", 1, 1, false, [](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    const double ru = u / 0.3, rv = (v - 0.8) / 0.2;
    const double r = ru * ru + rv * rv;
    if (r <= 1 + kEps) return true;
    if (dx <= 0.55 + kEps && v <= 0.7 && v >= -0.9) return true;
    // The crossbar is one frame unit high, starting at v = 0.25, while its length scales with the
    // frame.
    if (InBox(u, v, 0, 0.25, 0.55, 0.25 + 1.0 / f.hy)) return true;
    const double au = u / 0.9, av = (v + 0.2) / 0.8;
    const double a = au * au + av * av;
    // The arms are the lower half of an elliptical ring centred at v = -0.2, whose outer edge
    // reaches v = -1. The shank, tested earlier, fills the middle down to -0.9.
    return v <= -0.2 && a <= 1 + kEps && a >= 0.45;
  });
}

Shape Chevrons(LevelRng& rng) {
  const int count = rng.Range(2, 4);
  const bool down = rng.Chance(0.5);
  return Make("chevrons", (down ? "chevrons/down/" : "chevrons/") + std::to_string(count), 1, 1,
              false, [count, down](double dx, double y, const ShapeFrame& f) {
                auto [u, v] = Norm(dx, y, f);
                if (down) v = -v;
                if (!InBox(u, v, 0, -1, 1, 1)) return false;
                const double slope = 0.55;
                // Arms drop by 0.55 from the centre line to the side, so the chevrons point up.
                // Over the frame p spans 2 + slope, which the count divides into equal periods:
                // three chevrons give 0.85 each, of which 55 percent is filled.
                const double p = v + u * slope;  // constant along a chevron arm
                const double period = (2 + slope) / count;
                // fmod keeps the sign of its dividend, so ten whole periods are added to keep it
                // positive; they do not alter the phase.
                const double phase = std::fmod(p + 1 + 10 * period, period);
                return phase <= period * 0.55;
              });
}

Shape Arch(LevelRng& rng) {
  const double opening = rng.Between(0.42, 0.6);
  return Make("arch", "arch", 1, 0.9, false, [opening](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    if (!InBox(u, v, 0, -1, 1, 1)) return false;
    // The top is the upper half of an ellipse reaching v = 1. Because this returns first, the
    // opening is cut only below v = 0.2 and the crown of the arch stays filled.
    if (v >= 0.2) return InEllipse(u, v, 0, 0.2, 1, 0.8);
    return !(u <= opening && InEllipse(u, v, 0, -1, opening, 1.35));
  });
}

Shape Twins(LevelRng& rng) {
  const int kind = rng.Range(0, 3);  // two diamonds, two discs, three discs
  const char* names[] = {"twins/diamonds", "twins/discs", "twins/trio"};
  return Make("twins", names[kind], 1, 0.9, true, [kind](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    // One figure centred at u = 0.55 gives two by mirroring, starting 0.1 from the centre line so
    // that the pair stays apart. The trio's third disc sits on the centre line, above the others.
    if (kind == 0) return std::abs(u - 0.55) / 0.45 + std::abs(v) / 0.75 <= 1 + kEps;
    if (kind == 1) return InEllipse(u, v, 0.55, 0, 0.45, 0.6);
    return InEllipse(u, v, 0.55, -0.45, 0.45, 0.5) || InEllipse(u, v, 0, 0.5, 0.45, 0.5);
  });
}

Shape Eight(LevelRng& rng) {
  const double t = rng.Between(0.9, 1.3);
  return Make("eight", "eight", 0.8, 1, false, [t](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    for (double cv : {0.5, -0.5}) {
      if (!InEllipse(u, v, 0, cv, 1, 0.5)) continue;
      const double iu = (f.hx - t) / f.hx, iv = (0.5 * f.hy - t) / f.hy;
      // A negative inner radius would be squared away and still cut a hole, so when the wall fills
      // a loop's height the loop is solid. With hy 5 and t 1, iv is 0.3 within the loop's 0.5. A
      // point in one loop's hole still gets tested against the other loop.
      if (iv <= 0 || !InEllipse(u, v, 0, cv, iu, iv)) return true;
    }
    return false;
  });
}

Shape Bell(LevelRng&) {
  return Make("bell", "bell", 1, 1, true, [](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    if (v < -0.75) return v >= -1 - kEps && u <= 0.2 + 0.4 / f.hx;
    if (v > 0.95) return false;
    const double t = (v + 0.75) / 1.7;  // 0 at the rim, 1 at the top
    // The early returns keep t between 0 and 1, so the root is defined. The width is 1 at the rim
    // and 0.3 at the top; the root makes it shrink fastest just above the rim, which gives the
    // flare. Above v = 0.65 it is held to at least 0.35.
    const double w = 1 - 0.55 * std::sqrt(t) - 0.15 * t;
    return u <= w + kEps || (v > 0.65 && u <= 0.35);
  });
}

Shape Snowflake(LevelRng& rng) {
  const double w = rng.Between(0.5, 0.7);
  return Make("snowflake", "snowflake", 1, 1, false, [w](double dx, double y, const ShapeFrame& f) {
    const double s = std::sqrt(3.0) / 2;
    // Mirroring turns the upright and the two slanted strokes into six arms 60 degrees apart,
    // since (s, 0.5) lies 30 degrees above the horizontal. The last two strokes are twigs on the
    // upright arms.
    static const Segments arms = {{0, -1, 0, 1},
                                  {0, 0, s, 0.5},
                                  {0, 0, s, -0.5},
                                  {0, 0.62, 0.28, 0.85},
                                  {0, -0.62, 0.28, -0.85}};
    return OnStrokes(dx, y, f, arms, w);
  });
}

Shape Sun(LevelRng&) {
  return Make("sun", "sun", 1, 1, false, [](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    if (InEllipse(u, v, 0, 0, 0.5, 0.5)) return true;
    for (int i = 0; i < 8; ++i) {
      const double a = kPi / 2 + kPi * i / 4;
      // Rays are discs centred at 0.86 with radius 0.16, so they start at 0.7 and leave a gap of
      // 0.2 around the core.
      const double cu = std::cos(a) * 0.86, cv = std::sin(a) * 0.86;
      if (cu >= -kEps && InEllipse(u, v, cu, cv, 0.16, 0.16)) return true;
    }
    return false;
  });
}

Shape Pawn(LevelRng&) {
  return Make("pawn", "pawn", 0.85, 1, true, [](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    if (InEllipse(u, v, 0, 0.68, 0.42, 0.32)) return true;
    // The body widens from 0.28 at v = 0.4 to 0.53 at -0.6, where the base takes over. The head
    // reaches down to 0.36, so it overlaps the body.
    if (v <= 0.4 && v >= -0.6) return u <= 0.28 + (0.4 - v) * 0.25 + kEps;
    return InBox(u, v, 0, -1, 0.95, -0.6);
  });
}

Shape Cloud(LevelRng&) {
  return Make("cloud", "cloud", 1, 0.7, true, [](double dx, double y, const ShapeFrame& f) {
    const auto [u, v] = Norm(dx, y, f);
    // The two puffs and the mirrored side puff overlap into one outline; the box fills the hollows
    // between them and gives a flat underside at v = -0.7.
    return InEllipse(u, v, 0, 0.2, 0.5, 0.75) || InEllipse(u, v, 0.6, -0.15, 0.42, 0.55) ||
           InBox(u, v, 0, -0.7, 0.9, -0.1);
  });
}

Shape Bone(LevelRng& rng) {
  const bool vertical = rng.Chance(0.4);
  return Make("bone", vertical ? "bone/vertical" : "bone", 1, vertical ? 1 : 0.65, true,
              [vertical](double dx, double y, const ShapeFrame& f) {
                const auto [u, v] = Norm(dx, y, f);
                // Taking |v| mirrors the knob top to bottom as dx does left to right, so one
                // ellipse gives all four. The shaft runs up to the knobs' centres, so they are
                // joined to it.
                if (vertical)
                  return (u <= 0.32 && std::abs(v) <= 0.8) ||
                         InEllipse(u, std::abs(v), 0.28, 0.8, 0.3, 0.22);
                return (std::abs(v) <= 0.35 && u <= 0.8) ||
                       InEllipse(u, std::abs(v), 0.8, 0.42, 0.22, 0.45);
              });
}

}  // namespace

const std::vector<ShapeFamily>& ShapeFamilies() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid. The name in a row repeats the family string its builder passes to Make, and the two
  // should be changed together. Rows with a lambda wrap the builder in Sized to set their own
  // minimum size.
  static const std::vector<ShapeFamily> families = {
      {"diamond", true, true, Diamond},
      {"circle", true, true, Circle},
      {"ring", false, false, Ring},
      {"heart", true, true, Heart},
      {"arrow", true, false, Arrow},
      {"pyramid", true, true, Pyramid},
      {"cross", true, false, Cross},
      {"saltire", false, false, Saltire},
      {"flower", false, false, Flower},
      {"stairs", true, true, Stairs},
      {"frame", false, false, Frame},
      {"letter", false, false, [](LevelRng& r) { return Sized(Letter(r), 0.8); }},
      {"hourglass", true, true, Hourglass},
      {"star", true, true, [](LevelRng& r) { return Sized(Star(r), 0.6); }},
      {"crown", true, false, Crown},
      {"house", true, true, House},
      {"tree", true, false, Tree},
      {"mushroom", true, true, Mushroom},
      {"butterfly", false, false, Butterfly},
      {"shield", true, true, Shield},
      {"chalice", false, false, Chalice},
      {"columns", false, false, Columns},
      {"dots", true, false, Dots},
      {"pictogram", false, false, [](LevelRng& r) { return Sized(Pictogram(r), 0.88); }},
      {"polygon", true, true, Polygon},
      {"bowl", false, false, Bowl},
      {"suit", true, true, Suit},
      {"key", false, false, [](LevelRng& r) { return Sized(Key(r), 0.85); }},
      {"anchor", false, false, [](LevelRng& r) { return Sized(Anchor(r), 0.85); }},
      {"chevrons", false, false, Chevrons},
      {"arch", false, true, Arch},
      {"twins", true, false, Twins},
      {"eight", false, false, [](LevelRng& r) { return Sized(Eight(r), 0.8); }},
      {"bell", true, true, Bell},
      {"snowflake", false, false, [](LevelRng& r) { return Sized(Snowflake(r), 0.8); }},
      {"sun", false, false, [](LevelRng& r) { return Sized(Sun(r), 0.8); }},
      {"pawn", true, false, Pawn},
      {"cloud", true, true, Cloud},
      {"bone", true, false, Bone},
  };
  return families;
}

}  // namespace tools
