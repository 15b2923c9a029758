// The win panel's reward art: the new-record ribbon and the glow of a charged
// chest; the level map's locked cell with its padlock drawn in.
#include <algorithm>
#include <cmath>

#include "app/art/ArtKit.h"
#include "engine/render/Emoji.h"

namespace app::art {

namespace {

// A red ribbon with a white edge and a soft shadow, for the "NEW!" label.
Bitmap NewRecordBadge() {
  Painter p(190, 96);
  const Rect body{8, 8, 174, 78};
  p.Shadow(Painter::RoundRectSdf(body, 30), {0, 0, 190, 96}, {0, 5}, 6, Color{0.3f, 0, 0.1f, 0.4f});
  p.RoundRect(body, 30, Painter::Vertical(Hex(0xFF6B6B), Hex(0xD62848), 8, 86));
  p.Stroke(Painter::RoundRectSdf(body, 30), body, 5, Painter::Solid(White(0.95f)));
  p.RoundRect({22, 14, 146, 22}, 11, Painter::Solid(White(0.25f)));
  return p.Take();
}

// A golden halo with sparkles: the chest filled with three stars.
Bitmap ChestCharge() {
  Painter p(330, 330);
  p.Circle(165, 165, 165, [](float x, float y) {
    const float d = std::sqrt((x - 165) * (x - 165) + (y - 165) * (y - 165)) / 165.f;
    const float ring = std::exp(-std::pow((d - 0.62f) / 0.2f, 2.f));
    return Color{1, 0.86f, 0.35f, std::clamp(0.75f * ring + 0.25f * (1 - d), 0.f, 1.f)};
  });
  engine::DrawEmoji(p, 0x2728, {238, 24, 70, 70});
  engine::DrawEmoji(p, 0x2728, {22, 210, 56, 56});
  engine::DrawEmoji(p, 0x2728, {40, 36, 40, 40});
  return p.Take();
}

// The locked level: the grey raised body of the level cells with the padlock
// on its face, in one picture. `pad` is the shadow around the 160 x 160 body.
Bitmap LockedCell(Insets pad) {
  Bitmap body = DrawButton({0xD3D8E2, 0x9AA3B6, 0x6C7488}, 160, 160, 40, pad);
  Painter p(160 + pad.left + pad.right, 160 + pad.top + pad.bottom);
  p.Picture(body, {0, 0, 160 + pad.left + pad.right, 160 + pad.top + pad.bottom}, false);
  // High on the face: the level's number goes under it.
  engine::DrawEmoji(p, 0x1F512, {pad.left + 42, pad.top + 14, 76, 76});
  return p.Take();
}

}  // namespace

void AddRewards() {
  Add("badge_new", 190, 96, {}, {}, NewRecordBadge);
  Add("chest_charge", 330, 330, {}, {}, ChestCharge);
  const Insets pad{12, 20, 12, 8};  // as the other level cells
  Add("level_cell_lock", 160, 160, pad, {}, [pad] { return LockedCell(pad); });
}

}  // namespace app::art
