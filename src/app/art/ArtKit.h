// What the game's art files share: colours by hex value, the button palettes
// and the raised button body that buttons, the panel header and the level
// cells are drawn with.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/Painter.h"
#include "engine/render/Pictures.h"

namespace app::art {

using engine::Bitmap;
using engine::BlendOver;
using engine::Color;
using engine::Insets;
using engine::Lerp;
using engine::PackColor;
using engine::Painter;
using engine::Rect;
using engine::SmoothStep;

Color Hex(uint32_t rgb, float a = 1);
Color White(float a);

// A button's gradient (top to bottom of its face) and the darker lip below it.
struct Palette {
  uint32_t top, bottom, lip;
};

// A raised rounded button body of w x h units with its shadow in `pad`.
Bitmap DrawButton(const Palette& c, float w, float h, float radius, Insets pad);

// Shorthand for engine::Pictures::Add.
inline void Add(const std::string& name, int width, int height, Insets pad, Insets border,
                std::function<Bitmap()> generator) {
  engine::Pictures::Add(name, width, height, pad, border, std::move(generator));
}

// An emoji pictogram of 128 x 128 units under that name.
void AddPictogram(const std::string& name, char32_t cp);

// A board tile of that kind as the board shows it, 125 x 130 units with its
// shadow in kTilePad around them.
inline constexpr Insets kTilePad{8, 14, 8, 6};
Bitmap DrawTile(int kind);

// Each subject adds its pictures (see Art.h for the names).
void AddTiles();
void AddButtonsAndBadges();
void AddPanels();
void AddSkins();
void AddBackgrounds();
void AddRewards();
void AddHowToPlay();

}  // namespace app::art
