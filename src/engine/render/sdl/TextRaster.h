// Turns styled text lines into a picture with SDL_ttf: word wrapping, line
// alignment, outline strokes. Used by the SDL backends, which cache results.
#pragma once

#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/RichText.h"

namespace engine {

struct TextRasterSpec {
  std::vector<TextLine> lines;  // sizes in local units
  float scale = 1;              // pixels per local unit
  float wrapWidth = 0;          // pixels; 0 or less: no wrapping
  int align = 1;                // 0 left, 1 centre, 2 right (lines within the block)
  float lineSpacing = 1;
  bool outline = false;
  Color outlineColor = Color::Black();
  float outlineWidth = 0;  // local units
};

class Text;

// The stroke a Text widget is drawn with: an enabled Outline effect on its
// object replaces the text's own.
struct TextStroke {
  bool on = false;
  Color color = Color::Black();
  float width = 0;  // local units
};
TextStroke StrokeOf(const Text& t);

// How a Text widget is drawn in `color` (its own with fades applied) at
// `scale` pixels per local unit, its lines wrapped at wrapWidth pixels when it
// wraps: font size, style and stroke. The renderer and the layout checks
// share it.
TextRasterSpec TextSpecOf(const Text& t, float scale, float wrapWidth, Color color);

// How a text compares with its box: the size of its lines without the stroke
// margin (which may lie outside the box) in local units, and the factor a
// shrink-to-fit text is drawn at (1 when it fits). sx and sy are the pixels
// per local unit it is drawn at; a text scaled to almost nothing is measured
// at its design size.
struct TextFit {
  Vec2 size;
  float shrink = 1;
};
TextFit MeasureText(const Text& t, Vec2 box, float sx, float sy);

// The picture of the text, tightly around its lines (plus the outline).
// Empty when nothing can be drawn (no text, no font). Any thread, one text
// at a time.
Bitmap RasterizeText(const TextRasterSpec& spec);

}  // namespace engine
