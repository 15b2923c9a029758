// The board tiles: one body shared by every kind, each kind's pictogram on
// it, and the pictograms alone.
#include "app/art/ArtKit.h"
#include "engine/render/Emoji.h"
#include "game/GameConstants.h"

namespace app::art {

namespace {

// The tile kinds' pictograms: fruit, animals and objects that differ in
// colour and outline at a glance. Kind 0 is the editor's blank tile.
constexpr char32_t kTileEmoji[game::kTilePictureCount] = {
    0,        // blank
    0x1F34E,  // red apple
    0x1F34C,  // banana
    0x1F347,  // grapes
    0x1F352,  // cherries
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
    0x1F430,  // rabbit
    0x1F427,  // penguin
    0x1F419,  // octopus
    0x1F33B,  // sunflower
    0x1F48E,  // gem stone
    0x1F369,  // doughnut
};

constexpr float kTileDensity = 1.5f;

// The body every tile shares, at `density` pixels per unit.
Bitmap DrawTileBody(float density) {
  const float tw = 125, th = 130;
  Painter p(tw + kTilePad.left + kTilePad.right, th + kTilePad.top + kTilePad.bottom, density);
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
}

// Drawn once at the board's density, copied for each kind.
const Bitmap& TileBody() {
  static const Bitmap body = DrawTileBody(kTileDensity);
  return body;
}

Bitmap DrawTileAt(int kind, float density) {
  const float tw = 125, th = 130;
  Painter p(tw + kTilePad.left + kTilePad.right, th + kTilePad.top + kTilePad.bottom, density);
  p.bitmap() = density == kTileDensity ? TileBody() : DrawTileBody(density);
  const Rect face{kTilePad.left + 3, kTilePad.top + 3, tw - 6, th - 15};
  if (kind == 0) {
    const Rect inner{face.x + 13, face.y + 12, face.width - 26, face.height - 24};
    p.Stroke(Painter::RoundRectSdf(inner, 12), inner, 3, Painter::Solid(Hex(0x8A7148, 0.28f)));
  } else {
    engine::DrawEmoji(p, kTileEmoji[kind],
                      {face.x + 13, face.y + 9, face.width - 26, face.height - 18});
  }
  return p.Take();
}

}  // namespace

Bitmap DrawTile(int kind) {
  return DrawTileAt(kind, kTileDensity);
}

Bitmap DesktopIcon(int size) {
  // The window icon's tile, drawn at the icon's own size and centred on a
  // square (the tile with its shadow is 141 x 150 units).
  const float units = 130 + kTilePad.top + kTilePad.bottom;
  const Bitmap tile = DrawTileAt(1, static_cast<float>(size) / units);
  Bitmap icon(size, size);
  const int left = (size - tile.width) / 2, top = (size - tile.height) / 2;
  for (int y = 0; y < tile.height; ++y)
    for (int x = 0; x < tile.width; ++x)
      if (x + left >= 0 && x + left < size && y + top >= 0 && y + top < size)
        icon.at(x + left, y + top) = tile.at(x, y);
  return icon;
}

void AddTiles() {
  for (int k = 0; k < game::kTilePictureCount; ++k) {
    Add("tile_" + std::to_string(k), 125, 130, kTilePad, {}, [k] { return DrawTile(k); });
    Add("pictogram_" + std::to_string(k), 128, 128, {}, {}, [k] {
      Painter p(128, 128);
      if (k == 0)
        p.Stroke(Painter::RoundRectSdf({14, 14, 100, 100}, 14), {14, 14, 100, 100}, 4,
                 Painter::Solid(Hex(0x8A7148, 0.4f)));
      else
        engine::DrawEmoji(p, kTileEmoji[k], {0, 0, 128, 128});
      return p.Take();
    });
  }
}

}  // namespace app::art
