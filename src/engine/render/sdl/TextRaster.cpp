/*
 * Breaks styled text into wrapped lines and paints them through SDL_ttf into one bitmap.
 * TextSpecOf turns a widget into a spec, and RasterizeText lays out that spec, sizes the bitmap,
 * then paints strokes and fills. MeasureText rasterizes the whole text and reads the size off the
 * result, so its stroke rounding must match the painter's.
 */
#include "engine/render/sdl/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/render/sdl/Fonts.h"
#include "engine/render/sdl/SurfaceUtil.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

// x counts from the line's start, before alignment. px and bold are kept so the stroke pass can
// request the matching outlined font.
struct Piece {
  std::string text;
  TTF_Font* font = nullptr;
  int px = 0;
  bool bold = false;
  Color color;
  int x = 0, width = 0;
};

struct VisualLine {
  std::vector<Piece> pieces;
  int width = 0, ascent = 0, descent = 0, skip = 0;
};

int Measure(TTF_Font* f, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Word pieces of a run: each word with the spaces after it.
std::vector<std::string> Tokens(const std::string& s) {
  // Leading spaces form their own token: " a  b" gives " ", "a  ", "b". Cutting only at space
  // bytes never splits a UTF-8 character.
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    while (j < s.size() && s[j] == ' ') ++j;
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void Metrics(VisualLine& l, TTF_Font* f) {
  l.ascent = std::max(l.ascent, TTF_FontAscent(f));
  // SDL_ttf reports descent as negative below the baseline; here it is kept positive.
  l.descent = std::max(l.descent, -TTF_FontDescent(f));
  l.skip = std::max(l.skip, TTF_FontLineSkip(f));
}

}  // namespace

TextStroke StrokeOf(const Text& t) {
  if (const auto* o = t.gameObject().GetComponent<Outline>(); o && o->enabled)
    return {true, o->effectColor, o->effectDistance};
  return {t.outline, t.outlineColor, t.outlineWidth};
}

TextRasterSpec TextSpecOf(const Text& t, float scale, float wrapWidth, Color color) {
  TextRasterSpec spec;
  // The alpha of `color` is dropped, so fading a text leaves its spec unchanged.
  const Color base{color.r, color.g, color.b, 1};
  spec.lines =
      ParseRichText(t.text, TextStyle{static_cast<float>(t.fontSize), t.bold, base}, t.richText);
  // The player's text size scales the sizes of tags as well as the text's own.
  if (const float k = t.TextScale(); k != 1.f)
    for (TextLine& line : spec.lines)
      for (TextRun& run : line.runs) run.style.size *= k;
  spec.scale = scale;
  spec.wrapWidth = t.wrap ? wrapWidth : 0.f;
  spec.align = static_cast<int>(t.align);
  spec.lineSpacing = t.lineSpacing;
  const TextStroke stroke = StrokeOf(t);
  spec.outline = stroke.on;
  spec.outlineColor = stroke.color;
  spec.outlineWidth = stroke.width;
  return spec;
}

TextFit MeasureText(const Text& t, Vec2 box, float sx, float sy) {
  if (sx < 0.05f || sy < 0.05f) sx = sy = 1;
  const Bitmap b = RasterizeText(TextSpecOf(t, sy, box.x * sx, t.color));
  TextFit fit;
  if (b.width <= 0 || b.height <= 0) return fit;
  const TextStroke stroke = StrokeOf(t);
  // The same rounding as the margin in RasterizeText; otherwise the size below would be off by the
  // difference.
  const float o = stroke.on ? std::max(1.f, std::round(stroke.width * sy)) : 0.f;
  const auto w = static_cast<float>(b.width), h = static_cast<float>(b.height);
  fit.size = {(w - 2 * o) / sx, (h - 2 * o) / sy};
  // The box is widened by the stroke margin, which may lie outside it: a 100 pixel box, margin 2
  // and a 204 pixel bitmap give 104 / 204, about 0.51.
  if (t.ShrinksToFit())
    fit.shrink = std::min({1.f, (box.x * sx + 2 * o) / w, (box.y * sy + 2 * o) / h});
  return fit;
}

Bitmap RasterizeText(const TextRasterSpec& spec) {
  // Texts are also made ahead on a thread of their own: the fonts make one at a time.
  static std::mutex mutex;
  // Held until the return, because the pieces use the shared fonts right through painting.
  const std::lock_guard<std::mutex> lock(mutex);
  Fonts& fonts = Fonts::Get();
  std::vector<VisualLine> lines;
  const float baseSize =
      spec.lines.empty() || spec.lines[0].runs.empty() ? 48.f : spec.lines[0].runs[0].style.size;
  for (const TextLine& tl : spec.lines) {
    lines.push_back({});
    int x = 0;
    for (const TextRun& run : tl.runs) {
      const int px = std::max(1, static_cast<int>(std::lround(run.style.size * spec.scale)));
      TTF_Font* f = fonts.Text(px, run.style.bold);
      if (!f) return {};
      for (const std::string& tok : Tokens(run.text)) {
        const int w = Measure(f, tok);
        const int wTrim = Measure(f, TrimRight(tok));
        // Trailing spaces don't force a wrap: at x 60 with limit 100, a word of 38 (44 with its
        // space) stays. x > 0 lets a word wider than the limit stand alone instead of leaving an
        // empty line before it.
        if (spec.wrapWidth > 0 && x > 0 && x + wTrim > spec.wrapWidth) {
          lines.push_back({});
          x = 0;
        }
        VisualLine& l = lines.back();
        Metrics(l, f);
        if (!l.pieces.empty() && l.pieces.back().font == f &&
            l.pieces.back().color == run.style.color) {
          l.pieces.back().text += tok;
        } else {
          l.pieces.push_back({tok, f, px, run.style.bold, run.style.color, x, 0});
        }
        x += w;
      }
    }
  }
  // Widths, without the spaces that end a line.
  int maxW = 0;
  for (VisualLine& l : lines) {
    // A blank line takes its height from the first run's size, so it still occupies space.
    if (l.pieces.empty()) {
      if (TTF_Font* f =
              fonts.Text(std::max(1, static_cast<int>(std::lround(baseSize * spec.scale))), false))
        Metrics(l, f);
      continue;
    }
    // This may leave an empty piece, which painting skips.
    l.pieces.back().text = TrimRight(l.pieces.back().text);
    for (Piece& p : l.pieces) {
      p.width = Measure(p.font, p.text);
      l.width = std::max(l.width, p.x + p.width);
    }
    maxW = std::max(maxW, l.width);
  }
  const int o =
      spec.outline ? std::max(1, static_cast<int>(std::lround(spec.outlineWidth * spec.scale))) : 0;
  int totalH = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int natural = lines[i].ascent + lines[i].descent;
    // Spacing applies only between lines; the last adds ascent plus descent. Two lines with skip
    // 30, spacing 1.5 and height 32 total 45 + 32 = 77.
    totalH += i + 1 < lines.size() ? static_cast<int>(std::lround(lines[i].skip * spec.lineSpacing))
                                   : natural;
  }
  if (maxW <= 0 || totalH <= 0) return {};
  Bitmap out(maxW + 2 * o, totalH + 2 * o);
  // All strokes go down before any fill, so a piece's stroke can't cover its neighbour's letters.
  for (int pass = spec.outline ? 0 : 1; pass < 2; ++pass) {
    int top = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const VisualLine& l = lines[i];
      const int lineX = spec.align == 0   ? 0
                        : spec.align == 1 ? (maxW - l.width) / 2
                                          : maxW - l.width;
      const int baseline = top + l.ascent;
      for (const Piece& p : l.pieces) {
        if (p.text.empty()) continue;
        // Smaller fonts start lower to share the baseline: line ascent 30 and font ascent 20 put
        // the top 10 pixels down.
        const int glyphTop = baseline - TTF_FontAscent(p.font);
        if (pass == 0) {
          TTF_Font* fo = fonts.Text(p.px, p.bold, o);
          if (!fo) continue;
          const Color oc = spec.outlineColor;
          // Rendered opaque; the colour's own alpha is applied once, in BlendOver.
          const SDL_Color col{static_cast<Uint8>(std::clamp(oc.r, 0.f, 1.f) * 255),
                              static_cast<Uint8>(std::clamp(oc.g, 0.f, 1.f) * 255),
                              static_cast<Uint8>(std::clamp(oc.b, 0.f, 1.f) * 255), 255};
          SurfacePtr s(TTF_RenderUTF8_Blended(fo, p.text.c_str(), col));
          if (s)
            BlendOver(out, ToBitmap(s.get()), lineX + p.x, glyphTop, std::clamp(oc.a, 0.f, 1.f));
        } else {
          const SDL_Color col{static_cast<Uint8>(std::clamp(p.color.r, 0.f, 1.f) * 255),
                              static_cast<Uint8>(std::clamp(p.color.g, 0.f, 1.f) * 255),
                              static_cast<Uint8>(std::clamp(p.color.b, 0.f, 1.f) * 255), 255};
          // Outlined glyphs extend o pixels on each side, so the fill is shifted by o to sit
          // centred in them.
          SurfacePtr s(TTF_RenderUTF8_Blended(p.font, p.text.c_str(), col));
          if (s)
            BlendOver(out, ToBitmap(s.get()), lineX + p.x + o, glyphTop + o,
                      std::clamp(p.color.a, 0.f, 1.f));
        }
      }
      // Must advance exactly as the totalH sum did, or lines would run past the bitmap.
      top += i + 1 < lines.size() ? static_cast<int>(std::lround(l.skip * spec.lineSpacing)) : 0;
    }
  }
  return out;
}

}  // namespace engine
