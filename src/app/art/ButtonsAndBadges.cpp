// Buttons (nine-slice and round, in six colours and white), the level map's
// cells, badges, the booster and interface pictograms, and the marks drawn
// over buttons (off line, selection frame, empty star, open chest).
#include <map>

#include "app/art/ArtKit.h"
#include "engine/render/Emoji.h"

namespace app::art {

namespace {

// Registers the interface pictures by name: emoji pictograms, stretchable and round buttons,
// badges, level cells and the marks laid over buttons. Two tables drive most of it: one maps
// picture names to emoji code points, the other maps colour names to palettes, and
// AddButtonsAndBadges walks both and hands over a generator for each picture. The drawing
// functions paint from back to front, shadow first, because later shapes cover earlier ones. The
// pad registered for a picture has to match the margin its drawing function leaves around the
// body.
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

// The keys become name suffixes: "green" yields both "button_green" and "button_round_green", so
// one new row adds two pictures.
const std::map<std::string, Palette>& ButtonPalettes() {
  static const std::map<std::string, Palette> p = {
      {"green", {0x8FEA68, 0x3BB23B, 0x27832D}},  {"blue", {0x72D2FF, 0x2D8AEA, 0x1C5CAA}},
      {"orange", {0xFFCE5A, 0xFF8C1E, 0xC05C0B}}, {"red", {0xFF8F86, 0xEA4643, 0xA52A2A}},
      {"purple", {0xCBA2FF, 0x8C52EA, 0x5E2EAB}}, {"yellow", {0xFFF27A, 0xFFC61E, 0xC68F08}},
      {"white", {0xFFFFFF, 0xE6EAF2, 0xA9B2C6}},
  };
  return p;
}

Bitmap DrawRoundButton(const Palette& c) {
  const float s = 150, pad = 12;
  // The canvas is 174 x 182: 12 units on each side and 8 more below for the shadow, matching the
  // registered pad {12, 20, 12, 12}, whose second value is the bottom.
  Painter p(s + 2 * pad, s + 2 * pad + 8);
  const float cx = pad + s / 2, cy = pad + s / 2;
  // The body has radius 72 and sits 3 below the centre, while the face has radius 68 and sits 3
  // above it. With cy = 87 the body ends at y 162 and the face at y 152, which leaves 10 units of
  // lip showing underneath.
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

Bitmap DrawBadge(uint32_t top, uint32_t bottom) {
  const float s = 64, pad = 5;
  Painter p(s + 2 * pad, s + 2 * pad + 3);
  const float c = pad + s / 2;
  p.Shadow(Painter::CircleSdf(c, c, s / 2), {pad, pad, s, s}, {0, 3}, 4, Hex(0, 0.35f));
  p.Circle(c, c, s / 2, Painter::Solid(White(1)));
  // The face is 5 units smaller than the white disc, leaving a white rim. Its gradient spans the
  // whole disc, so the face shows neither end colour in full.
  p.Circle(c, c, s / 2 - 5, Painter::Vertical(Hex(top), Hex(bottom), c - s / 2, c + s / 2));
  return p.Take();
}

// The badge widened into a pill of w x 64 for a word.
Bitmap DrawPillBadge(float w, uint32_t top, uint32_t bottom) {
  const float s = 64, pad = 5;
  Painter p(w + 2 * pad, s + 2 * pad + 3);
  // Both radii are half their rectangle's height, 32 and 27, so the ends are half circles and the
  // white rim stays 5 units wide all round.
  const Rect outer{pad, pad, w, s}, inner{pad + 5, pad + 5, w - 10, s - 10};
  p.Shadow(Painter::RoundRectSdf(outer, s / 2), outer, {0, 3}, 4, Hex(0, 0.35f));
  p.Shape(Painter::RoundRectSdf(outer, s / 2), outer, Painter::Solid(White(1)));
  p.Shape(Painter::RoundRectSdf(inner, s / 2 - 5), inner,
          Painter::Vertical(Hex(top), Hex(bottom), pad, pad + s));
  return p.Take();
}

Bitmap DrawOffLine() {
  Painter p(128, 128);
  p.Shape(Painter::SegmentSdf({22, 22}, {106, 106}, 24), {0, 0, 128, 128},
          Painter::Solid(White(1)));
  // Red runs along the same segment as the white but thinner, so white is left as an outline;
  // drawn first, it would be hidden.
  p.Shape(Painter::SegmentSdf({22, 22}, {106, 106}, 14), {0, 0, 128, 128},
          Painter::Solid(Hex(0xE83E3A)));
  return p.Take();
}

Bitmap DrawSelectFrame() {
  const float s = 220;
  Painter p(s, s);
  const Rect full{4, 4, s - 8, s - 8};
  p.Stroke(Painter::RoundRectSdf(full, 44), full, 14, Painter::Solid(White(1)));
  // Inset 3 more with a radius 3 smaller, so both corner arcs share a centre (4 + 44 = 7 + 41) and
  // the green stays parallel to the white.
  const Rect inner{7, 7, s - 14, s - 14};
  p.Stroke(Painter::RoundRectSdf(inner, 41), inner, 8,
           Painter::Vertical(Hex(0x6BF08A), Hex(0x22B24C), 0, s));
  return p.Take();
}

// The keyboard's highlight and focus ring: a bright ring with a dark edge,
// seen over any skin, tile or button.
Bitmap DrawKeyFocus() {
  const float s = 160;
  Painter p(s, s);
  const Rect outer{3, 3, s - 6, s - 6};
  p.Stroke(Painter::RoundRectSdf(outer, 40), outer, 16, Painter::Solid(Hex(0x3A2A00, 0.85f)));
  // The same pairing as in DrawSelectFrame: 3 + 40 = 6 + 37 keeps the bright ring's corners
  // concentric with the dark ones.
  const Rect ring{6, 6, s - 12, s - 12};
  p.Stroke(Painter::RoundRectSdf(ring, 37), ring, 10,
           Painter::Vertical(Hex(0xFFF27A), Hex(0xFFB01F), 0, s));
  return p.Take();
}

Bitmap StarEmpty() {
  Painter p(128, 128);
  engine::DrawEmoji(p, 0x2B50, {0, 0, 128, 128});
  Bitmap b = p.Take();
  for (uint32_t& px : b.pixels) {
    const float r = static_cast<float>((px >> 16) & 0xff), g = static_cast<float>((px >> 8) & 0xff),
                bl = static_cast<float>(px & 0xff);
    // Brightness, 0 to 1 since the weights add up to 1. It picks a shade between a dark and a
    // light grey-violet, so the star keeps its shading but loses its colour: black becomes (0.32,
    // 0.30, 0.46), white (0.60, 0.58, 0.76).
    const float l = (0.3f * r + 0.59f * g + 0.11f * bl) / 255.f;
    const Color c{0.32f + 0.28f * l, 0.3f + 0.28f * l, 0.46f + 0.3f * l,
                  static_cast<float>(px >> 24) / 255.f * 0.85f};
    // Alpha is scaled by 0.85 rather than replaced, so the pixels around the star stay transparent
    // and its soft edge survives.
    px = engine::PackColor(c);
  }
  return b;
}

Bitmap ChestOpen() {
  Painter p(128, 128);
  p.Circle(64, 64, 64, [](float x, float y) {
    const float d = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64)) / 64.f;
    return Color{1, 0.9f, 0.45f, 0.85f * std::pow(std::max(0.f, 1 - d), 1.3f)};
  });
  // The gem and sparkles go on after the glow so that it lies behind them; no chest body is drawn.
  engine::DrawEmoji(p, 0x1F48E, {22, 24, 84, 84});
  engine::DrawEmoji(p, 0x2728, {82, 4, 40, 40});
  engine::DrawEmoji(p, 0x2728, {4, 78, 30, 30});
  return p.Take();
}

}  // namespace

void AddButtonsAndBadges() {
  for (auto& [name, cp] : IconEmoji()) AddPictogram(name, cp);
  Add("star_empty", 128, 128, {}, {}, StarEmpty);
  Add("chest_open", 128, 128, {}, {}, ChestOpen);
  for (auto& [color, pal] : ButtonPalettes()) {
    const Insets pad{14, 22, 14, 8};
    // The generator gets the same pad that is registered, so the body lands where the picture's
    // pad says it is. The bottom border, 62, is larger than the top one, 50, as the lip lies at
    // the bottom.
    Add("button_" + color, 200, 130, pad, {56, 62, 56, 50},
        [pal = pal, pad] { return DrawButton(pal, 200, 130, 50, pad); });
    Add("button_round_" + color, 150, 150, {12, 20, 12, 12}, {},
        [pal = pal] { return DrawRoundButton(pal); });
  }
  Add("badge", 64, 64, {5, 8, 5, 5}, {}, [] { return DrawBadge(0xFF6E6E, 0xDD2E2E); });
  Add("badge_green", 64, 64, {5, 8, 5, 5}, {}, [] { return DrawBadge(0x62E277, 0x25A53B); });
  Add("badge_pill", 120, 64, {5, 8, 5, 5}, {},
      [] { return DrawPillBadge(120, 0xFF6E6E, 0xDD2E2E); });
  Add("off_line", 128, 128, {}, {}, DrawOffLine);
  // The corner arcs end 48 units in (4 + 44), inside the 60-unit borders, so they keep their shape
  // when the frame is stretched.
  Add("select_frame", 220, 220, {}, {60, 60, 60, 60}, DrawSelectFrame);
  Add("key_focus", 160, 160, {}, {48, 48, 48, 48}, DrawKeyFocus);
  const std::pair<const char*, Palette> cells[] = {
      {"level_cell", {0x72D2FF, 0x2D8AEA, 0x1C5CAA}},
      {"level_cell_locked", {0xD3D8E2, 0x9AA3B6, 0x6C7488}},
      {"level_cell_current", {0xFFCE5A, 0xFF8C1E, 0xC05C0B}}};
  for (auto& [name, pal] : cells) {
    const Insets pad{12, 20, 12, 8};
    // The palette is captured by value because `cells` is a local array: a reference would dangle
    // if the generator ran after this function returned.
    Add(name, 160, 160, pad, {54, 58, 54, 50},
        [pal = pal, pad] { return DrawButton(pal, 160, 160, 40, pad); });
  }
}

}  // namespace app::art
