// Emoji pictograms: the glyph of a code point as the colour emoji font draws
// it, or a drawn stand-in when the font is missing.
#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Painter.h"

namespace engine {

// The glyph as the emoji font draws it, cropped to its visible pixels and
// kept; nullptr without the font or the glyph. The font backend provides it.
const Bitmap* EmojiGlyph(char32_t cp);

// Draws the pictogram fitted into box: the glyph, or without it a coloured
// disc whose hue and mark follow the code point.
void DrawEmoji(Painter& p, char32_t cp, Rect box, float opacity = 1);

// The pictogram alone on a transparent square of size x size.
Bitmap EmojiPicture(char32_t cp, int size);

}  // namespace engine
