#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/Application.h"
#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/render/Window.h"
#include "engine/render/sdl/SdlBackends.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SurfaceUtil.h"
#include "engine/render/sdl/X11Watch.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The part of the usable height a window takes when the game picks or fits
// its size: the rest is left for its title bar and frame.
constexpr double kFrameRoom = 0.92;

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  DrawList list;
  bool software = false;  // SDL's software renderer, on the window's own surface
  bool minimized = false;
  // How long presents take, to tell whether they wait for the display.
  PresentProbe presents;
  bool wholeNext = true;  // the next frame is drawn and presented whole
  int64_t drawn = 0;
  int refreshRate = 60;
  std::string screenshotPath;
  bool screenshotWritten = false;
  bool haveFinger = false;
  SDL_FingerID finger = 0;
  // Where the window was before it went fullscreen, to go back there.
  SDL_Rect windowed{0, 0, 0, 0};

  ~WindowState() {
    renderer.reset();
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (window) SDL_DestroyWindow(window);
    SettleLostX11Window();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  void PixelSize(int& w, int& h) const { SDL_GetRendererOutputSize(sdlRenderer, &w, &h); }

  // Window points to drawable pixels (they differ on HiDPI screens).
  Vec2 ToPixels(float x, float y) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    PixelSize(pw, ph);
    return {x * static_cast<float>(pw) / static_cast<float>(std::max(ww, 1)),
            y * static_cast<float>(ph) / static_cast<float>(std::max(wh, 1))};
  }
};

std::string KeyName(SDL_Keycode k) {
  switch (k) {
    case SDLK_SPACE:
      return "space";
    case SDLK_ESCAPE:
      return "escape";
    case SDLK_RETURN:
      return "return";
    case SDLK_KP_ENTER:
      return "enter";
    case SDLK_BACKSPACE:
      return "backspace";
    case SDLK_TAB:
      return "tab";
    case SDLK_F11:
      return "f11";
    default:
      break;
  }
  std::string n = SDL_GetKeyName(k);
  for (char& c : n)
    c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n;
}

// Whether the system has a graphics device to draw with. Without one an
// OpenGL renderer is Mesa's software rasteriser, which takes some 50 ms to
// start and draws no faster than SDL's own software renderer.
bool HasGraphicsDevice() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists("/dev/nvidia0", ec)) return true;
  for (const auto& e : fs::directory_iterator("/dev/dri", ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
}

void ApplySize(Application& app, WindowState& impl, Window& w) {
  int pw = 0, ph = 0;
  impl.PixelSize(pw, ph);
  if (pw <= 0 || ph <= 0) return;
  if (pw == app.screen().width && ph == app.screen().height) return;
  app.screen().SetSize(pw, ph);
  if (w.onResize) w.onResize(pw, ph);
}

// The window of SDL, drawn by an SDL renderer.
class SdlWindow final : public Window {
 public:
  explicit SdlWindow(std::unique_ptr<WindowState> impl) : impl_(std::move(impl)) {}

  void PumpEvents(Application& app) override;
  bool Draw(Application& app) override;
  void WaitEvents(double seconds) override;
  int64_t framesDrawn() const override { return impl_->drawn; }
  void RequestScreenshot(const std::string& path) override;
  bool screenshotWritten() const override;
  void SetIcon(const Bitmap& picture) override;
  void ToggleFullscreen() override;
  bool fullscreen() const override {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }
  void SetSize(int width, int height) override;
  bool minimized() const override;
  bool vsync() const override;
  int refreshRate() const override;
  int pixelWidth() const override;
  int pixelHeight() const override;
  std::string rendererName() const override;
  Renderer& renderer() override;

 private:
  std::unique_ptr<WindowState> impl_;
};

}  // namespace

std::unique_ptr<Window> OpenSdlWindow(const Window::Options& o, std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // Touches arrive as touches; the mouse events SDL makes from them are dropped below.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() +
            "); run with --headless, or under xvfb-run";
    return nullptr;
  }
  // Without a display SDL falls back to its invisible drivers, and the game
  // would run at full speed in a window nobody sees. Those drivers serve only
  // when asked for by name (SDL_VIDEODRIVER, as the window tests do).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (!asked || !*asked) &&
      (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error =
        "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
        "run with --headless, or under xvfb-run";
    return nullptr;
  }
  auto impl = std::make_unique<WindowState>();
  int w = o.width, h = o.height;
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    impl->refreshRate = mode.refresh_rate;
  if (w > 0 && h > 0) {
    // A size that the display cannot hold is fitted to it, keeping its shape,
    // with room above for the window's title bar (as the default window).
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (w > usable.w || h > usable.h)) {
      const double room = usable.h * kFrameRoom;
      const double fit = std::min(static_cast<double>(usable.w) / w, room / static_cast<double>(h));
      w = std::max(1, static_cast<int>(w * fit));
      h = std::max(1, static_cast<int>(h * fit));
    }
  } else {
    // A 9:16 portrait window that fits the usable part of the display.
    SDL_Rect usable{0, 0, 1080, 1920};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1080, 1920};
    h = std::max(320, std::min(1920, static_cast<int>(usable.h * kFrameRoom)));
    w = h * 9 / 16;
    if (w > usable.w) {
      w = std::max(180, usable.w);
      h = w * 16 / 9;
    }
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  w, h, flags);
  if (!impl->window) {
    error = std::string("the window could not be opened: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(impl->window, 180, 320);
  if (HasGraphicsDevice() || SDL_getenv("SDL_RENDER_DRIVER"))
    impl->sdlRenderer =
        SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  else  // nor should SDL present the software frame through OpenGL
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (!impl->sdlRenderer)
    impl->sdlRenderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->sdlRenderer) {
    error = std::string("no renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(impl->sdlRenderer, &info);
  const bool software =
      (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string(info.name) == "software";
  impl->software = software;
  impl->renderer = std::make_unique<SdlRenderer>(impl->sdlRenderer, software);
  SDL_StartTextInput();
  WatchX11Window(impl->window);
  return std::make_unique<SdlWindow>(std::move(impl));
}

void SdlWindow::SetIcon(const Bitmap& picture) {
  const Bitmap small = Resample(picture, 64, 64);
  SurfacePtr s = WrapBitmap(small);
  if (s) SDL_SetWindowIcon(impl_->window, s.get());
}

void SdlWindow::PumpEvents(Application& app) {
  WindowState& m = *impl_;
  if (X11WindowLost()) {
    // Destroyed by another client: the display is lost as at a close.
    app.Quit();
    return;
  }
  Input& in = app.input();
  ApplySize(app, m, *this);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        app.RequestClose();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            m.wholeNext = true;
            ApplySize(app, m, *this);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
            m.wholeNext = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            m.minimized = true;
            app.SetApplicationPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            m.wholeNext = true;
            if (m.minimized) {
              m.minimized = false;
              app.SetApplicationPaused(false);
            }
            ApplySize(app, m, *this);
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_MIDDLE)
          in.MiddleDown(m.ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          in.PointerDown(
              m.ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_MIDDLE)
          in.MiddleUp(m.ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          in.PointerUp(m.ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          in.PointerMove(
              m.ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEWHEEL: {
        float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
          dx = -dx;
          dy = -dy;
        }
        in.Wheel({dx, dy});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The first finger on the screen is the primary pointer.
        if (e.type == SDL_FINGERDOWN && !m.haveFinger) {
          m.haveFinger = true;
          m.finger = e.tfinger.fingerId;
        } else if (!m.haveFinger || e.tfinger.fingerId != m.finger) {
          break;
        }
        int pw = 0, ph = 0;
        m.PixelSize(pw, ph);
        const Vec2 p{e.tfinger.x * static_cast<float>(pw), e.tfinger.y * static_cast<float>(ph)};
        if (e.type == SDL_FINGERDOWN) in.PointerDown(p);
        if (e.type == SDL_FINGERMOTION) in.PointerMove(p);
        if (e.type == SDL_FINGERUP) {
          in.PointerUp(p);
          m.haveFinger = false;
        }
        break;
      }
      case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        // Held keys repeat only where repeating means something (deleting text).
        if (!e.key.repeat || k == SDLK_BACKSPACE) {
          // A key pressed with Ctrl is its own shortcut ("ctrl+s", "ctrl+shift+z"),
          // not the key alone.
          const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) && k != SDLK_LCTRL && k != SDLK_RCTRL;
          const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
          in.Key(!ctrl ? KeyName(k) : (shift ? "ctrl+shift+" : "ctrl+") + KeyName(k));
        }
        break;
      }
      case SDL_TEXTINPUT:
        in.TextInput(e.text.text);
        break;
      default:
        break;
    }
  }
}

void SdlWindow::WaitEvents(double seconds) {
  if (seconds < 0) {
    SDL_WaitEvent(nullptr);
    return;
  }
  // Whole milliseconds, rounded up: waking early would only find nothing due.
  const double ms = std::ceil(seconds * 1000.0);
  if (ms >= 1) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(ms, 3.6e6)));
}

bool SdlWindow::Draw(Application& app) {
  WindowState& m = *impl_;
  if (m.minimized) return false;
  SdlRenderer& r = *m.renderer;
  Screen screen = app.screen();
  screen.width = r.width();
  screen.height = r.height();
  UpdateLayout(app.scene(), app.screen(), app.camera());
  m.list.Build(app.scene(), screen, app.camera());
  r.GetReadyFor(app.scene(), screen, app.camera());
  bool direct = false;
  if (m.software) {
    // The software renderer draws on the window's surface (made anew when
    // the window changes size); pixels the engine's own way writes there too.
    SDL_Surface* s = SDL_GetWindowSurface(m.window);
    direct = s && !SDL_MUSTLOCK(s) &&
             (s->format->format == SDL_PIXELFORMAT_RGB888 ||
              s->format->format == SDL_PIXELFORMAT_ARGB8888);
    r.SetTarget(direct ? s : nullptr);
  }
  const Color background = app.camera().backgroundColor;
  const bool whole = m.wholeNext || !m.screenshotPath.empty();
  m.wholeNext = false;
  std::vector<SDL_Rect> boxes;
  if (direct) {
    // The window's surface keeps the frame on screen: only what changed is drawn.
    boxes = r.DrawChanges(m.list, background, whole);
    if (boxes.empty()) return false;
  } else {
    if (r.SameAsLastDrawn(m.list, background) && !whole) return false;
    r.Begin(background);
    r.Draw(m.list);
  }
  if (!m.screenshotPath.empty()) {
    std::string error;
    m.screenshotWritten = r.SavePng(m.screenshotPath, error);
    if (!m.screenshotWritten) Log::Error("screenshot: " + error);
    m.screenshotPath.clear();
  }
  const Uint64 start = SDL_GetPerformanceCounter();
  if (direct) {
    r.Finish();
    const bool all = boxes.size() == 1 && boxes[0].w == r.width() && boxes[0].h == r.height();
    if (all)
      SDL_UpdateWindowSurface(m.window);
    else
      SDL_UpdateWindowSurfaceRects(m.window, boxes.data(), static_cast<int>(boxes.size()));
  } else {
    r.End();
  }
  const double took = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
  m.presents.Add(took, 1.0 / std::max(1, m.refreshRate));
  ++m.drawn;
  return true;
}

void SdlWindow::RequestScreenshot(const std::string& path) {
  impl_->screenshotPath = path;
}
bool SdlWindow::screenshotWritten() const {
  return impl_->screenshotWritten;
}

void SdlWindow::ToggleFullscreen() {
  SDL_Window* w = impl_->window;
  SDL_Rect& back = impl_->windowed;
  const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // Without a window manager nobody acts on the fullscreen request: the X
  // window would keep its size while SDL reports the display's and the game
  // lays out for it. So the window itself is moved and sized, to the display
  // on the way in (while still windowed, where SDL passes it on) and back to
  // where it was on the way out.
  if (!full) {
    SDL_GetWindowPosition(w, &back.x, &back.y);
    SDL_GetWindowSize(w, &back.w, &back.h);
    // Placing a window places its frame (a window manager's title bar and
    // border); the position read is its inside.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(w, &top, &left, nullptr, nullptr) == 0) {
      back.x -= left;
      back.y -= top;
    }
    const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
      SDL_SetWindowPosition(w, bounds.x, bounds.y);
      SDL_SetWindowSize(w, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(w, 0);
  if (back.w > 0 && back.h > 0) {
    SDL_SetWindowSize(w, back.w, back.h);
    SDL_SetWindowPosition(w, back.x, back.y);
  }
}

void SdlWindow::SetSize(int width, int height) {
  SDL_SetWindowSize(impl_->window, width, height);
}

bool SdlWindow::minimized() const {
  return impl_->minimized;
}
bool SdlWindow::vsync() const {
  // SDL's software renderer never waits for the display, whatever it says.
  return !impl_->software && impl_->presents.waits();
}
int SdlWindow::refreshRate() const {
  return impl_->refreshRate;
}
int SdlWindow::pixelWidth() const {
  return impl_->renderer->width();
}
int SdlWindow::pixelHeight() const {
  return impl_->renderer->height();
}
Renderer& SdlWindow::renderer() {
  return *impl_->renderer;
}

std::string SdlWindow::rendererName() const {
  SDL_RendererInfo info;
  SDL_GetRendererInfo(impl_->sdlRenderer, &info);
  return info.name;
}

}  // namespace engine
