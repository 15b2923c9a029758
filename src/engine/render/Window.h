// The game's desktop window: portrait, resizable, HiDPI-aware. A frame that
// looks as the one on screen is not drawn again, and where only a part
// changed, only that part is drawn and presented (software drawing). It turns the window's events
// into the engine's input (mouse as the primary touch, real touches, keys, wheel, typed text), the
// screen size, fullscreen (F11) and the application's pause hooks (minimise and restore), and draws
// the application's scene each frame.
#pragma once

#include <cstdint>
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
  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles the pending window events; the screen takes the window's size in pixels.
  virtual void PumpEvents(Application& app) = 0;
  // Draws the application's scene and presents it; false when it looked as
  // the frame on screen, which then stays (nothing drawn).
  virtual bool Draw(Application& app) = 0;
  // Waits until an event arrives or `seconds` pass (negative: no limit).
  virtual void WaitEvents(double seconds) = 0;
  // Frames drawn and presented so far.
  virtual int64_t framesDrawn() const = 0;
  // Saves the next drawn frame as PNG.
  virtual void RequestScreenshot(const std::string& path) = 0;
  // After the screenshot's frame: whether it was written.
  virtual bool screenshotWritten() const = 0;

  // Shows the picture (any size) as the window's icon.
  virtual void SetIcon(const Bitmap& picture) = 0;
  virtual void ToggleFullscreen() = 0;
  virtual bool fullscreen() const = 0;
  // Resizes the window (screen points); the screen follows on the next events.
  virtual void SetSize(int width, int height) = 0;
  virtual bool minimized() const = 0;
  // Presenting was seen to wait for the display (no extra pacing needed):
  // measured on the first frames, whatever the driver claims.
  virtual bool vsync() const = 0;
  virtual int refreshRate() const = 0;
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
  // The backend's name ("opengl", "software", ...).
  virtual std::string rendererName() const = 0;
  virtual Renderer& renderer() = 0;

  // Called with the new size in pixels after the window changed size
  // (before that the screen has taken the size, safe area included).
  std::function<void(int, int)> onResize;

 protected:
  Window() = default;
};

}  // namespace engine
