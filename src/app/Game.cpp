#include "app/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "app/StorageSetup.h"
#include "engine/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"

namespace app {

Game::Game(Options options)
    : options_(std::move(options)), app_(std::make_unique<engine::Application>()) {
  if (options_.seed) engine::Random::Seed(*options_.seed);
  ApplyScreen(options_.width, options_.height);
  events_ = engine::InstallEventSystem(*app_);
  SetUpStorage(*app_, options_);
  refs_ = BuildScene(*app_, options_);
}

Game::~Game() {
  // The scene goes before the window whose textures show it.
  app_.reset();
  window_.reset();
}

void Game::ApplyScreen(int width, int height) {
  app_->screen().SetSize(width, height);
  if (!options_.safeArea) return;
  // The simulated notch keeps its distances to the edges when the window changes size.
  const float left = options_.safeX, bottom = options_.safeY;
  const float right = static_cast<float>(options_.width) - options_.safeX - options_.safeW;
  const float top = static_cast<float>(options_.height) - options_.safeY - options_.safeH;
  const float w = std::max(1.f, static_cast<float>(width) - left - right);
  const float h = std::max(1.f, static_cast<float>(height) - bottom - top);
  app_->screen().safeArea = {left, bottom, w, h};
}

int Game::Run() {
  return options_.headless ? RunHeadless() : RunWindowed();
}

int Game::RunHeadless() {
  // A start-up smoke run: one second of game time, then a clean quit.
  app_->RunFor(1.0, kFixedStep);
  if (options_.screenshot && !engine::RenderToPng(*app_, *options_.screenshot)) return 1;
  app_->Quit();
  return 0;
}

int Game::RunWindowed() {
  engine::Window::Options wo;
  if (options_.sizeGiven) {
    wo.width = options_.width;
    wo.height = options_.height;
  }
  std::string error;
  window_ = engine::Window::Open(wo, error);
  if (!window_) {
    std::fprintf(stderr, "stackmatch: %s\n", error.c_str());
    return 1;
  }
  window_->onResize = [this](int w, int h) { ApplyScreen(w, h); };
  app_->screen().refreshRate = window_->refreshRate();
  ApplyScreen(window_->pixelWidth(), window_->pixelHeight());
  if (options_.screenshot) window_->RequestScreenshot(*options_.screenshot);
  app_->onDraw = [this] { window_->Draw(*app_); };

  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  bool reported = !options_.screenshot;
  while (!app_->quitRequested()) {
    window_->PumpEvents(*app_);
    if (app_->quitRequested()) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    // A long stall (a dragged window, a debugger) counts as one slow frame.
    const float dt = static_cast<float>(std::min(0.1, static_cast<double>(now - last) / freq));
    last = now;
    app_->Step(dt);
    if (!reported && window_->screenshotWritten()) {
      std::fprintf(stderr, "stackmatch: first frame saved to %s\n", options_.screenshot->c_str());
      reported = true;
    }
    // Pace the frames ourselves when presenting does not wait for the display,
    // and idle while minimised.
    const int rate =
        std::max(1, std::min(app_->targetFrameRate > 0 ? app_->targetFrameRate : 60, 240));
    const double frame = window_->minimized() ? 0.1 : 1.0 / rate;
    if (!window_->vsync() || window_->minimized()) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
      if (spent < frame) SDL_Delay(static_cast<Uint32>((frame - spent) * 1000.0));
    }
  }
  app_->Quit();
  return 0;
}

}  // namespace app
