/*
 * Looks up the table of SDL functions once and forwards the engine's requests for windows,
 * renderers, audio, gamepads and emoji through it. Without a table the callers get null, and those
 * that take an error string get the reason.
 */
#include "engine/SdlBackend.h"

#include "engine/Gamepads.h"
#include "engine/Modules.h"
#include "engine/audio/Audio.h"
#include "engine/render/Emoji.h"
#include "engine/render/Renderer.h"

// Defined when a program links the SDL backends in.
extern "C" const engine::SdlBackend* stackmatch_sdl_backend() __attribute__((weak));

namespace engine {

const SdlBackend* LoadSdlBackend(std::string& error) {
  using Entry = const SdlBackend* (*)();
  // Both statics outlive the call: the lookup runs once, even with several threads asking, and a
  // failure is remembered too, so later calls report the same reason without trying again.
  static std::string loadError;
  static const SdlBackend* const backend = [] {
    // The weak symbol's address is null unless the program links a definition, and only then is
    // the module searched.
    const Entry entry =
        stackmatch_sdl_backend
            ? &stackmatch_sdl_backend
            : reinterpret_cast<Entry>(ModuleSymbol("sdl", "stackmatch_sdl_backend", loadError));
    return entry ? entry() : nullptr;
  }();
  // On success the caller's error is left untouched.
  if (!backend) error = loadError;
  return backend;
}

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
  const SdlBackend* sdl = LoadSdlBackend(error);
  if (!sdl) {
    error = "no window backend (" + error + ")";
    return nullptr;
  }
  return sdl->openWindow(options, error);
}

std::unique_ptr<Renderer> CreateOffscreenRenderer(int width, int height, std::string& error) {
  const SdlBackend* sdl = LoadSdlBackend(error);
  if (!sdl) {
    error = "no drawing backend (" + error + ")";
    return nullptr;
  }
  return sdl->createOffscreen(width, height, error);
}

std::shared_ptr<AudioDevice> OpenSdlAudio(const SdlAudioOptions& options, std::string& error) {
  const SdlBackend* sdl = LoadSdlBackend(error);
  // The loader's reason passes through here without a prefix.
  return sdl ? sdl->openAudio(options, error) : nullptr;
}

std::unique_ptr<Gamepads> Gamepads::Open(Input& input, std::string& error) {
  const SdlBackend* sdl = LoadSdlBackend(error);
  if (!sdl) {
    error = "no game controller backend (" + error + ")";
    return nullptr;
  }
  return sdl->openGamepads(input, error);
}

const Bitmap* EmojiGlyph(char32_t cp) {
  std::string error;  // without the backend the pictograms get their drawn stand-ins
  const SdlBackend* sdl = LoadSdlBackend(error);
  return sdl ? sdl->emojiGlyph(cp) : nullptr;
}

}  // namespace engine
