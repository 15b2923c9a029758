// The game's pictures: every name has visible pixels, the tile kinds and the
// skins look apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/art/Art.h"
#include "engine/render/Pictures.h"
#include "game/GameConstants.h"
#include "game/Tutorial.h"

using namespace engine;

namespace {

// Draws the game's named pictures and inspects their pixels. Each test registers the pictures
// first and then looks them up by name. The first test needs one visible pixel per picture, and
// the second compares tiles pairwise through NearColor, which lets each of the four colour bytes
// differ by up to tol, so that slight shading differences do not count.
bool NearColor(uint32_t a, uint32_t b, int tol) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(static_cast<int>((a >> s) & 0xff) - static_cast<int>((b >> s) & 0xff)) > tol)
      return false;
  return true;
}

TEST(Pictures, EveryNamedPictureHasPixels) {
  app::art::AddGamePictures();
  for (const std::string& name : Pictures::Names()) {
    // Of the big skins only "skin_0" is drawn here; "skin_1" is skipped, while "skin_icon_1"
    // contains "icon" and stays in.
    if (name.rfind("skin_", 0) == 0 && name.find("icon") == std::string::npos && name != "skin_0")
      continue;  // big; one is enough
    const Bitmap* b = Pictures::Get(name)->pixels();
    ASSERT_NE(b, nullptr) << name;
    bool visible = false;
    // The top byte is alpha, so one pixel that is not fully transparent is enough.
    for (uint32_t p : b->pixels) visible = visible || (p >> 24) > 0;
    EXPECT_TRUE(visible) << name;
  }
  // Unknown names: a visible stand-in, never nothing.
  EXPECT_FALSE(Pictures::Has("no_such_picture"));
  ASSERT_NE(Pictures::Get("no_such_picture"), nullptr);
  EXPECT_NE(Pictures::Get("no_such_picture")->pixels(), nullptr);
  EXPECT_TRUE(Pictures::Has("emoji_1F34E"));
  EXPECT_FALSE(Pictures::Has("emoji_zz"));
  EXPECT_EQ(Pictures::Get("tile_3"), Pictures::Get("tile_3"));  // made once
}

TEST(Pictures, TileKindsAreDistinctAndSkinsDiffer) {
  app::art::AddGamePictures();
  std::vector<const Bitmap*> tiles;
  for (int k = 0; k < game::kTilePictureCount; ++k)
    tiles.push_back(Pictures::Get("tile_" + std::to_string(k))->pixels());
  for (int a = 0; a < game::kTilePictureCount; ++a)
    for (int b = a + 1; b < game::kTilePictureCount; ++b) {
      // The loop below indexes both bitmaps by the first one's size, so a mismatch has to stop the
      // test.
      ASSERT_EQ(tiles[a]->pixels.size(), tiles[b]->pixels.size());
      int diff = 0;
      for (size_t i = 0; i < tiles[a]->pixels.size(); ++i)
        diff += !NearColor(tiles[a]->pixels[i], tiles[b]->pixels[i], 24);
      // More than a twentieth must differ: of 10000 pixels, at least 501.
      EXPECT_GT(diff, static_cast<int>(tiles[a]->pixels.size() / 20))
          << "tiles " << a << " and " << b << " look alike";
    }
  // Skin previews: twelve different looks.
  for (int a = 0; a < game::kSkinCount; ++a)
    for (int b = a + 1; b < game::kSkinCount; ++b) {
      const Bitmap* pa = Pictures::Get("skin_icon_" + std::to_string(a))->pixels();
      const Bitmap* pb = Pictures::Get("skin_icon_" + std::to_string(b))->pixels();
      // Whole pixel arrays are compared, so a single different pixel passes, a looser demand than
      // the one on tiles.
      EXPECT_NE(pa->pixels, pb->pixels) << a << " " << b;
    }
}

}  // namespace

// How a player with another colour vision (or a greyscale screen) sees the tile
// kinds: each pictogram on the tile's cream face, shrunk to a small tile's size,
// passed through a colour-vision simulation, then compared pixel by pixel in
// CIELAB. Two kinds alike there rely on colour alone to be told apart.
namespace vision {

struct Lab {
  double l, a, b;
};

double ToLinear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Linear-RGB matrices of full dichromacy (Machado, Oliveira and Fernandes 2009).
using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kProtan{{{0.152286, 1.052583, -0.204868},
                          {0.114503, 0.786281, 0.099216},
                          {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeutan{{{0.367322, 0.860646, -0.227968},
                          {0.280085, 0.672501, 0.047413},
                          {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritan{{{1.255528, -0.076749, -0.178779},
                          {-0.078411, 0.930809, 0.147602},
                          {0.004733, 0.691367, 0.303900}}};

enum class Kind { normal, grey, protan, deutan, tritan };

Lab Perceive(double r, double g, double b, Kind kind) {
  auto apply = [&](const Matrix& m) {
    const double nr = m[0][0] * r + m[0][1] * g + m[0][2] * b;
    const double ng = m[1][0] * r + m[1][1] * g + m[1][2] * b;
    const double nb = m[2][0] * r + m[2][1] * g + m[2][2] * b;
    r = std::clamp(nr, 0.0, 1.0), g = std::clamp(ng, 0.0, 1.0), b = std::clamp(nb, 0.0, 1.0);
  };
  switch (kind) {
    case Kind::normal:
      break;
    case Kind::grey:
      r = g = b = 0.2126 * r + 0.7152 * g + 0.0722 * b;
      break;
    case Kind::protan:
      apply(kProtan);
      break;
    case Kind::deutan:
      apply(kDeutan);
      break;
    case Kind::tritan:
      apply(kTritan);
      break;
  }
  // D65 white; the grey case lands on the neutral axis.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The pictogram over the face colour, as `side` x `side` linear RGB pixels.
std::vector<std::array<double, 3>> OnFace(const Bitmap& pictogram, int side) {
  const Bitmap small = Resample(pictogram, side, side);
  const double face[3] = {ToLinear(0xFF / 255.0), ToLinear(0xFB / 255.0), ToLinear(0xF0 / 255.0)};
  std::vector<std::array<double, 3>> out;
  for (uint32_t p : small.pixels) {
    const double a = (p >> 24) / 255.0;
    std::array<double, 3> c{};
    for (int i = 0; i < 3; ++i) {
      const double s = ((p >> (16 - 8 * i)) & 0xff) / 255.0;
      // Resample keeps straight (not premultiplied) colour.
      c[i] = ToLinear(s) * a + face[i] * (1 - a);
    }
    out.push_back(c);
  }
  return out;
}

double MeanDeltaE(const std::vector<Lab>& a, const std::vector<Lab>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i)
    sum += std::sqrt((a[i].l - b[i].l) * (a[i].l - b[i].l) + (a[i].a - b[i].a) * (a[i].a - b[i].a) +
                     (a[i].b - b[i].b) * (a[i].b - b[i].b));
  return sum / static_cast<double>(a.size());
}

}  // namespace vision

TEST(Pictures, TileKindsStayApartWithoutColour) {
  using vision::Kind;
  app::art::AddGamePictures();
  constexpr int kSide = 24;  // about the pictogram on a small phone's tile
  std::vector<std::vector<std::array<double, 3>>> faces;
  for (int k = 1; k <= game::kTileKinds; ++k)
    faces.push_back(
        vision::OnFace(*Pictures::Get("pictogram_" + std::to_string(k))->pixels(), kSide));
  const struct {
    Kind kind;
    const char* name;
    // The least mean colour difference two kinds may have. Greyscale keeps
    // only lightness, so its pairs sit closer; a red apple and a tangerine
    // (round fruit apart by colour alone) fell to 15.5 for deuteranopia, a
    // cat and a pig to 7.9 in grey and 14.4 for tritanopia.
    double minDeltaE;
  } kVisions[] = {{Kind::normal, "normal", 19},
                  {Kind::grey, "greyscale", 8.5},
                  {Kind::protan, "protanopia", 17},
                  {Kind::deutan, "deuteranopia", 17},
                  {Kind::tritan, "tritanopia", 17}};
  for (const auto& v : kVisions) {
    std::vector<std::vector<vision::Lab>> seen;
    for (const auto& face : faces) {
      std::vector<vision::Lab> lab;
      for (const auto& c : face) lab.push_back(vision::Perceive(c[0], c[1], c[2], v.kind));
      seen.push_back(std::move(lab));
    }
    double closest = 1e9;
    int ca = 0, cb = 0;
    for (size_t a = 0; a < seen.size(); ++a)
      for (size_t b = a + 1; b < seen.size(); ++b) {
        const double d = vision::MeanDeltaE(seen[a], seen[b]);
        if (d < closest) closest = d, ca = static_cast<int>(a) + 1, cb = static_cast<int>(b) + 1;
      }
    EXPECT_GE(closest, v.minDeltaE) << v.name << ": kinds " << ca << " and " << cb << " look alike";
  }
}

namespace {

// The tutorial rests the hand's fingertip on its target: the tip it reckons
// with is the top of the pointing finger in the hand's picture.
TEST(Pictures, TheHandsFingertipIsWhereTheTutorialPutsIt) {
  app::art::AddGamePictures();
  const Bitmap* b = Pictures::Get("hand")->pixels();
  ASSERT_NE(b, nullptr);
  auto opaque = [b](int x, int y) { return (b->at(x, y) >> 24) > 128; };
  int top = -1;
  for (int y = 0; y < b->height && top < 0; ++y)
    for (int x = 0; x < b->width && top < 0; ++x)
      if (opaque(x, y)) top = y;
  ASSERT_GE(top, 0);
  const Vec2 tip = game::Tutorial::kFingertip;
  // The finger's middle a little below its top, where it is as wide as it gets.
  const int row = static_cast<int>(std::lround((0.5f - tip.y) * b->height));
  int left = -1, right = -1;
  for (int x = 0; x < b->width; ++x)
    if (opaque(x, row)) {
      if (left < 0) left = x;
      right = x;
    }
  ASSERT_GE(left, 0) << "the fingertip's row is empty";
  EXPECT_NEAR(row, top, 0.08f * b->height) << "the tip lies just below the finger's top";
  EXPECT_LT(right - left, 0.25f * b->width) << "one finger, not the hand, at the tip's row";
  const float middle = (left + right + 1) / 2.f / b->width - 0.5f;
  EXPECT_NEAR(middle, tip.x, 0.03f) << "the tip lies in the finger's middle";
}

}  // namespace
