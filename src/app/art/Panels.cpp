// The collect frame, the panels and their parts (header, inner field,
// cards), the top bar and the star bar.
#include <cmath>

#include "app/art/ArtKit.h"
#include "game/GameConstants.h"
#include "game/GameData.h"

namespace app::art {

namespace {

// The frame's soft shadow reaches this far past its footprint.
constexpr Insets kCollectFramePad{18, 28, 18, 14};
// Equal on all sides, unlike the frame's pad, because the glow is not shifted downwards.
constexpr Insets kFrameWarningPad{26, 26, 26, 26};

// A canvas of the tray's footprint with `pad` around it; `full` is the footprint.
Painter TrayCanvas(Insets pad, Rect& full) {
  // The tray and its warning both take their footprint from here, so the two pictures line up once
  // their pads are discounted. Whatever `full` held before is overwritten.
  const float w = game::kCollectFrameWidth, h = game::kCollectFrameHeight;
  full = {pad.left, pad.top, w, h};
  return Painter(w + pad.left + pad.right, h + pad.top + pad.bottom);
}

// Shared by the tray and its warning; with different radii the glow would leave the tray's edge at
// the corners.
constexpr float kTrayRadius = 46;

Bitmap DrawCollectFrame() {
  const float w = game::kCollectFrameWidth, h = game::kCollectFrameHeight;
  const Insets pad = kCollectFramePad;
  Rect full;
  Painter p = TrayCanvas(pad, full);
  const auto sdf = Painter::RoundRectSdf(full, kTrayRadius);
  // The shadow is shifted 9 down, which is why the bottom pad (28) is twice the top one (14).
  p.Shadow(sdf, full, {0, 9}, 14, Hex(0x12082E, 0.45f));
  p.Shape(sdf, full, Painter::Vertical(Hex(0x8E7BF2), Hex(0x4F3BBD), full.y, full.y + h));
  p.Stroke(sdf, full, 4, Painter::Vertical(White(0.55f), White(0.08f), full.y, full.y + h));
  // One well per slot, the slots a tile width apart around the centre.
  const int slots = game::GameData::collectFrameHoldNum;
  for (int i = 0; i < slots; ++i) {
    // Offsets run evenly either side of zero: with seven slots, i = 0 gives -3, i = 3 gives 0 and
    // i = 6 gives 3 tile widths. The halving is done in float, so an even count centres too, on
    // half steps.
    const float cx = pad.left + w / 2 +
                     (static_cast<float>(i) - static_cast<float>(slots - 1) / 2) *
                         game::GameData::TileSize.x,
                cy = pad.top + h / 2;
    // The 114 x 126 well is centred on (cx, cy) by its half sizes 57 and 63, so change those
    // together. A slot pitch under 114 would make neighbouring wells overlap.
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

// A soft red glow along the tray's edge, inside and out, clear of its wells.
// A thick red rim around the tray with a glow outside it: seen at a glance.
Bitmap DrawFrameWarning() {
  Rect full;
  Painter p = TrayCanvas(kFrameWarningPad, full);
  const auto edge = Painter::RoundRectSdf(full, kTrayRadius);
  const auto ring = [edge](float x, float y) { return std::fabs(edge(x, y)) - 9; };
  const Rect bounds{full.x - 14, full.y - 14, full.width + 28, full.height + 28};
  p.Shadow(ring, bounds, {0, 0}, 18, Hex(0xFF1E1E, 1.f));
  p.Shape(ring, bounds, Painter::Vertical(Hex(0xFF6A55), Hex(0xE8202A), full.y, full.y + 170));
  return p.Take();
}

// The last empty slot's glow: a warm red light filling the well.
Bitmap DrawSlotGlow() {
  const float w = 114, h = 126;
  Painter p(w, h);
  const Rect well{0, 0, w, h};
  const auto sdf = Painter::RoundRectSdf(well, 24);
  p.Shape(sdf, well, Painter::Vertical(Hex(0xFF7A5C, 0.9f), Hex(0xE8262E, 0.9f), 0, h));
  p.Stroke(sdf, well, 6, Painter::Solid(Hex(0xFFE0D0, 0.95f)));
  return p.Take();
}

// A raised card of the look's size inside its padding, where its shadow falls:
// the painter, with the card's rectangle in full.
struct RaisedLook {
  float width, height;
  Insets pad;
  float radius;
  engine::Vec2 shadowOffset;
  float shadowBlur;
  Color shadow;
  Painter::Fill fill;  // given the card's rectangle
  float edgeWidth;
  Color edge;
};

Painter DrawRaised(const RaisedLook& look, Rect& full) {
  const Insets& pad = look.pad;
  Painter p(look.width + pad.left + pad.right, look.height + pad.top + pad.bottom);
  full = {pad.left, pad.top, look.width, look.height};
  const auto sdf = Painter::RoundRectSdf(full, look.radius);
  p.Shadow(sdf, full, look.shadowOffset, look.shadowBlur, look.shadow);
  p.Shape(sdf, full, look.fill);
  p.Stroke(sdf, full, look.edgeWidth, Painter::Solid(look.edge));
  return p;
}

constexpr Insets kPanelPad{30, 44, 30, 22};
constexpr Insets kCardPad{14, 22, 14, 8};

Bitmap DrawPanel() {
  const float w = 300, h = 300;
  Rect full;
  Painter p = DrawRaised(
      {w,
       h,
       kPanelPad,
       72,
       {0, 16},
       26,
       Hex(0x000000, 0.42f),
       Painter::Vertical(Hex(0xFFD671), Hex(0xF0962C), kPanelPad.top, kPanelPad.top + 200),
       3.5f,
       White(0.55f)},
      full);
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
  // Shades only the top 24 units of the edge, which makes the field look sunk in; the thin stroke
  // after it outlines the whole shape.
  p.Stroke(sdf, full, 5, Painter::Vertical(Hex(edge, 0.55f), Hex(edge, 0), 0, 24));
  p.Stroke(sdf, full, 2, Painter::Solid(Hex(edge, 0.8f)));
  return p.Take();
}

Bitmap DrawCard() {
  const float w = 200, h = 200;
  Rect full;
  Painter p =
      DrawRaised({w,
                  h,
                  kCardPad,
                  38,
                  {0, 7},
                  12,
                  Hex(0x1A1030, 0.28f),
                  Painter::Vertical(Hex(0xFFFFFF), Hex(0xF1F3F9), kCardPad.top, kCardPad.top + h),
                  2,
                  Hex(0xD6DCEA)},
                 full);
  return p.Take();
}

// The top bar's glass; a side card (the wide play screen's) is rounded at the top too.
Bitmap DrawGlass(bool isCard) {
  const float w = 300, h = 230;
  const Insets pad{0, 26, 0, 0};
  Painter p(w, h + pad.bottom);
  const Rect full = isCard ? Rect{0, 0, w, h} : Rect{0, -80, w, h + 80};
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
  // A gloss strip from y 4 to 17, its radius half its height so that its ends are round like the
  // bar's.
  p.RoundRect({8, 4, w - 16, 13}, 6.5f, Painter::Vertical(White(0.6f), White(0.1f), 4, 17));
  return p.Take();
}

}  // namespace

void AddPanels() {
  Add("collect_frame", static_cast<int>(game::kCollectFrameWidth),
      static_cast<int>(game::kCollectFrameHeight), kCollectFramePad, {}, DrawCollectFrame);
  Add("frame_warning", static_cast<int>(game::kCollectFrameWidth),
      static_cast<int>(game::kCollectFrameHeight), kFrameWarningPad, {}, DrawFrameWarning);
  Add("slot_glow", 114, 126, {}, {}, DrawSlotGlow);
  // Nine-slice frames are made small and stretched to the size they are shown at.
  Add("panel", 300, 300, kPanelPad, {110, 110, 110, 110}, DrawPanel);
  const Insets headerPad{14, 22, 14, 8};
  Add("panel_header", 300, 140, headerPad, {60, 66, 60, 54}, [headerPad] {
    return DrawButton({0xFF9472, 0xEE523F, 0xB1372B}, 300, 140, 48, headerPad);
  });
  Add("panel_inner", 120, 120, {}, {40, 40, 40, 40},
      [] { return DrawInset(0xEFD09F, 0xF9E8C8, 0xC99A5A, 120, 120, 32); });
  Add("card", 200, 200, kCardPad, {50, 50, 50, 50}, DrawCard);
  Add("topbar", 300, 230, {0, 26, 0, 0}, {70, 70, 70, 0}, [] { return DrawGlass(false); });
  Add("sidecard", 300, 230, {0, 26, 0, 0}, {70, 70, 70, 70}, [] { return DrawGlass(true); });
  Add("starbar_bg", 420, 56, {}, {28, 28, 28, 28}, DrawStarBarBg);
  Add("starbar_fill", 400, 40, {}, {20, 20, 20, 20}, DrawStarBarFill);
}

}  // namespace app::art
