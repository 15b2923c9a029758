// Rich-text markup of interface texts: <size=N>…</size>, <b>…</b> and
// <color=#RRGGBB[AA]>…</color> (or a colour name), nested, with line breaks.
// A tag that is malformed, unknown or closes nothing stays as plain text.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct TextStyle {
  float size = 48;
  bool bold = false;
  Color color = Color::White();
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
};

struct TextLine {
  std::vector<TextRun> runs;  // empty for an empty line
};

// Splits the text into lines of styled runs. Sizes are clamped to 1..500.
std::vector<TextLine> ParseRichText(const std::string& text, const TextStyle& base,
                                    bool rich = true);

// The text without any of the tags ParseRichText understands.
std::string StripRichText(const std::string& text);

}  // namespace engine
