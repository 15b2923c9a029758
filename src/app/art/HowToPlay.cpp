// The how-to-play pages' pictures: the rules shown with the game's own tiles
// and a small tray, so a page says at a glance what its line says in words.
// They hold no text, so they serve every language.
#include <initializer_list>
#include <vector>

#include "app/art/ArtKit.h"
#include "engine/render/Emoji.h"
#include "game/GameData.h"

namespace app::art {

namespace {

constexpr float kW = 500, kH = 440;
constexpr float kDensity = 1.5f;
constexpr float kTileW = 60, kTileH = 62.4f;  // a tray's tile: the board's shape, smaller
constexpr float kSlotPitch = 62;
constexpr char32_t kHandUp = 0x1F446;

// A tile of that kind with its body at r; grey when covered, as on the board.
void TileAt(Painter& p, int kind, Rect r, bool isCovered = false) {
  Bitmap tile = DrawTile(kind);
  if (isCovered) engine::Tint(tile, {0.58f, 0.58f, 0.64f, 1});
  const float s = r.width / 125.f;
  p.Picture(
      tile,
      {r.x - kTilePad.left * s, r.y - kTilePad.top * s, (125 + kTilePad.left + kTilePad.right) * s,
       (130 + kTilePad.top + kTilePad.bottom) * s},
      false);
}

// The collect frame in small around its centre: seven wells, the given kinds
// from the left (0 leaves a well empty).
Rect Tray(Painter& p, float cx, float cy, std::initializer_list<int> kinds) {
  const int slots = game::GameData::collectFrameHoldNum;
  const float w = slots * kSlotPitch + 22, h = kTileH + 26;
  const Rect full{cx - w / 2, cy - h / 2, w, h};
  const auto sdf = Painter::RoundRectSdf(full, 22);
  p.Shadow(sdf, full, {0, 4}, 7, Hex(0x12082E, 0.35f));
  p.Shape(sdf, full, Painter::Vertical(Hex(0x8E7BF2), Hex(0x4F3BBD), full.y, full.y + h));
  p.Stroke(sdf, full, 2.5f, Painter::Solid(White(0.45f)));
  std::vector<int> list(kinds);
  for (int i = 0; i < slots; ++i) {
    const float sx = full.x + 11 + i * kSlotPitch;
    const Rect well{sx + 2, cy - kTileH / 2 - 2, kSlotPitch - 4, kTileH + 4};
    p.RoundRect(well, 12,
                Painter::Vertical(Hex(0x2B1D7C), Hex(0x3D2C98), well.y, well.y + well.height));
    if (i < static_cast<int>(list.size()) && list[i] > 0)
      TileAt(p, list[i], {sx + 1, cy - kTileH / 2, kTileW, kTileH});
  }
  return full;
}

// A thick arrow from a to b with its head at b.
void Arrow(Painter& p, engine::Vec2 a, engine::Vec2 b, Color c) {
  const engine::Vec2 d = b - a;
  const float len = d.Length();
  if (len <= 0) return;
  const engine::Vec2 u = d * (1 / len), n{-u.y, u.x};
  const float head = 30;
  const engine::Vec2 base = b - u * head;
  const Rect bounds{std::min(a.x, b.x) - 40, std::min(a.y, b.y) - 40, std::abs(d.x) + 80,
                    std::abs(d.y) + 80};
  const auto shaft = Painter::SegmentSdf(a, base, 14);
  p.Shadow(shaft, bounds, {0, 3}, 4, Hex(0x000000, 0.18f));
  p.Shape(shaft, bounds, Painter::Solid(c));
  p.Shape(Painter::PolygonSdf({b, base + n * 24, base - n * 24}), bounds, Painter::Solid(c));
}

// A little four-pointed sparkle.
void Sparkle(Painter& p, float cx, float cy, float r, Color c) {
  const auto pts = Painter::StarPoints(cx, cy, r, r * 0.3f, 4);
  p.Shape(Painter::PolygonSdf(pts), {cx - r, cy - r, 2 * r, 2 * r}, Painter::Solid(c));
}

constexpr Color kArrow{1.f, 0.62f, 0.16f, 1};
constexpr Color kGold{1.f, 0.84f, 0.25f, 1};

// Tap a free tile: a tile on top of two covered ones, the finger on it, and
// the same tile in the tray below.
Bitmap DrawTapPage() {
  Painter p(kW, kH, kDensity);
  const float bw = 96, bh = 100;
  TileAt(p, 3, {250 - bw - 4, 50, bw, bh}, true);
  TileAt(p, 5, {254, 50, bw, bh}, true);
  TileAt(p, 1, {250 - bw / 2, 100, bw, bh});
  engine::DrawEmoji(p, kHandUp, {262, 176, 86, 86});
  Arrow(p, {205, 222}, {90, 322}, kArrow);
  Tray(p, kW / 2, 372, {1});
  return p.Take();
}

// Three alike clear: the tray with a triple and one more tile, then the
// tray after the clear, the triple gone in sparkles.
Bitmap DrawTriplePage() {
  Painter p(kW, kH, kDensity);
  const Rect before = Tray(p, kW / 2, 80, {7, 7, 7, 4});
  // A glow ring around the triple.
  const Rect triple{before.x + 8, before.y + 6, 3 * kSlotPitch + 6, before.height - 12};
  p.Stroke(Painter::RoundRectSdf(triple, 16),
           {triple.x - 2, triple.y - 2, triple.width + 4, triple.height + 4}, 5,
           Painter::Solid(kGold));
  Arrow(p, {kW / 2, 150}, {kW / 2, 262}, kArrow);
  const Rect after = Tray(p, kW / 2, 340, {4});
  const float y = after.y - 22;
  Sparkle(p, after.x + 60, y, 24, kGold);
  Sparkle(p, after.x + 120, y - 20, 30, {1, 1, 1, 1});
  Sparkle(p, after.x + 190, y + 4, 22, kGold);
  Sparkle(p, after.x + 300, y - 14, 26, kGold);
  Sparkle(p, after.x + 372, y + 2, 18, {1, 1, 1, 1});
  return p.Take();
}

// A full tray: seven kinds, no triple, ringed in red under a red cross.
Bitmap DrawFullPage() {
  Painter p(kW, kH, kDensity);
  const Color red{0.9f, 0.22f, 0.22f, 1};
  const float cx = kW / 2, cy = 110;
  p.Shadow(Painter::CircleSdf(cx, cy, 70), {cx - 90, cy - 90, 180, 180}, {0, 5}, 8,
           Hex(0x000000, 0.25f));
  p.Circle(cx, cy, 70, Painter::Vertical(Hex(0xFF7A6E), Hex(0xD9302A), cy - 70, cy + 70));
  p.Stroke(Painter::CircleSdf(cx, cy, 70), {cx - 72, cy - 72, 144, 144}, 5,
           Painter::Solid(White(0.7f)));
  const Rect cross{cx - 50, cy - 50, 100, 100};
  p.Shape(Painter::SegmentSdf({cx - 30, cy - 30}, {cx + 30, cy + 30}, 18), cross,
          Painter::Solid({1, 1, 1, 1}));
  p.Shape(Painter::SegmentSdf({cx + 30, cy - 30}, {cx - 30, cy + 30}, 18), cross,
          Painter::Solid({1, 1, 1, 1}));
  const Rect tray = Tray(p, kW / 2, 320, {1, 2, 3, 4, 5, 6, 11});
  const Rect ring{tray.x - 6, tray.y - 6, tray.width + 12, tray.height + 12};
  p.Stroke(Painter::RoundRectSdf(ring, 26),
           {ring.x - 2, ring.y - 2, ring.width + 4, ring.height + 4}, 6, Painter::Solid(red));
  return p.Take();
}

// The three boosters, each over what it does: a tile back out of the tray,
// three alike fetched, the board's tiles mixed.
Bitmap DrawBoostersPage() {
  Painter p(kW, kH, kDensity);
  const char32_t icons[3] = {0x21A9, 0x1FA84, 0x1F500};
  for (int i = 0; i < 3; ++i) {
    const float cx = 88 + i * 162.f, cy = 96, r = 66;
    const auto sdf = Painter::CircleSdf(cx, cy, r);
    const Rect box{cx - r - 10, cy - r - 10, 2 * r + 20, 2 * r + 30};
    p.Shadow(sdf, box, {0, 6}, 6, Hex(0x2A0D55, 0.35f));
    p.Circle(cx, cy, r, Painter::Vertical(Hex(0xB88AF5), Hex(0x7440D6), cy - r, cy + r));
    p.Stroke(sdf, box, 4, Painter::Solid(White(0.55f)));
    engine::DrawEmoji(p, icons[i], {cx - 40, cy - 40, 80, 80});
  }
  // Undo: a tile lifted from the tray back up.
  TileAt(p, 2, {58, 300, kTileW, kTileH});
  Arrow(p, {88, 292}, {88, 196}, kArrow);
  // Hint: three alike.
  for (int k = 0; k < 3; ++k)
    TileAt(p, 8, {250 - 30 + (k - 1) * 46.f, 230 + k * 34.f, kTileW, kTileH});
  // Shuffle: two tiles trading places.
  TileAt(p, 12, {362, 250, kTileW, kTileH});
  TileAt(p, 15, {424, 310, kTileW, kTileH});
  Arrow(p, {400, 232}, {470, 286}, kArrow);
  Arrow(p, {446, 394}, {376, 340}, kArrow);
  return p.Take();
}

}  // namespace

void AddHowToPlay() {
  using Generator = Bitmap (*)();
  const Generator pages[] = {DrawTapPage, DrawTriplePage, DrawFullPage, DrawBoostersPage};
  for (int i = 0; i < 4; ++i)
    Add("howto_" + std::to_string(i), static_cast<int>(kW), static_cast<int>(kH), {}, {}, pages[i]);
}

}  // namespace app::art
