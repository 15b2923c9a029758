// The SDL backends' entries, gathered into the table of engine/SdlBackend.h.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/Window.h"

namespace engine {

class Gamepads;
class Input;

std::unique_ptr<Window> OpenSdlWindow(const Window::Options& options, std::string& error);
// The emoji font's glyph, cropped to its visible pixels; nullptr without the font.
const Bitmap* SdlEmojiGlyph(char32_t cp);
std::unique_ptr<Gamepads> OpenSdlGamepads(Input& input, std::string& error);

}  // namespace engine
