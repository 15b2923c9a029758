#include "app/Game.h"

#include <fstream>
#include <iostream>

#include "app/ScriptRunner.h"
#include "app/StorageSetup.h"
#include "engine/Random.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/Network.h"
#include "game/GameData.h"
#include "game/GamePlay.h"

namespace app {

Game::Game(Options options) : options_(std::move(options)), app_(std::make_unique<engine::Application>()) {
  if (options_.seed) engine::Random::Seed(*options_.seed);
  // The outside conditions of this run, before anything of the game exists.
  app_->screen().SetSize(options_.width, options_.height);
  if (options_.safeArea) app_->screen().safeArea = {options_.safeX, options_.safeY, options_.safeW, options_.safeH};
  app_->SetNetwork(std::make_shared<engine::SimulatedNetwork>(!options_.offline));
  if (auto* ads = engine::LocalAdService::Of(*app_)) {
    ads->SetMode(options_.ads);
    // Videos load only while the host's network report says reachable.
    engine::Application* host = app_.get();
    ads->SetReachability([host] { return host->network().IsReachable(); });
  }
  SetUpStorage(*app_, options_);
  refs_ = BuildScene(*app_, options_);
}

Game::~Game() = default;

int Game::Run() { return RunHeadless(); }

bool Game::StartScene(std::string& error) {
  if (sceneStarted_) return true;
  sceneStarted_ = true;
  app_->Step(kFixedStep);
  if (options_.level) return StartLevel(*options_.level, error);
  return true;
}

bool Game::StartLevel(int n, std::string& error) {
  game::GameData* gd = game::GameData::instance;
  auto* gp = refs_.gamePlay ? refs_.gamePlay->GetComponent<game::GamePlay>() : nullptr;
  if (!gd || !gp) {
    error = "the game did not start";
    return false;
  }
  if (!gd->levelData || !gd->levelData->GetLayout(n)) {
    const int count = gd->levelData ? gd->levelData->LevelCount() : 0;
    error = "--level " + std::to_string(n) + ": no such level (the level data holds " + std::to_string(count) +
            " levels)";
    return false;
  }
  // As if chosen on the level map: the play screen shows and the level is dealt.
  if (gp->startScene) gp->startScene->SetActive(false);
  if (gp->gamePlayScene) gp->gamePlayScene->SetActive(true);
  gd->currentLv = n;
  gp->Init();
  // Init deals at the routine step of the next frame: run it, so the first
  // command finds the level dealt and its opening under way.
  app_->Step(kFixedStep);
  return true;
}

int Game::FinishHeadless(std::ostream& err) {
  int status = 0;
  if (options_.screenshot) {
    std::string error;
    if (!screenshot) error = "this build has no drawing backend yet";
    else if (!screenshot(*options_.screenshot, error) && error.empty()) error = "could not be written";
    if (!error.empty()) {
      err << "stackmatch: --screenshot " << *options_.screenshot << ": " << error << std::endl;
      status = 2;
    }
  }
  app_->Quit();
  return status;
}

int Game::RunScript(std::istream& in, const std::string& source, bool interactive, std::ostream& out,
                    std::ostream& err) {
  std::string error;
  if (!StartScene(error)) {
    err << "stackmatch: " << error << std::endl;
    return 2;
  }
  ScriptRunner runner(*this, out, err);
  // A script error stops the run at once: no screenshot, no quit hooks.
  if (const int status = runner.Run(in, source, interactive); status != 0) return status;
  return FinishHeadless(err);
}

int Game::RunHeadless() {
  if (!options_.script) {
    // A start-up smoke run: one second of game time, then a clean quit.
    std::string error;
    if (!StartScene(error)) {
      std::cerr << "stackmatch: " << error << std::endl;
      return 2;
    }
    app_->RunFor(1.0 - kFixedStep, kFixedStep);
    return FinishHeadless(std::cerr);
  }
  if (*options_.script == "-") return RunScript(std::cin, "-", true, std::cout, std::cerr);
  std::ifstream in(*options_.script);
  if (!in) {
    std::cerr << "stackmatch: cannot read the script " << *options_.script << std::endl;
    return 2;
  }
  return RunScript(in, *options_.script, false, std::cout, std::cerr);
}

}  // namespace app
