/*
 * Finds font files, opens them through SDL_ttf and keeps the handles until exit. Text and Emoji
 * resolve their paths on first use through Find, which tries the font folder and then, where it is
 * built in, fontconfig. Results are remembered, failures included, so a missing font is not
 * searched for on each call. The single instance from Get owns the handles, so callers must not
 * close them; its destructor also shuts the libraries down.
 */
#include "engine/render/sdl/Fonts.h"

#ifndef STACKMATCH_NO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/Log.h"

namespace engine {

Fonts& Fonts::Get() {
  static Fonts fonts;
  return fonts;
}

Fonts::Fonts() {
  if (!TTF_WasInit() && TTF_Init() != 0)
    Log::Error(std::string("text rendering could not start: ") + TTF_GetError());
}

Fonts::~Fonts() {
  // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (auto& [k, f] : text_)
    if (f) TTF_CloseFont(f);
  if (emoji_) TTF_CloseFont(emoji_);
  if (TTF_WasInit()) TTF_Quit();
#ifndef STACKMATCH_NO_FONTCONFIG
  FcFini();
#endif
}

std::string Fonts::FontFolder() {
  // An empty variable counts as unset.
  if (const char* dir = std::getenv("STACKMATCH_FONT_DIR"); dir && *dir) return dir;
#ifdef STACKMATCH_FONT_DIR
  return STACKMATCH_FONT_DIR;
#else
  return {};
#endif
}

std::string Fonts::FindInFolder(const std::string& folder, const std::string& family,
                                const std::string& style) {
  // The files under the names their Debian packages give them.
  static const struct {
    const char* family;
    const char* style;
    const char* file;
  } kFiles[] = {{"DejaVu Sans", "Book", "DejaVuSans.ttf"},
                {"DejaVu Sans", "", "DejaVuSans.ttf"},
                {"DejaVu Sans", "Bold", "DejaVuSans-Bold.ttf"},
                {"Noto Color Emoji", "", "NotoColorEmoji.ttf"}};
  if (folder.empty()) return {};
  for (const auto& f : kFiles) {
    if (family != f.family || style != f.style) continue;
    const std::filesystem::path path = std::filesystem::path(folder) / f.file;
    // With an error code, an unreadable folder gives false instead of an exception.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
  }
  return {};
}

std::string Fonts::Find(const std::string& family, const std::string& style, bool& isFamily) {
  isFamily = false;
  Get();  // the instance closes fontconfig again at exit
  if (std::string path = FindInFolder(FontFolder(), family, style); !path.empty()) {
    isFamily = true;
    return path;
  }
#ifdef STACKMATCH_NO_FONTCONFIG
  return {};
#else
  if (!FcInit()) return {};
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!style.empty())
    FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  // FcFontMatch expects both substitutions to have been applied to the pattern.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  std::string path;
  if (match) {
    // The string belongs to the pattern, so it is copied into path before the pattern is
    // destroyed.
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      path = reinterpret_cast<char*>(file);
    FcChar8* fam = nullptr;
    // A font may carry several family names; one exact match is enough.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
      if (fam && family == reinterpret_cast<char*>(fam)) isFamily = true;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return path;
#endif
}

std::string Fonts::TextPath(bool bold) {
  if (!textResolved_) {
    textResolved_ = true;
    bool okR = false, okB = false;
    regularPath_ = Find("DejaVu Sans", "Book", okR);
    boldPath_ = Find("DejaVu Sans", "Bold", okB);
    if (!okR || !okB) {
      // Keep going with whatever sans font the system has.
      bool any = false;
      const std::string fallback = Find("sans-serif", bold ? "Bold" : "", any);
      Log::Error(
          "the font DejaVu Sans was not found: install the Debian package fonts-dejavu-core" +
          (fallback.empty() ? std::string(" (no text will be shown)")
                            : " (using " + fallback + " for now)"));
      if (!okR) regularPath_ = fallback;
      // A missing bold prefers the regular DejaVu Sans, if that was found, to a font of another
      // family.
      if (!okB) boldPath_ = okR ? regularPath_ : fallback;
    }
  }
  return bold ? boldPath_ : regularPath_;
}

TTF_Font* Fonts::Text(int px, bool bold, int outline) {
  px = std::clamp(px, 2, 400);
  outline = std::clamp(outline, 0, 40);
  // The clamped values form the key, so sizes 1 and 2 share one handle. The outline is part of it
  // because SDL_ttf stores the outline on the font itself.
  const auto key = std::make_tuple(bold, px, outline);
  if (auto it = text_.find(key); it != text_.end()) return it->second;
  TTF_Font* f = nullptr;
  const std::string path = TextPath(bold);
  if (!path.empty()) f = TTF_OpenFont(path.c_str(), px);
  if (!f && !textReported_ && !path.empty()) {
    textReported_ = true;
    Log::Error("the font " + path + " could not be opened: " + TTF_GetError());
  }
  if (f) {
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
  }
  // A failed open is stored as null too, so the same key is not tried again.
  text_[key] = f;
  return f;
}

TTF_Font* Fonts::Emoji() {
  if (!emojiResolved_) {
    emojiResolved_ = true;
    bool ok = false;
    const std::string path = Find("Noto Color Emoji", "", ok);
    // fontconfig offers a substitute for a missing family; it is refused here, as it need not hold
    // emoji.
    if (ok && !path.empty()) emoji_ = TTF_OpenFont(path.c_str(), kEmojiSize);
    if (!emoji_)
      Log::Error(
          "the font Noto Color Emoji was not found: install the Debian package "
          "fonts-noto-color-emoji "
          "(pictures are drawn as plain marks until then)");
  }
  return emoji_;
}

}  // namespace engine
