#include "app/Game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/Resources.h"
#include "app/ScriptRunner.h"
#include "app/StorageSetup.h"
#include "app/art/Art.h"
#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/render/Pictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/Network.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/EventSystem.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"

namespace app {

Game::Game(Options options)
    : options_(std::move(options)), app_(std::make_unique<engine::Application>()) {
  if (options_.seed) engine::Random::Seed(*options_.seed);
  // The outside conditions of this run, before anything of the game exists.
  ApplyScreen(options_.width, options_.height);
  app_->SetNetwork(std::make_shared<engine::SimulatedNetwork>(!options_.offline));
  if (auto* ads = engine::LocalAdService::Of(*app_)) {
    ads->SetMode(options_.ads);
    // Videos load only while the host's network report says reachable.
    engine::Application* host = app_.get();
    ads->SetReachability([host] { return host->network().IsReachable(); });
  }
  screenshot = [this](const std::string& file, std::string& error) {
    if (engine::RenderToPng(*app_, file)) return true;
    error = "could not be rendered or written";
    return false;
  };
  OpenAudio();
  events_ = engine::InstallEventSystem(*app_);
  // A second game on the same data folder builds nothing: it would read and
  // overwrite the first one's record.
  folderInUse_ = !SetUpStorage(*app_, options_);
  if (!folderInUse_) refs_ = BuildScene(*app_, options_);
}

Game::~Game() {
  // The scene goes before the window whose textures show it.
  app_.reset();
  window_.reset();
}

void Game::OpenAudio() {
  const std::string mode = options_.audio.value_or(options_.headless ? "none" : "device");
  if (mode == "none") return;
  engine::SdlAudio::Options ao;
  ao.clipDir = ResourceDir() + "/sounds";
  if (mode == "disk") ao.diskFile = options_.audioFile;
  std::string error;
  auto device = engine::SdlAudio::Open(ao, error);
  if (!device) {
    // No sound is no reason to stop: the game plays on silently.
    std::fprintf(stderr, "stackmatch: no sound (%s); playing silently\n", error.c_str());
    return;
  }
  // The names are still recorded for the snapshot.
  app_->SetAudio(std::make_shared<engine::RecordingAudio>(device));
  if (mode == "disk" && options_.headless) {
    // The disk driver mixes at the pace of a real device: keep the frames in
    // step with it, so a second of the script is a second of the mix.
    auto next = std::make_shared<std::chrono::steady_clock::time_point>();
    app_->onDraw = [next] {
      const auto now = std::chrono::steady_clock::now();
      const auto frame = std::chrono::microseconds(16667);
      if (*next < now - 4 * frame) *next = now;  // a slow frame is not made up for in a rush
      *next += frame;
      std::this_thread::sleep_until(*next);
    };
  }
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
  if (folderInUse_) return 1;
  return options_.headless ? RunHeadless() : RunWindowed();
}

bool Game::StartScene(std::string& error) {
  if (sceneStarted_) return true;
  sceneStarted_ = true;
  app_->Step(kFixedStep);
  if (options_.deal) {
    if (auto* gp = refs_.gamePlay ? refs_.gamePlay->GetComponent<game::GamePlay>() : nullptr)
      gp->nextDealCode = options_.deal;
    return StartLevel(options_.deal->level, error);
  }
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
    error = std::string(options_.deal ? "--deal " + options_.deal->ToText()
                                      : "--level " + std::to_string(n)) +
            ": no such level (the level data holds " + std::to_string(count) + " levels)";
    return false;
  }
  // As if chosen on the level map: the play screen shows and the level is dealt.
  gp->PlayLevelDirectly(n);
  // Init deals at the routine step of the next frame: run it, so the first
  // command finds the level dealt and its opening under way.
  app_->Step(kFixedStep);
  return true;
}

int Game::FinishHeadless(std::ostream& err) {
  int status = 0;
  if (options_.screenshot) {
    std::string error;
    if (!screenshot)
      error = "no drawing backend";
    else if (!screenshot(*options_.screenshot, error) && error.empty())
      error = "could not be written";
    if (!error.empty()) {
      err << "stackmatch: --screenshot " << *options_.screenshot << ": " << error << std::endl;
      status = 1;
    }
  }
  // The quit hooks run either way: a missing picture loses no progress.
  app_->Quit();
  return status;
}

int Game::RunScript(std::istream& in, const std::string& source, bool interactive,
                    std::ostream& out, std::ostream& err) {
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
    app_->RunFor(1.0 - kFixedStep * static_cast<double>(app_->time().frameCount()), kFixedStep);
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
  // A window run opens promotion and store addresses in the system's browser.
  app_->SetAddressOpener(std::make_shared<engine::SdlAddressOpener>());
  // There is no share sheet on the desktop: sharing copies the text.
  app_->SetShareSheet(std::make_shared<engine::ClipboardShareSheet>(
      app_->scheduler(), [](const std::string& notice) {
        if (game::GameUI* gui = game::Helper::GUI) gui->ShowNotice(notice);
      }));
  if (const engine::Bitmap* icon = engine::Pictures::Get(art::kWindowIcon)->pixels())
    window_->SetIcon(*icon);
  window_->onResize = [this](int w, int h) { ApplyScreen(w, h); };
  app_->screen().refreshRate = window_->refreshRate();
  ApplyScreen(window_->pixelWidth(), window_->pixelHeight());
  if (options_.screenshot) window_->RequestScreenshot(*options_.screenshot);
  app_->onDraw = [this] { window_->Draw(*app_); };
  if (options_.level || options_.deal) {
    // --level starts the level after the scene's first frame, as headless.
    if (!StartScene(error)) {
      std::fprintf(stderr, "stackmatch: %s\n", error.c_str());
      return 2;
    }
  }

  engine::FrameClock clock;
  bool reported = !options_.screenshot;
  while (!app_->quitRequested()) {
    window_->PumpEvents(*app_);
    if (app_->quitRequested()) break;
    // A long stall (a dragged window, a debugger) counts as one slow frame.
    app_->Step(clock.Lap(0.1));
    if (!reported && window_->screenshotWritten()) {
      std::fprintf(stderr, "stackmatch: first frame saved to %s\n", options_.screenshot->c_str());
      reported = true;
    }
    // Pace the frames ourselves when presenting does not wait for the display,
    // and idle while minimised.
    const int rate =
        std::max(1, std::min(app_->targetFrameRate > 0 ? app_->targetFrameRate : 60, 240));
    const double frame = window_->minimized() ? 0.1 : 1.0 / rate;
    if (!window_->vsync() || window_->minimized()) clock.WaitOutFrame(frame);
  }
  app_->Quit();
  return 0;
}

}  // namespace app
