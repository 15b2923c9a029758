// The SDL side of the engine (the window, offscreen drawing, fonts and emoji,
// the sound device, the browser and the clipboard) brings some seventy
// libraries with it. The game keeps it in the module libstackmatch-sdl.so
// beside the executable (engine/Modules.h), loaded when a window, a
// screenshot or a sound device first asks for it: a headless run maps none
// of those libraries. Programs that link the SDL backends in (the tests, the
// tools, the benchmarks) use them directly.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Window.h"

namespace engine {

class AudioDevice;
class Gamepads;
class Input;
class Renderer;
struct Bitmap;

struct SdlAudioOptions {
  std::string clipDir;   // CLIP.ogg files
  std::string diskFile;  // non-empty: SDL's disk driver writes the mix to this file
};

// What the SDL side offers the rest of the engine. Each call that can fail
// gives the reason in error.
struct SdlBackend {
  std::unique_ptr<Window> (*openWindow)(const Window::Options& options, std::string& error);
  std::unique_ptr<Renderer> (*createOffscreen)(int width, int height, std::string& error);
  std::shared_ptr<AudioDevice> (*openAudio)(const SdlAudioOptions& options, std::string& error);
  const Bitmap* (*emojiGlyph)(char32_t cp);
  bool (*openAddress)(const std::string& address, std::string& error);
  bool (*copyText)(const std::string& text, std::string& error);
  std::unique_ptr<Gamepads> (*openGamepads)(Input& input, std::string& error);
};

// The SDL backends, linked in or loaded from the module on the first call;
// nullptr with the reason in error when the module cannot be loaded.
const SdlBackend* LoadSdlBackend(std::string& error);

// The sound device of SDL_mixer; nullptr with the reason in error.
std::shared_ptr<AudioDevice> OpenSdlAudio(const SdlAudioOptions& options, std::string& error);

}  // namespace engine
