#include "engine/render/Pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/render/Painter.h"
#include "engine/render/sdl/Fonts.h"
#include "engine/render/sdl/SurfaceUtil.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;

Color Hex(uint32_t rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.f, static_cast<float>(rgb & 0xff) / 255.f, a};
}
Color White(float a) {
  return {1, 1, 1, a};
}

// ---------------------------------------------------------------- emoji ----

// The tile kinds' pictograms: fruit, animals and objects that differ in
// colour and outline at a glance. Kind 0 is the editor's blank tile.
constexpr char32_t kTileEmoji[Pictures::kTileKinds] = {
    0,        // blank
    0x1F34E,  // red apple
    0x1F34C,  // banana
    0x1F347,  // grapes
    0x1F34A,  // tangerine
    0x1F349,  // watermelon
    0x1F95D,  // kiwi
    0x1F353,  // strawberry
    0x1F34D,  // pineapple
    0x1F955,  // carrot
    0x1F344,  // mushroom
    0x1F436,  // dog
    0x1F431,  // cat
    0x1F438,  // frog
    0x1F43C,  // panda
    0x1F98A,  // fox
    0x1F437,  // pig
    0x1F427,  // penguin
    0x1F419,  // octopus
    0x1F33B,  // sunflower
    0x1F48E,  // gem stone
    0x1F369,  // doughnut
};

const std::map<std::string, char32_t>& IconEmoji() {
  static const std::map<std::string, char32_t> icons = {
      {"icon_undo", 0x21A9},     {"icon_hint", 0x1FA84}, {"icon_shuffle", 0x1F500},
      {"booster_0", 0x21A9},     {"booster_1", 0x1FA84}, {"booster_2", 0x1F500},
      {"booster_lock", 0x1F512}, {"lock", 0x1F512},      {"chest_close", 0x1F381},
      {"star", 0x2B50},          {"hand", 0x1F446},      {"sound", 0x1F50A},
      {"music", 0x1F3B5},        {"pause", 0x23F8},      {"help", 0x2753},
      {"skins", 0x1F3A8},        {"home", 0x1F3E0},      {"restart", 0x1F504},
      {"play", 0x25B6},          {"close", 0x2716},      {"settings", 0x2699},
      {"trophy", 0x1F3C6},       {"gift", 0x1F381},      {"video", 0x1F3AC},
      {"heart", 0x2764},         {"share", 0x1F4E4},     {"rate", 0x1F44D},
      {"crown", 0x1F451},        {"check", 0x2705},      {"back", 0x2B05},
      {"next", 0x27A1},          {"map", 0x1F5FA},       {"coin", 0x1FA99},
      {"fire", 0x1F525},         {"sparkles", 0x2728},   {"party", 0x1F389},
      {"sad", 0x1F622},          {"hourglass", 0x23F3},  {"gem", 0x1F48E},
      {"bulb", 0x1F4A1},         {"plus", 0x2795},       {"pencil", 0x270F},
      {"save", 0x1F4BE},         {"trash", 0x1F5D1},     {"info", 0x2139},
      {"alert", 0x2757},         {"sun", 0x2600},        {"moon", 0x1F319},
  };
  return icons;
}

// The glyph as the font draws it, cropped to its visible pixels; nullptr without the font.
const Bitmap* EmojiGlyph(char32_t cp) {
  static std::map<char32_t, Bitmap> cache;
  if (auto it = cache.find(cp); it != cache.end())
    return it->second.empty() ? nullptr : &it->second;
  Bitmap& out = cache[cp];
  TTF_Font* font = Fonts::Get().Emoji();
  if (!font || !TTF_GlyphIsProvided32(font, cp)) return nullptr;
  SurfacePtr s(TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255}));
  if (!s) return nullptr;
  Bitmap b = ToBitmap(s.get());
  int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if ((b.at(x, y) >> 24) > 6) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < x0) return nullptr;
  out = Resample(b,
                 Rect{static_cast<float>(x0), static_cast<float>(y0),
                      static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)},
                 x1 - x0 + 1, y1 - y0 + 1);
  return &out;
}

// A drawn stand-in for a pictogram when the emoji font is missing: a
// coloured disc whose hue and mark follow the code point.
void FallbackMark(Painter& p, char32_t cp, Rect box) {
  const float h = static_cast<float>((cp * 2654435761u) % 360u);
  auto hsv = [](float hue, float s, float v) {
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60.f, 2.f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    if (hue < 60)
      r = c, g = x;
    else if (hue < 120)
      r = x, g = c;
    else if (hue < 180)
      g = c, b = x;
    else if (hue < 240)
      g = x, b = c;
    else if (hue < 300)
      r = x, b = c;
    else
      r = c, b = x;
    return Color{r + m, g + m, b + m, 1};
  };
  const float cx = box.x + box.width / 2, cy = box.y + box.height / 2,
              r = std::min(box.width, box.height) * 0.45f;
  p.Circle(cx, cy, r, Painter::Vertical(hsv(h, 0.55f, 1), hsv(h, 0.8f, 0.8f), cy - r, cy + r));
  const int shape = static_cast<int>(cp % 4);
  const Painter::Fill w = Painter::Solid(White(0.9f));
  if (shape == 0) p.Circle(cx, cy, r * 0.35f, w);
  if (shape == 1) p.RoundRect({cx - r * 0.35f, cy - r * 0.35f, r * 0.7f, r * 0.7f}, r * 0.1f, w);
  if (shape == 2)
    p.Shape(Painter::PolygonSdf(Painter::StarPoints(cx, cy, r * 0.5f, r * 0.22f, 5)), box, w);
  if (shape == 3)
    p.Shape(
        Painter::PolygonSdf(
            {{cx, cy - r * 0.45f}, {cx + r * 0.4f, cy}, {cx, cy + r * 0.45f}, {cx - r * 0.4f, cy}}),
        box, w);
}

void DrawEmoji(Painter& p, char32_t cp, Rect box, float opacity = 1) {
  if (const Bitmap* g = EmojiGlyph(cp))
    p.Picture(*g, box, true, opacity);
  else
    FallbackMark(p, cp, box);
}

// ------------------------------------------------------------- sprites ----

SpritePtr Make(const std::string& name, int w, int h, Insets pad, Insets border,
               std::function<Bitmap()> gen) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->width = w;
  s->height = h;
  s->pad = pad;
  s->border = border;
  s->generator = std::move(gen);
  return s;
}

SpritePtr EmojiSprite(const std::string& name, char32_t cp, int size = 128) {
  return Make(name, size, size, {}, {}, [cp, size] {
    Painter p(static_cast<float>(size), static_cast<float>(size));
    DrawEmoji(p, cp, {0, 0, static_cast<float>(size), static_cast<float>(size)});
    return p.Take();
  });
}

// -------------------------------------------------------------- tiles ----

constexpr Insets kTilePad{8, 14, 8, 6};

constexpr float kTileDensity = 1.5f;

// The body every tile shares: drawn once, copied for each kind.
const Bitmap& TileBody() {
  static const Bitmap body = [] {
    const float tw = 125, th = 130;
    Painter p(tw + kTilePad.left + kTilePad.right, th + kTilePad.top + kTilePad.bottom,
              kTileDensity);
    const float ox = kTilePad.left, oy = kTilePad.top;
    const Rect body{ox + 3, oy + 3, tw - 6, th - 5};
    const auto bodySdf = Painter::RoundRectSdf(body, 20);
    p.Shadow(bodySdf, body, {0, 5}, 7, Hex(0x3A2508, 0.42f));
    p.Shape(bodySdf, body,
            Painter::Vertical(Hex(0xE9C893), Hex(0xB9864D), body.y + body.height - 22,
                              body.y + body.height));
    const Rect face{body.x, body.y, body.width, body.height - 10};
    p.RoundRect(face, 20,
                Painter::Vertical(Hex(0xFFFEFA), Hex(0xF5E4C5), face.y, face.y + face.height));
    p.Stroke(Painter::RoundRectSdf(face, 20), face, 2.2f, Painter::Solid(Hex(0xE4CB9C, 0.95f)));
    p.RoundRect({face.x + 9, face.y + 5, face.width - 18, 20}, 10,
                Painter::Vertical(White(0.7f), White(0), face.y + 5, face.y + 25));
    return p.Take();
  }();
  return body;
}

Bitmap DrawTile(int kind) {
  const float tw = 125, th = 130;
  Painter p(tw + kTilePad.left + kTilePad.right, th + kTilePad.top + kTilePad.bottom, kTileDensity);
  p.bitmap() = TileBody();
  const Rect face{kTilePad.left + 3, kTilePad.top + 3, tw - 6, th - 15};
  if (kind == 0) {
    const Rect inner{face.x + 13, face.y + 12, face.width - 26, face.height - 24};
    p.Stroke(Painter::RoundRectSdf(inner, 12), inner, 3, Painter::Solid(Hex(0x8A7148, 0.28f)));
  } else {
    DrawEmoji(p, kTileEmoji[kind], {face.x + 13, face.y + 9, face.width - 26, face.height - 18});
  }
  return p.Take();
}

// ------------------------------------------------------------ buttons ----

struct Palette {
  uint32_t top, bottom, lip;
};

const std::map<std::string, Palette>& ButtonPalettes() {
  static const std::map<std::string, Palette> p = {
      {"green", {0x8FEA68, 0x3BB23B, 0x27832D}},  {"blue", {0x72D2FF, 0x2D8AEA, 0x1C5CAA}},
      {"orange", {0xFFCE5A, 0xFF8C1E, 0xC05C0B}}, {"red", {0xFF8F86, 0xEA4643, 0xA52A2A}},
      {"purple", {0xCBA2FF, 0x8C52EA, 0x5E2EAB}}, {"yellow", {0xFFF27A, 0xFFC61E, 0xC68F08}},
      {"white", {0xFFFFFF, 0xE6EAF2, 0xA9B2C6}},
  };
  return p;
}

Bitmap DrawButton(const Palette& c, float w, float h, float radius, Insets pad) {
  Painter p(w + pad.left + pad.right, h + pad.top + pad.bottom);
  const Rect full{pad.left, pad.top, w, h};
  const auto fullSdf = Painter::RoundRectSdf(full, radius);
  p.Shadow(fullSdf, full, {0, 6}, 10, Hex(0x000000, 0.32f));
  p.Shape(fullSdf, full, Painter::Solid(Hex(c.lip)));
  const Rect face{full.x, full.y, w, h - 12};
  p.RoundRect(face, radius,
              Painter::Vertical(Hex(c.top), Hex(c.bottom), face.y, face.y + face.height));
  p.RoundRect(
      {face.x + 16, face.y + 7, face.width - 32, face.height * 0.42f},
      std::min(24.f, face.height * 0.21f),
      Painter::Vertical(White(0.5f), White(0.06f), face.y + 7, face.y + 7 + face.height * 0.42f));
  p.Stroke(Painter::RoundRectSdf(face, radius), face, 3, Painter::Solid(White(0.22f)));
  return p.Take();
}

Bitmap DrawRoundButton(const Palette& c) {
  const float s = 150, pad = 12;
  Painter p(s + 2 * pad, s + 2 * pad + 8);
  const float cx = pad + s / 2, cy = pad + s / 2;
  const auto bodySdf = Painter::CircleSdf(cx, cy + 3, s / 2 - 3);
  p.Shadow(bodySdf, {pad, pad, s, s}, {0, 6}, 10, Hex(0x000000, 0.32f));
  p.Shape(bodySdf, {pad, pad, s, s + 6}, Painter::Solid(Hex(c.lip)));
  const float fr = s / 2 - 7;
  p.Circle(cx, cy - 3, fr, Painter::Vertical(Hex(c.top), Hex(c.bottom), cy - 3 - fr, cy - 3 + fr));
  p.RoundRect(
      {cx - fr * 0.62f, cy - 3 - fr * 0.86f, fr * 1.24f, fr * 0.7f}, fr * 0.35f,
      Painter::Vertical(White(0.5f), White(0.05f), cy - 3 - fr * 0.86f, cy - 3 - fr * 0.16f));
  p.Stroke(Painter::CircleSdf(cx, cy - 3, fr), {cx - fr, cy - 3 - fr, 2 * fr, 2 * fr}, 3,
           Painter::Solid(White(0.25f)));
  return p.Take();
}

// ---------------------------------------------------- frames and panels ----

Bitmap DrawCollectFrame() {
  const float w = 920, h = 170;
  const Insets pad{18, 28, 18, 14};
  Painter p(w + pad.left + pad.right, h + pad.top + pad.bottom);
  const Rect full{pad.left, pad.top, w, h};
  const auto sdf = Painter::RoundRectSdf(full, 46);
  p.Shadow(sdf, full, {0, 9}, 14, Hex(0x12082E, 0.45f));
  p.Shape(sdf, full, Painter::Vertical(Hex(0x8E7BF2), Hex(0x4F3BBD), full.y, full.y + h));
  p.Stroke(sdf, full, 4, Painter::Vertical(White(0.55f), White(0.08f), full.y, full.y + h));
  for (int i = 0; i < 7; ++i) {
    const float cx = pad.left + w / 2 + static_cast<float>(i - 3) * 125.f, cy = pad.top + h / 2;
    const Rect well{cx - 57, cy - 63, 114, 126};
    const auto wsdf = Painter::RoundRectSdf(well, 24);
    p.Shape(wsdf, well,
            Painter::Vertical(Hex(0x2B1D7C), Hex(0x3D2C98), well.y, well.y + well.height));
    // A dark inner edge at the top and a light one at the bottom: the well looks sunk in.
    p.Stroke(wsdf, well, 5,
             Painter::Vertical(Hex(0x160C4A, 0.7f), Hex(0x160C4A, 0), well.y, well.y + 30));
    p.Stroke(
        wsdf, well, 2.5f,
        Painter::Vertical(White(0), White(0.3f), well.y + well.height - 30, well.y + well.height));
  }
  return p.Take();
}

Bitmap DrawPanel() {
  const float w = 300, h = 300;
  const Insets pad{30, 44, 30, 22};
  Painter p(w + pad.left + pad.right, h + pad.top + pad.bottom);
  const Rect full{pad.left, pad.top, w, h};
  const auto sdf = Painter::RoundRectSdf(full, 72);
  p.Shadow(sdf, full, {0, 16}, 26, Hex(0x000000, 0.42f));
  p.Shape(sdf, full, Painter::Vertical(Hex(0xFFD671), Hex(0xF0962C), full.y, full.y + 200));
  p.Stroke(sdf, full, 3.5f, Painter::Solid(White(0.55f)));
  const Rect body{full.x + 18, full.y + 18, w - 36, h - 36};
  const auto bsdf = Painter::RoundRectSdf(body, 56);
  p.Shape(bsdf, body, Painter::Vertical(Hex(0xFFFAEE), Hex(0xFDEACB), body.y, body.y + h - 36));
  p.Stroke(bsdf, body, 4, Painter::Solid(Hex(0xE39B47, 0.65f)));
  return p.Take();
}

Bitmap DrawInset(uint32_t top, uint32_t bottom, uint32_t edge, float w, float h, float r) {
  Painter p(w, h);
  const Rect full{0, 0, w, h};
  const auto sdf = Painter::RoundRectSdf(full, r);
  p.Shape(sdf, full, Painter::Vertical(Hex(top), Hex(bottom), 0, h * 0.4f));
  p.Stroke(sdf, full, 5, Painter::Vertical(Hex(edge, 0.55f), Hex(edge, 0), 0, 24));
  p.Stroke(sdf, full, 2, Painter::Solid(Hex(edge, 0.8f)));
  return p.Take();
}

Bitmap DrawCard() {
  const float w = 200, h = 200;
  const Insets pad{14, 22, 14, 8};
  Painter p(w + pad.left + pad.right, h + pad.top + pad.bottom);
  const Rect full{pad.left, pad.top, w, h};
  const auto sdf = Painter::RoundRectSdf(full, 38);
  p.Shadow(sdf, full, {0, 7}, 12, Hex(0x1A1030, 0.28f));
  p.Shape(sdf, full, Painter::Vertical(Hex(0xFFFFFF), Hex(0xF1F3F9), full.y, full.y + h));
  p.Stroke(sdf, full, 2, Painter::Solid(Hex(0xD6DCEA)));
  return p.Take();
}

Bitmap DrawTopBar() {
  const float w = 300, h = 230;
  const Insets pad{0, 26, 0, 0};
  Painter p(w, h + pad.bottom);
  const Rect full{0, -80, w, h + 80};
  const auto sdf = Painter::RoundRectSdf(full, 60);
  p.Shadow(sdf, full, {0, 8}, 16, Hex(0x140A30, 0.25f));
  p.Shape(sdf, full, Painter::Vertical(White(0.62f), White(0.48f), 0, h));
  p.Stroke(sdf, full, 3, Painter::Solid(White(0.75f)));
  return p.Take();
}

Bitmap DrawStarBarBg() {
  const float w = 420, h = 56;
  Painter p(w, h);
  const Rect full{0, 0, w, h};
  const auto sdf = Painter::RoundRectSdf(full, h / 2);
  p.Shape(sdf, full, Painter::Vertical(Hex(0x22154F, 0.62f), Hex(0x3B2A78, 0.5f), 0, h));
  p.Stroke(sdf, full, 3, Painter::Solid(White(0.8f)));
  return p.Take();
}

Bitmap DrawStarBarFill() {
  const float w = 400, h = 40;
  Painter p(w, h);
  const Rect full{0, 0, w, h};
  p.RoundRect(full, h / 2, Painter::Vertical(Hex(0xFFEE6E), Hex(0xFF9A18), 0, h));
  p.RoundRect({8, 4, w - 16, 13}, 6.5f, Painter::Vertical(White(0.6f), White(0.1f), 4, 17));
  return p.Take();
}

Bitmap DrawBadge(uint32_t top, uint32_t bottom) {
  const float s = 64, pad = 5;
  Painter p(s + 2 * pad, s + 2 * pad + 3);
  const float c = pad + s / 2;
  p.Shadow(Painter::CircleSdf(c, c, s / 2), {pad, pad, s, s}, {0, 3}, 4, Hex(0, 0.35f));
  p.Circle(c, c, s / 2, Painter::Solid(White(1)));
  p.Circle(c, c, s / 2 - 5, Painter::Vertical(Hex(top), Hex(bottom), c - s / 2, c + s / 2));
  return p.Take();
}

Bitmap DrawOffLine() {
  Painter p(128, 128);
  p.Shape(Painter::SegmentSdf({22, 22}, {106, 106}, 24), {0, 0, 128, 128},
          Painter::Solid(White(1)));
  p.Shape(Painter::SegmentSdf({22, 22}, {106, 106}, 14), {0, 0, 128, 128},
          Painter::Solid(Hex(0xE83E3A)));
  return p.Take();
}

Bitmap DrawGlow() {
  Painter p(300, 300);
  p.Circle(150, 150, 150, [](float x, float y) {
    const float d = std::sqrt((x - 150) * (x - 150) + (y - 150) * (y - 150)) / 150.f;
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
    return std::fabs(d - 46) - 7;
  };
  p.Shape(ring, {0, 0, 120, 120}, [](float x, float y) {
    const float t = (std::atan2(y - 60, x - 60) + kPi) / (2 * kPi);
    return Color{1, 1, 1, 0.12f + 0.88f * t};
  });
  return p.Take();
}

Bitmap DrawSelectFrame() {
  const float s = 220;
  Painter p(s, s);
  const Rect full{4, 4, s - 8, s - 8};
  p.Stroke(Painter::RoundRectSdf(full, 44), full, 14, Painter::Solid(White(1)));
  const Rect inner{7, 7, s - 14, s - 14};
  p.Stroke(Painter::RoundRectSdf(inner, 41), inner, 8,
           Painter::Vertical(Hex(0x6BF08A), Hex(0x22B24C), 0, s));
  return p.Take();
}

Bitmap StarEmpty() {
  Painter p(128, 128);
  DrawEmoji(p, 0x2B50, {0, 0, 128, 128});
  Bitmap b = p.Take();
  for (uint32_t& px : b.pixels) {
    const float r = static_cast<float>((px >> 16) & 0xff), g = static_cast<float>((px >> 8) & 0xff),
                bl = static_cast<float>(px & 0xff);
    const float l = (0.3f * r + 0.59f * g + 0.11f * bl) / 255.f;
    const Color c{0.32f + 0.28f * l, 0.3f + 0.28f * l, 0.46f + 0.3f * l,
                  static_cast<float>(px >> 24) / 255.f * 0.85f};
    px = PackColor(c);
  }
  return b;
}

Bitmap ChestOpen() {
  Painter p(128, 128);
  p.Circle(64, 64, 64, [](float x, float y) {
    const float d = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64)) / 64.f;
    return Color{1, 0.9f, 0.45f, 0.85f * std::pow(std::max(0.f, 1 - d), 1.3f)};
  });
  DrawEmoji(p, 0x1F48E, {22, 24, 84, 84});
  DrawEmoji(p, 0x2728, {82, 4, 40, 40});
  DrawEmoji(p, 0x2728, {4, 78, 30, 30});
  return p.Take();
}

// -------------------------------------------------------------- skins ----

struct SkinLook {
  uint32_t top, bottom;
  int pattern;
  float patternAlpha;
};

constexpr SkinLook kSkins[Pictures::kSkins] = {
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
  const SkinLook& s = kSkins[std::clamp(index, 0, Pictures::kSkins - 1)];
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

// ------------------------------------------------------------ registry ----

using Builder = std::function<SpritePtr(const std::string&)>;

const std::map<std::string, Builder>& Builders() {
  static const std::map<std::string, Builder> builders = [] {
    std::map<std::string, Builder> m;
    for (int k = 0; k < Pictures::kTileKinds; ++k) {
      m["tile_" + std::to_string(k)] = [k](const std::string& n) {
        return Make(n, 125, 130, kTilePad, {}, [k] { return DrawTile(k); });
      };
      m["pictogram_" + std::to_string(k)] = [k](const std::string& n) {
        return Make(n, 128, 128, {}, {}, [k] {
          Painter p(128, 128);
          if (k == 0)
            p.Stroke(Painter::RoundRectSdf({14, 14, 100, 100}, 14), {14, 14, 100, 100}, 4,
                     Painter::Solid(Hex(0x8A7148, 0.4f)));
          else
            DrawEmoji(p, kTileEmoji[k], {0, 0, 128, 128});
          return p.Take();
        });
      };
    }
    for (auto& [name, cp] : IconEmoji())
      m[name] = [cp = cp](const std::string& n) { return EmojiSprite(n, cp); };
    m["star_empty"] = [](const std::string& n) { return Make(n, 128, 128, {}, {}, StarEmpty); };
    m["chest_open"] = [](const std::string& n) { return Make(n, 128, 128, {}, {}, ChestOpen); };
    m["collect_frame"] = [](const std::string& n) {
      return Make(n, 920, 170, {18, 28, 18, 14}, {}, DrawCollectFrame);
    };
    for (auto& [color, pal] : ButtonPalettes()) {
      m["button_" + color] = [pal = pal](const std::string& n) {
        const Insets pad{14, 22, 14, 8};
        return Make(n, 200, 130, pad, {56, 62, 56, 50},
                    [pal, pad] { return DrawButton(pal, 200, 130, 50, pad); });
      };
      m["button_round_" + color] = [pal = pal](const std::string& n) {
        return Make(n, 150, 150, {12, 20, 12, 12}, {}, [pal] { return DrawRoundButton(pal); });
      };
    }
    // Nine-slice frames are made small and stretched to the size they are shown at.
    m["panel"] = [](const std::string& n) {
      return Make(n, 300, 300, {30, 44, 30, 22}, {110, 110, 110, 110}, DrawPanel);
    };
    m["panel_header"] = [](const std::string& n) {
      const Insets pad{14, 22, 14, 8};
      return Make(n, 300, 140, pad, {60, 66, 60, 54}, [pad] {
        return DrawButton({0xFF9472, 0xEE523F, 0xB1372B}, 300, 140, 48, pad);
      });
    };
    m["panel_inner"] = [](const std::string& n) {
      return Make(n, 120, 120, {}, {40, 40, 40, 40},
                  [] { return DrawInset(0xEFD09F, 0xF9E8C8, 0xC99A5A, 120, 120, 32); });
    };
    m["card"] = [](const std::string& n) {
      return Make(n, 200, 200, {14, 22, 14, 8}, {50, 50, 50, 50}, DrawCard);
    };
    m["topbar"] = [](const std::string& n) {
      return Make(n, 300, 230, {0, 26, 0, 0}, {70, 70, 70, 0}, DrawTopBar);
    };
    m["starbar_bg"] = [](const std::string& n) {
      return Make(n, 420, 56, {}, {28, 28, 28, 28}, DrawStarBarBg);
    };
    m["starbar_fill"] = [](const std::string& n) {
      return Make(n, 400, 40, {}, {20, 20, 20, 20}, DrawStarBarFill);
    };
    m["white"] = [](const std::string& n) {
      return Make(n, 8, 8, {}, {}, [] { return Bitmap(8, 8, 0xffffffff); });
    };
    m["round_rect"] = [](const std::string& n) {
      return Make(n, 100, 100, {}, {36, 36, 36, 36}, [] {
        Painter p(100, 100);
        p.RoundRect({0, 0, 100, 100}, 30, Painter::Solid(White(1)));
        return p.Take();
      });
    };
    m["circle"] = [](const std::string& n) {
      return Make(n, 100, 100, {}, {}, [] {
        Painter p(100, 100, 2);
        p.Circle(50, 50, 50, Painter::Solid(White(1)));
        return p.Take();
      });
    };
    m["badge"] = [](const std::string& n) {
      return Make(n, 64, 64, {5, 8, 5, 5}, {}, [] { return DrawBadge(0xFF6E6E, 0xDD2E2E); });
    };
    m["badge_green"] = [](const std::string& n) {
      return Make(n, 64, 64, {5, 8, 5, 5}, {}, [] { return DrawBadge(0x62E277, 0x25A53B); });
    };
    m["off_line"] = [](const std::string& n) { return Make(n, 128, 128, {}, {}, DrawOffLine); };
    m["glow"] = [](const std::string& n) { return Make(n, 300, 300, {}, {}, DrawGlow); };
    m["rays"] = [](const std::string& n) { return Make(n, 600, 600, {}, {}, DrawRays); };
    m["loading_ring"] = [](const std::string& n) {
      return Make(n, 120, 120, {}, {}, DrawLoadingRing);
    };
    m["select_frame"] = [](const std::string& n) {
      return Make(n, 220, 220, {}, {60, 60, 60, 60}, DrawSelectFrame);
    };
    const std::pair<const char*, Palette> cells[] = {
        {"level_cell", {0x72D2FF, 0x2D8AEA, 0x1C5CAA}},
        {"level_cell_locked", {0xD3D8E2, 0x9AA3B6, 0x6C7488}},
        {"level_cell_current", {0xFFCE5A, 0xFF8C1E, 0xC05C0B}}};
    for (auto& [name, pal] : cells)
      m[name] = [pal = pal](const std::string& n) {
        const Insets pad{12, 20, 12, 8};
        return Make(n, 160, 160, pad, {54, 58, 54, 50},
                    [pal, pad] { return DrawButton(pal, 160, 160, 40, pad); });
      };
    for (int s = 0; s < Pictures::kSkins; ++s) {
      // Half resolution: soft gradients and light patterns lose nothing, and it is made four times
      // faster.
      m["skin_" + std::to_string(s)] = [s](const std::string& n) {
        return Make(n, 1080, 1920, {}, {}, [s] { return DrawSkin(s, 540, 960, 2); });
      };
      m["skin_icon_" + std::to_string(s)] = [s](const std::string& n) {
        return Make(n, 200, 200, {8, 14, 8, 8}, {}, [s] { return DrawSkinIcon(s); });
      };
    }
    return m;
  }();
  return builders;
}

std::map<std::string, SpritePtr>& Cache() {
  static std::map<std::string, SpritePtr> cache;
  return cache;
}

SpritePtr Placeholder(const std::string& name) {
  static std::set<std::string> reported;
  if (reported.insert(name).second)
    Log::Error("no picture is named \"" + name + "\"; showing a placeholder");
  return Make(name, 128, 128, {}, {}, [] {
    Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) b.at(x, y) = ((x / 8 + y / 8) & 1) ? 0xffff00ff : 0xff202020;
    return b;
  });
}

}  // namespace

char32_t Pictures::TileEmoji(int kind) {
  return kind >= 0 && kind < kTileKinds ? kTileEmoji[kind] : 0;
}

bool Pictures::Has(const std::string& name) {
  if (Builders().count(name)) return true;
  if (name.rfind("emoji_", 0) == 0) {
    char* end = nullptr;
    const unsigned long cp = std::strtoul(name.c_str() + 6, &end, 16);
    return end && *end == 0 && cp > 0 && cp <= 0x10FFFF;
  }
  return false;
}

std::vector<std::string> Pictures::Names() {
  std::vector<std::string> out;
  for (auto& [n, b] : Builders()) out.push_back(n);
  return out;
}

SpritePtr Pictures::Get(const std::string& name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  SpritePtr s;
  if (auto it = Builders().find(name); it != Builders().end()) {
    s = it->second(name);
  } else if (Has(name)) {
    s = EmojiSprite(name, static_cast<char32_t>(std::strtoul(name.c_str() + 6, nullptr, 16)));
  } else {
    s = Placeholder(name);
  }
  cache[name] = s;
  return s;
}

}  // namespace engine
