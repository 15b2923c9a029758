// Plain white shapes to tint (backdrops, fills), and the glow, rays and
// loading ring shown behind content.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/art/ArtKit.h"

namespace app::art {

namespace {

// Adds plain white shapes and three radial effects to the picture list by name, each with the
// function that draws it. The effects are computed per pixel from the distance and angle to the
// canvas centre, so their centre constants must stay half the canvas size. The drawing functions
// share no state.
constexpr float kPi = std::numbers::pi_v<float>;

Bitmap DrawGlow() {
  Painter p(300, 300);
  p.Circle(150, 150, 150, [](float x, float y) {
    const float d = std::sqrt((x - 150) * (x - 150) + (y - 150) * (y - 150)) / 150.f;
    // The max keeps the base of the power from going negative on rim pixels just past d = 1, which
    // would give NaN.
    const float a = std::pow(std::max(0.f, 1.f - d), 1.6f);
    return Color{1, 0.93f - 0.15f * d, 0.55f - 0.3f * d, 0.9f * a};
  });
  return p.Take();
}

Bitmap DrawRays() {
  Painter p(600, 600);
  p.Circle(300, 300, 300, [](float x, float y) {
    const float dx = x - 300, dy = y - 300;
    const float d = std::sqrt(dx * dx + dy * dy) / 300.f;
    // Splits the turn into 14 sectors, t running 0 to 1 in each; a whole number leaves no seam
    // where atan2 wraps.
    const float t = std::fmod((std::atan2(dy, dx) + kPi) / (2 * kPi) * 14.f, 1.f);
    const float ray = SmoothStep(0.0f, 0.08f, t) * (1 - SmoothStep(0.42f, 0.5f, t));
    return Color{1, 0.97f, 0.8f, 0.42f * ray * (1 - SmoothStep(0.25f, 1.f, d))};
  });
  return p.Take();
}

Bitmap DrawLoadingRing() {
  Painter p(120, 120);
  const auto ring = [](float x, float y) {
    const float d = std::sqrt((x - 60) * (x - 60) + (y - 60) * (y - 60));
    // Negative between radii 39 and 53, which makes the band 14 units thick.
    return std::fabs(d - 46) - 7;
  };
  p.Shape(ring, {0, 0, 120, 120}, [](float x, float y) {
    const float t = (std::atan2(y - 60, x - 60) + kPi) / (2 * kPi);
    return Color{1, 1, 1, 0.12f + 0.88f * t};
  });
  return p.Take();
}

}  // namespace

void AddBackgrounds() {
  Add("white", 8, 8, {}, {}, [] { return Bitmap(8, 8, 0xffffffff); });
  // The 36-unit borders exceed the corner radius of 30, so stretching leaves the corners round.
  Add("round_rect", 100, 100, {}, {36, 36, 36, 36}, [] {
    Painter p(100, 100);
    p.RoundRect({0, 0, 100, 100}, 30, Painter::Solid(White(1)));
    return p.Take();
  });
  Add("circle", 100, 100, {}, {}, [] {
    Painter p(100, 100, 2);
    p.Circle(50, 50, 50, Painter::Solid(White(1)));
    return p.Take();
  });
  // The level editor's grid: a free cell of the layer being painted, tinted by the board.
  Add("edit_cell", 125, 130, {}, {}, [] {
    Painter p(125, 130);
    const engine::Rect face{6, 6, 113, 118};
    p.RoundRect(face, 18, Painter::Solid(White(0.16f)));
    p.Stroke(Painter::RoundRectSdf(face, 18), face, 4, Painter::Solid(White(0.9f)));
    return p.Take();
  });
  Add("glow", 300, 300, {}, {}, DrawGlow);
  Add("rays", 600, 600, {}, {}, DrawRays);
  Add("loading_ring", 120, 120, {}, {}, DrawLoadingRing);
}

}  // namespace app::art
