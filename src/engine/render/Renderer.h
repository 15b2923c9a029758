// The drawing backend interface (backends in render/sdl and render/null),
// and the scene draw pass that feeds it.
#pragma once

#include <memory>
#include <string>

#include "engine/render/DrawList.h"

namespace engine {

class Application;
class Camera;
class Scene;
class Screen;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Output size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void Begin(Color clear) = 0;
  // Draws the items of a list in order.
  virtual void Draw(const DrawList& list) = 0;
  // Finishes the frame (a window presents it).
  virtual void End() = 0;
  // Writes the frame drawn so far to a PNG file (before End for a window).
  virtual bool SavePng(const std::string& path, std::string& error) = 0;
  // Called each frame with the scene about to be drawn: a backend may get
  // ready, away from the frame, what the scene's hidden panels and screens
  // will need when they show.
  virtual void GetReadyFor(const Scene& scene, const Screen& screen, const Camera& camera) {
    (void)scene;
    (void)screen;
    (void)camera;
  }
};

// One drawn frame of the application's scene: lays the interface out,
// collects and sorts the drawables, draws them. The list is kept in `list`.
void DrawScene(Application& app, Renderer& renderer, DrawList& list);

// A backend that draws nothing and remembers the last list (tests).
std::unique_ptr<Renderer> CreateNullRenderer(int width, int height);
// The software backend: draws into memory (headless screenshots,
// benchmarks). nullptr, with the reason in error, when it cannot start.
std::unique_ptr<Renderer> CreateOffscreenRenderer(int width, int height, std::string& error);

// Renders the application's current frame offscreen at the screen size and
// saves it as PNG. False, with a message on the error log, on failure.
bool RenderToPng(Application& app, const std::string& path);

}  // namespace engine
