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

// The picture of the text, tightly around its lines (plus the outline).
// Empty when nothing can be drawn (no text, no font).
Bitmap RasterizeText(const TextRasterSpec& spec);

}  // namespace engine
