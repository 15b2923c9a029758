// Notices the game's window destroyed by another X client (see X11Watch.cpp).
#pragma once

struct SDL_Window;

namespace engine {

// Starts watching the window (nothing happens off X11).
void WatchX11Window(SDL_Window* window);
// Whether the watched window has been destroyed from outside.
bool X11WindowLost();
// After the lost window's own teardown, before SDL closes the display: takes
// the errors that teardown draws while they are still this watch's.
void SettleLostX11Window();

}  // namespace engine
