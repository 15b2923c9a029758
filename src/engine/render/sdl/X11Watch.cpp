// A window closed from outside: on X11 without a window manager,
// `xdotool windowclose` (or any client) can destroy the game's window under
// it, and every later request on it fails. Xlib's default answer to such an
// error ends the process on the spot, before any quit hook could save; here
// the error marks the window lost instead, and the next event pump quits as
// a closed window does. libX11 is the one SDL has loaded: nothing is linked.
#include "engine/render/sdl/X11Watch.h"

#include <SDL_syswm.h>

#if !defined(SDL_VIDEO_DRIVER_X11)

// An SDL without X11 (the browser build's) has no such window to watch.
namespace engine {
void WatchX11Window(SDL_Window* /*window*/) {}
bool X11WindowLost() {
  return false;
}
void SettleLostX11Window() {}
}  // namespace engine

#else

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <atomic>

namespace engine {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

using Sync = int (*)(Display*, Bool);

std::atomic<bool> g_lost{false};
std::atomic<unsigned long> g_window{0};
ErrorHandler g_previous = nullptr;
Display* g_display = nullptr;
Sync g_sync = nullptr;

int OnError(Display* display, XErrorEvent* e) {
  // Once the window is gone, whatever SDL still asks of it fails alike.
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) &&
      (e->resourceid == g_window.load() || g_lost.load())) {
    g_lost = true;
    return 0;
  }
  return g_previous ? g_previous(display, e) : 0;
}

}  // namespace

void WatchX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  auto set = reinterpret_cast<SetErrorHandler>(::dlsym(x11, "XSetErrorHandler"));
  g_sync = reinterpret_cast<Sync>(::dlsym(x11, "XSync"));
  ::dlclose(x11);  // SDL keeps its own reference
  if (!set) return;
  g_display = info.info.x11.display;
  g_window = info.info.x11.window;
  const ErrorHandler previous = set(&OnError);
  if (previous != &OnError) g_previous = previous;
}

bool X11WindowLost() {
  return g_lost.load();
}

void SettleLostX11Window() {
  // SDL puts Xlib's default handler back before it closes the display, and
  // the close reads the errors of the window's own teardown: read them here.
  if (g_lost.load() && g_display && g_sync) g_sync(g_display, False);
}

}  // namespace engine

#endif
