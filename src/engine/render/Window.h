// The game's desktop window: portrait, resizable, HiDPI-aware, presented in
// step with the display. It turns the window's events into the engine's
// input (mouse as the primary touch, real touches, keys, wheel, typed text),
// the screen size, fullscreen (F11) and the application's pause hooks
// (minimise and restore), and draws the application's scene each frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Application;
struct Bitmap;
class Renderer;

class Window {
 public:
  struct Options {
    // Window size in screen points; 0 fits a 9:16 window to the display. A
    // size larger than the display's usable part is fitted to it, keeping its shape.
    int width = 0, height = 0;
    std::string title = "Stackmatch";
    bool fullscreen = false;
  };
  // Opens the window; nullptr with the reason in error when there is no display.
  static std::unique_ptr<Window> Open(const Options& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles the pending window events; the screen takes the window's size in pixels.
  void PumpEvents(Application& app);
  // Draws the application's scene and presents it.
  void Draw(Application& app);
  // Saves the next drawn frame as PNG.
  void RequestScreenshot(const std::string& path);
  // After the screenshot's frame: whether it was written.
  bool screenshotWritten() const;

  // Shows the picture (any size) as the window's icon.
  void SetIcon(const Bitmap& picture);
  void ToggleFullscreen();
  // Resizes the window (screen points); the screen follows on the next events.
  void SetSize(int width, int height);
  bool minimized() const;
  // Presenting waits for the display (no extra pacing needed).
  bool vsync() const;
  int refreshRate() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // The backend's name ("opengl", "software", ...).
  std::string rendererName() const;
  Renderer& renderer();

  // Called with the new size in pixels after the window changed size
  // (before that the screen has taken the size, safe area included).
  std::function<void(int, int)> onResize;

  struct Impl;  // the SDL side

 private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
