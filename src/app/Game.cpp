#include "app/Game.h"

#include "app/StorageSetup.h"
#include "engine/Random.h"

namespace app {

Game::Game(Options options) : options_(std::move(options)), app_(std::make_unique<engine::Application>()) {
  if (options_.seed) engine::Random::Seed(*options_.seed);
  app_->screen().SetSize(options_.width, options_.height);
  if (options_.safeArea) app_->screen().safeArea = {options_.safeX, options_.safeY, options_.safeW, options_.safeH};
  SetUpStorage(*app_, options_);
  refs_ = BuildScene(*app_, options_);
}

Game::~Game() = default;

int Game::Run() { return RunHeadless(); }

int Game::RunHeadless() {
  // A start-up smoke run: one second of game time, then a clean quit.
  app_->RunFor(1.0, kFixedStep);
  app_->Quit();
  return 0;
}

}  // namespace app
