// The fonts of the game, found in a font folder where one is given (the
// browser build's, or STACKMATCH_FONT_DIR) and otherwise through fontconfig:
// DejaVu Sans (regular and bold) for text and Noto Color Emoji for pictograms. Opened fonts are
// kept by size. A missing font is reported once, naming the Debian package that brings it; text
// then falls back to any sans font, pictograms to drawn marks.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

namespace engine {

class Fonts {
 public:
  static Fonts& Get();
  ~Fonts();

  // The text font at a pixel size, bold or not, with an outline stroke of
  // `outline` pixels; nullptr when no font can be used.
  TTF_Font* Text(int px, bool bold, int outline = 0);
  // The emoji font at its bitmap size (109), or nullptr.
  TTF_Font* Emoji();

  // The file fontconfig gives for a family and style, and whether that file
  // really is of the family (fontconfig always offers something).
  static std::string Find(const std::string& family, const std::string& style, bool& isFamily);
  // The file of a family and style in `folder` under its usual name, or "".
  static std::string FindInFolder(const std::string& folder, const std::string& family,
                                  const std::string& style);
  // The font folder searched before fontconfig: STACKMATCH_FONT_DIR, then the build's own.
  static std::string FontFolder();

  static constexpr int kEmojiSize = 109;

 private:
  Fonts();
  std::string TextPath(bool bold);
  std::map<std::tuple<bool, int, int>, TTF_Font*> text_;
  std::string regularPath_, boldPath_;
  bool textResolved_ = false, textReported_ = false;
  TTF_Font* emoji_ = nullptr;
  bool emojiResolved_ = false;
};

}  // namespace engine
