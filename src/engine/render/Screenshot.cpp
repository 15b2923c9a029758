#include <memory>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

bool RenderToPng(Application& app, const std::string& path) {
  // One offscreen backend kept between calls, so repeated screenshots reuse
  // their textures; it is made again when the screen size changes.
  static std::unique_ptr<Renderer> offscreen;
  static DrawList list;
  const int w = app.screen().width, h = app.screen().height;
  std::string error;
  if (!offscreen || offscreen->width() != w || offscreen->height() != h) {
    offscreen.reset();
    offscreen = CreateOffscreenRenderer(w, h, error);
    if (!offscreen) {
      Log::Error("screenshot " + path + ": " + error);
      return false;
    }
  }
  DrawScene(app, *offscreen, list);
  if (!offscreen->SavePng(path, error)) {
    Log::Error("screenshot: " + error);
    return false;
  }
  return true;
}

}  // namespace engine
