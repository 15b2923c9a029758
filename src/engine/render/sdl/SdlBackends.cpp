/*
 * Fills one table of function pointers with the SDL entries for windows, offscreen drawing, sound,
 * emoji glyphs, links, the clipboard and controllers, and hands it out through a getter with C
 * linkage. The wrappers turn SDL's zero-on-success results into a bool and an error text.
 */
#include "engine/render/sdl/SdlBackends.h"

#include <SDL.h>

#include "engine/Gamepads.h"
#include "engine/SdlBackend.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/render/sdl/SdlRenderer.h"

#ifdef __EMSCRIPTEN__
#include "engine/web/WebPage.h"
#endif

namespace {

std::unique_ptr<engine::Renderer> CreateOffscreen(int width, int height, std::string& error) {
  return engine::SdlOffscreenRenderer::Create(width, height, error);
}

std::shared_ptr<engine::AudioDevice> OpenAudio(const engine::SdlAudioOptions& options,
                                               std::string& error) {
  return engine::SdlAudio::Open(options, error);
}

bool OpenAddress(const std::string& address, std::string& error) {
  // The error text is written on failure alone, so a success leaves the caller's string as it was.
  if (SDL_OpenURL(address.c_str()) == 0) return true;
  error = SDL_GetError();
  return false;
}

bool CopyText(const std::string& text, std::string& error) {
#ifdef __EMSCRIPTEN__
  // The page's clipboard is the browser's.
  if (engine::web::CopyText(text)) return true;
  error = "this browser gives the page no clipboard";
  return false;
#endif
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  error = SDL_GetError();
  return false;
}

}  // namespace

extern "C" const engine::SdlBackend* stackmatch_sdl_backend();

extern "C" const engine::SdlBackend* stackmatch_sdl_backend() {
  // Built on the first call and kept until the program ends. The entries are matched by position,
  // so their order has to follow SdlBackend's fields.
  static const engine::SdlBackend backend{&engine::OpenSdlWindow,  &CreateOffscreen, &OpenAudio,
                                          &engine::SdlEmojiGlyph,  &OpenAddress,     &CopyText,
                                          &engine::OpenSdlGamepads};
  return &backend;
}
