// Pixels: the offscreen backend, screenshots, named pictures, text,
// nine-slice stretching and clipping. Checks are about where things are
// drawn (pixels differ from the background), not exact images.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "engine/Application.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/Pictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/Fonts.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SoftBlit.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "support/NodeSkips.h"

using namespace engine;

namespace {

// Draws small scenes into an offscreen picture of 1080 x 1920 and samples the pixels. The fixture
// owns the application, the renderer and the draw list; a test places objects, calls Frame() and
// checks areas of the bitmap it returns. World positions start at the centre with y upwards, 100
// pixels to a unit, while pixels count down from the top left. The font tests run in processes of
// their own, and the bitmap tests call the resampling and blending functions directly, without a
// scene.
constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1};

// Compares the four 8-bit channels one by one, alpha included. With the default tolerance a
// channel may be off by 3 but not by 4, which absorbs rounding.
bool NearColor(uint32_t a, uint32_t b, int tol = 3) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(static_cast<int>((a >> s) & 0xff) - static_cast<int>((b >> s) & 0xff)) > tol)
      return false;
  return true;
}

class Render : public ::testing::Test {
 protected:
  // A constructor cannot use ASSERT, so a failed Create is only recorded here. Tests of this
  // fixture therefore begin with ASSERT_TRUE(renderer) before they draw.
  Render() {
    app.camera().backgroundColor = kBackground;
    std::string error;
    renderer = SdlOffscreenRenderer::Create(1080, 1920, error);
    EXPECT_TRUE(renderer) << error;
  }
  Bitmap Frame() {
    DrawScene(app, *renderer, list);
    return renderer->Pixels();
  }
  // A size of 125 x 130 scaled by 0.01 is 1.25 x 1.3 world units, so the tile covers 125 x 130
  // pixels around its position.
  GameObject* Tile(Vec2 world, int kind = 1) {
    GameObject* o = app.scene().CreateObject("tile");
    o->localPosition = world;
    o->localScale = {0.01f, 0.01f, 1};
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Pictures::Get("tile_" + std::to_string(kind));
    sr->size = {125, 130};
    sr->sortingLayerName = "tile";
    return o;
  }
  // Share of pixels in a screen rectangle that differ from the background.
  static float Covered(const Bitmap& b, int x0, int y0, int x1, int y1) {
    // The right and bottom edges, x1 and y1, are not included. The rectangle must lie within the
    // bitmap.
    const uint32_t bg = PackColor(kBackground);
    int n = 0, diff = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        ++n;
        if (!NearColor(b.at(x, y), bg)) ++diff;
      }
    // An empty rectangle counts as uncovered, which avoids a division by zero.
    return n ? static_cast<float>(diff) / static_cast<float>(n) : 0.f;
  }

  Application app;
  std::unique_ptr<SdlOffscreenRenderer> renderer;
  DrawList list;
};

TEST_F(Render, SpriteIsDrawnWhereItStands) {
  ASSERT_TRUE(renderer);
  Tile({2, 3});  // 200 px right of, 300 px above the centre: (740, 660)
  const Bitmap b = Frame();
  // The tile spans about 677 to 802 across and 595 to 725 down, so this 100 x 100 square lies
  // wholly inside it. The last 5% allows for face pixels that happen to be close to the
  // background.
  EXPECT_GT(Covered(b, 740 - 50, 660 - 50, 740 + 50, 660 + 50), 0.95f);
  EXPECT_EQ(Covered(b, 0, 0, 500, 500), 0.f);
  EXPECT_EQ(Covered(b, 740 - 50, 900, 740 + 50, 1000), 0.f);
}

// A released picture is made again when next drawn, and nothing the
// renderer made of its old pixels is drawn or kept: the generator here
// makes a different colour each time to tell them apart. An untinted
// picture is kept once; its first tint adds the untinted copy the other
// tints start from.
TEST_F(Render, ReleasedPicturesAreMadeAgainAndTheirCachedCopiesGo) {
  ASSERT_TRUE(renderer);
  int made = 0;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "released";
  sprite->width = 125;
  sprite->height = 130;
  sprite->generator = [&made] { return Bitmap(125, 130, ++made == 1 ? 0xffff0000u : 0xff0000ffu); };
  auto other = std::make_shared<Sprite>();
  other->name = "kept";
  other->width = 125;
  other->height = 130;
  other->generator = [] { return Bitmap(125, 130, 0xff00ff00u); };
  GameObject* a = Tile({-2, 0});
  a->GetComponent<SpriteRenderer>()->sprite = sprite;
  GameObject* b = Tile({2, 0});
  b->GetComponent<SpriteRenderer>()->sprite = other;
  EXPECT_TRUE(NearColor(Frame().at(340, 960), 0xffff0000u));
  const size_t both = renderer->stats().cacheBytes;
  const unsigned generation = sprite->generation();
  EXPECT_TRUE(sprite->made());

  sprite->Release();
  EXPECT_FALSE(sprite->made());
  EXPECT_NE(sprite->generation(), generation);
  EXPECT_EQ(made, 1);  // made again on use, not on release
  const Bitmap again = Frame();
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(NearColor(again.at(340, 960), 0xff0000ffu));
  EXPECT_TRUE(NearColor(again.at(740, 960), 0xff00ff00u));
  EXPECT_EQ(renderer->stats().cacheBytes, both);

  // Released while not on screen: its copy goes with the next frame drawn.
  a->SetActive(false);
  sprite->Release();
  Frame();
  const size_t one = renderer->stats().cacheBytes;
  EXPECT_NEAR(static_cast<double>(one), both / 2.0, both * 0.05);

  // A tint keeps the untinted picture as well: three pictures of one size.
  b->GetComponent<SpriteRenderer>()->color = {0.5f, 0.5f, 0.5f, 1};
  EXPECT_TRUE(NearColor(Frame().at(740, 960), 0xff008000u));
  EXPECT_NEAR(static_cast<double>(renderer->stats().cacheBytes), one * 3.0, one * 0.1);
  EXPECT_EQ(made, 2);
}

TEST_F(Render, CoveredTintDarkensAndRotationStillDraws) {
  ASSERT_TRUE(renderer);
  // The three tiles are centred at (340, 960), (740, 960) and (540, 1360) on screen.
  GameObject* a = Tile({-2, 0});
  GameObject* b = Tile({2, 0});
  b->GetComponent<SpriteRenderer>()->color = {0.5f, 0.5f, 0.5f, 1};
  GameObject* c = Tile({0, -4});
  c->localRotation = 30;
  const Bitmap px = Frame();
  // A plain sum of red, green and blue, from 0 to 765. A tint of one half should about halve it;
  // the limit of 0.6 leaves room for rounding.
  auto lum = [&](int x, int y) {
    const uint32_t p = px.at(x, y);
    return ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
  };
  // The same spot of the tile face, near its top-left corner.
  EXPECT_LT(lum(740 - 45, 960 - 50), lum(340 - 45, 960 - 50) * 0.6);
  // The corners of this square are about 42 pixels from the centre, less than the 62.5 to the
  // tile's nearest edge, so it is covered at any rotation.
  EXPECT_GT(Covered(px, 540 - 30, 1360 - 30, 540 + 30, 1360 + 30), 0.95f);
  (void)a;
}

TEST_F(Render, ScreenshotWritesThePngAtTheScreenSize) {
  ASSERT_TRUE(renderer);
  Tile({0, 0});
  // The process id keeps test processes running at the same time from sharing a file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("stackmatch_render_test_" + std::to_string(getpid()) + ".png"))
                               .string();
  // Removes a leftover picture, so that the one loaded below must come from this run.
  std::remove(path.c_str());
  ASSERT_TRUE(RenderToPng(app, path));
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  // Gives the pixels the same channel order as PackColor, whatever format the file was loaded in.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  ASSERT_NE(argb, nullptr);
  EXPECT_EQ(argb->w, 1080);
  EXPECT_EQ(argb->h, 1920);
  auto at = [&](int x, int y) {
    // The pitch is in bytes and may include padding, so the row step is pitch / 4 and not the
    // width.
    return static_cast<uint32_t*>(argb->pixels)[y * (argb->pitch / 4) + x];
  };
  EXPECT_FALSE(NearColor(at(540, 960), PackColor(kBackground)));
  EXPECT_TRUE(NearColor(at(20, 20), PackColor(kBackground)));
  SDL_FreeSurface(argb);
  std::remove(path.c_str());
  EXPECT_FALSE(RenderToPng(app, "/nonexistent-folder/x.png"));
}

TEST_F(Render, TextAndOutlineLandInTheirBox) {
  ASSERT_TRUE(renderer);
  GameObject* ui = app.scene().CreateObject("ui");
  ui->AddComponent<RectTransform>();
  ui->AddComponent<CanvasScaler>();
  GameObject* label = app.scene().CreateObject("label", ui);
  auto* rt = label->AddComponent<RectTransform>();
  rt->sizeDelta = {500, 120};
  rt->SetAnchoredPosition({0, 400});  // box: x 290..790, y 500..620 on screen
  auto* t = label->AddComponent<Text>();
  t->text = "Level <size=80>05</size>";
  t->fontSize = 60;
  t->color = {1, 1, 0, 1};
  t->outline = true;
  t->outlineColor = Color::Black();
  const Bitmap b = Frame();
  EXPECT_GT(Covered(b, 290, 500, 790, 620), 0.1f);
  // The box ends at y = 620, so from 700 down nothing may be drawn.
  EXPECT_EQ(Covered(b, 0, 700, 1080, 1920), 0.f);
  int black = 0, yellow = 0;
  for (int y = 500; y < 620; ++y)
    for (int x = 290; x < 790; ++x) {
      const uint32_t p = b.at(x, y);
      // The background is about (26, 51, 77). Its red is already more than 20 away from black, so
      // it is not counted as outline.
      if (NearColor(p, 0xff000000, 20)) ++black;
      if (NearColor(p, 0xffffff00, 20)) ++yellow;
    }
  EXPECT_GT(black, 200);
  EXPECT_GT(yellow, 200);
}

TEST_F(Render, RectMaskClipsItsChildren) {
  ASSERT_TRUE(renderer);
  GameObject* mask = app.scene().CreateObject("mask");
  mask->AddComponent<RectMask>()->size = {1, 1};  // world units: 100 x 100 px at the centre
  GameObject* child = app.scene().CreateObject("big", mask);
  auto* img = child->AddComponent<Image>();
  img->size = {5, 5};
  img->color = {1, 0, 0, 1};
  const Bitmap b = Frame();
  EXPECT_TRUE(NearColor(b.at(540, 960), 0xffff0000));
  EXPECT_TRUE(NearColor(b.at(540 + 80, 960), PackColor(kBackground)));
  EXPECT_TRUE(NearColor(b.at(540, 960 - 80), PackColor(kBackground)));
}

#if GTEST_HAS_DEATH_TEST
// A system without the fonts: a clear message naming the package to install,
// and the pictures and text carry on without them. Each case runs in a fresh
// process whose fontconfig sees no fonts at all.
void WithoutFonts() {
  // One file per process: ctest runs the two cases at once, and a file being
  // rewritten by the other one reads as no configuration at all.
  const auto conf = std::filesystem::temp_directory_path() /
                    ("stackmatch_no_fonts_" + std::to_string(getpid()) + ".conf");
  if (FILE* f = std::fopen(conf.string().c_str(), "w")) {
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
    std::fclose(f);
  }
  setenv("FONTCONFIG_FILE", conf.string().c_str(), 1);
}
#endif

TEST(FontsDeathTest, MissingEmojiFontNamesItsPackage) {
#if GTEST_HAS_DEATH_TEST
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        WithoutFonts();
        const Bitmap* b = Pictures::Get("tile_1")->pixels();
        std::exit(b && !b->IsOpaque() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "install the Debian package fonts-noto-color-emoji");
#else
  SKIP_IN_NODE("processes for death tests");
#endif
}

TEST(FontsDeathTest, MissingTextFontNamesItsPackage) {
#if GTEST_HAS_DEATH_TEST
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        WithoutFonts();
        Fonts::Get().Text(20, false);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "install the Debian package fonts-dejavu-core");
#else
  SKIP_IN_NODE("processes for death tests");
#endif
}

TEST(Bitmaps, ResampleKeepsColourAtTransparentEdges) {
  // Red on the left half, fully transparent black on the right.
  Bitmap b(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) b.at(x, y) = 0xffff0000;
  const Bitmap small = Resample(b, 3, 3);
  // The middle pixel covers source columns 2.67 to 5.33, half red and half transparent, so its
  // alpha is near 0x80. Averaging colours without weighting them by alpha would also halve the
  // red.
  const uint32_t mid = small.at(1, 1);
  EXPECT_GT(mid >> 24, 0x40u);
  EXPECT_LT(mid >> 24, 0xd0u);
  EXPECT_EQ((mid >> 16) & 0xff, 0xffu);  // still pure red, not darkened
  EXPECT_EQ(mid & 0xffff, 0u);
  const Bitmap big = Resample(b, 32, 32);
  EXPECT_EQ(big.at(0, 0), 0xffff0000u);
  EXPECT_EQ(big.at(31, 31) >> 24, 0u);
}

TEST(Bitmaps, SlicedStretchKeepsBordersAtTheirSize) {
  const SpritePtr s = Pictures::Get("button_green");
  const Bitmap* src = s->pixels();
  ASSERT_NE(src, nullptr);
  // The picture has padding around the sprite, so the columns that must not stretch are the
  // padding plus the border.
  const int border = static_cast<int>(s->pad.left + s->border.left);
  const Bitmap wide =
      ResampleSliced(*src,
                     {s->pad.left + s->border.left, s->pad.bottom + s->border.bottom,
                      s->pad.right + s->border.right, s->pad.top + s->border.top},
                     1.f, src->width * 3, src->height);
  // Only the width grows, threefold, so rows still match one to one. The right side is compared
  // inwards from its edge, over the same number of columns as the left.
  for (int y = 0; y < src->height; ++y)
    for (int x = 0; x < border; ++x) {
      ASSERT_EQ(wide.at(x, y), src->at(x, y)) << x << "," << y;
      ASSERT_EQ(wide.at(wide.width - 1 - x, y), src->at(src->width - 1 - x, y)) << x << "," << y;
    }
}

TEST(Bitmaps, FastBlitMatchesReferenceBlending) {
  // A fixed seed gives the same pixels on each run, so a failing index can be reproduced.
  std::mt19937 rng(7);
  Bitmap src(37, 5), dst(40, 8);
  for (auto& p : src.pixels) {
    // A quarter of the pixels are fully transparent, about three sixteenths are forced opaque and
    // the rest take a random alpha, so both extremes turn up often.
    const uint32_t a = rng() % 4 == 0 ? 0 : rng() % 4 == 0 ? 255 : rng() % 256;
    p = (a << 24) | (rng() & 0xffffff);
  }
  for (auto& p : dst.pixels) p = 0xff000000 | (rng() & 0xffffff);
  for (uint32_t opacity : {255u, 128u}) {
    Bitmap expect = dst;
    // The reference takes opacity as a fraction and SoftBlit as 0 to 255, so 128 becomes about
    // 0.502 here.
    BlendOver(expect, src, 2, 1, static_cast<float>(opacity) / 255.f);
    Bitmap got = dst;
    const SoftPicture pic = MakeSoftPicture(src);
    SoftTarget t{got.pixels.data(), got.width, got.height, got.width, 0, 0, got.width, got.height};
    SoftBlit(t, pic, 2, 1, opacity);
    for (size_t i = 0; i < got.pixels.size(); ++i)
      ASSERT_TRUE(NearColor(got.pixels[i], expect.pixels[i], 3)) << i << " at opacity " << opacity;
    // Clipping keeps everything outside the clip untouched.
    Bitmap clipped = dst;
    // The last four numbers are the clip's left, top, right and bottom, not a size: columns 10 to
    // 19 and rows 2 to 3 may change.
    SoftTarget c{clipped.pixels.data(), clipped.width, clipped.height, clipped.width, 10, 2, 20, 4};
    SoftBlit(c, pic, 2, 1, opacity);
    for (int y = 0; y < clipped.height; ++y)
      for (int x = 0; x < clipped.width; ++x) {
        const bool inside = x >= 10 && x < 20 && y >= 2 && y < 4;
        // Inside, the result must equal the unclipped one exactly, so clipping may not shift which
        // source pixel lands where.
        ASSERT_EQ(clipped.at(x, y), inside ? got.at(x, y) : dst.at(x, y)) << x << "," << y;
      }
  }
}

TEST(SoftBlend, EveryVectorWidthBlendsExactlyAsPlainCode) {
  const std::vector<SoftBlendWay> ways = SoftBlendWays();
  ASSERT_GE(ways.size(), 1u);
  ASSERT_STREQ(ways[0].name, "scalar");
  std::string inUse = SoftBlendInUse();
  bool found = false;
  for (const SoftBlendWay& w : ways) found = found || inUse == w.name;
  EXPECT_TRUE(found) << "the way in use is one this machine has: " << inUse;
  // Premultiplied sources of every alpha over varied backgrounds.
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  std::vector<uint32_t> src(67), under(67);
  for (size_t i = 0; i < src.size(); ++i) {
    const uint32_t a = i < 3 ? (i == 0 ? 0u : i == 1 ? 255u : 1u) : next() >> 24;
    uint32_t p = a << 24;
    for (int c = 0; c < 3; ++c) p |= (((next() >> 24) * a / 255) & 0xff) << (c * 8);
    src[i] = p;
    under[i] = next() | 0xff000000u;
  }
  for (const uint32_t k : {255u, 254u, 128u, 1u, 0u})
    for (const int n : {1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 33, 67}) {
      std::vector<uint32_t> want = under;
      ways[0].run(want.data(), src.data(), n, k);
      for (size_t w = 1; w < ways.size(); ++w) {
        std::vector<uint32_t> got = under;
        ways[w].run(got.data(), src.data(), n, k);
        ASSERT_EQ(got, want) << ways[w].name << ", " << n << " pixels at " << k;
      }
    }
}

}  // namespace
