// The silhouette families the level generator draws from: diamonds, rings,
// hearts, arrows, letters, flowers, pictograms and so on. Every shape is a
// test "is this point inside" on the board plane, written in terms of the
// distance from the vertical centre line, so every sampled layout mirrors
// onto itself.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tools {

// The generator's own random source: a fixed-seed Mersenne Twister with
// integer and real draws defined here (the standard distributions differ
// between libraries, and the shipped file must be the same everywhere).
class LevelRng {
 public:
  explicit LevelRng(std::uint32_t seed) : engine_(seed) {}
  // Uniform integer in [lo, hiExclusive); lo when the range is empty.
  int Range(int lo, int hiExclusive);
  // Uniform real in [0, 1).
  double Unit();
  double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  bool Chance(double p) { return Unit() < p; }

 private:
  std::mt19937 engine_;
};

// Where a shape sits on the board, in cells: half width, half height and the
// height of its centre (the centre line is always x = 4).
struct ShapeFrame {
  double hx = 4;
  double hy = 4.5;
  double cy = 4.5;
};

// One concrete silhouette: a family with its variant parameters drawn.
struct Shape {
  std::string family;   // "heart", "ring", "letter", ...
  std::string variant;  // "heart", "ring/thin", "letter/H", ...
  double aspectX = 1;   // share of the widest frame the shape likes to use
  double aspectY = 1;
  bool solid = true;     // solid shapes stack as pyramids, open ones as towers
  double minSize = 0.4;  // below this share of the widest frame it no longer reads
  // dx: distance from the centre line (>= 0); y: height on the board.
  std::function<bool(double dx, double y, const ShapeFrame&)> inside;
};

struct ShapeFamily {
  std::string name;
  bool compact = false;  // reads well small and shallow (breather levels)
  bool deep = false;     // can carry many layers (peak levels)
  std::function<Shape(LevelRng&)> make;
};

// Every family, in a fixed order.
const std::vector<ShapeFamily>& ShapeFamilies();

}  // namespace tools
