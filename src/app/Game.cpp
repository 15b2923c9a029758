#include "app/Game.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include "app/Recording.h"
#include "app/Resources.h"
#include "app/ScriptRunner.h"
#include "app/Snapshot.h"
#include "app/StorageSetup.h"
#include "app/art/Art.h"
#include "engine/FrameClock.h"
#include "engine/Gamepads.h"
#include "engine/Random.h"
#include "engine/SdlBackend.h"
#include "engine/render/Pictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/Network.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/ComfortSettings.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameSaveData.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/PadControls.h"
#include "game/SettingsPanel.h"

#ifdef __EMSCRIPTEN__
#include "engine/web/WebPage.h"
#endif

namespace app {

namespace {

// With STACKMATCH_FRAME_LOG naming a file (the window benchmark), a line of
// "monotonic-seconds frames-drawn frames-run" about once a second while
// frames run, and one at the end.
class FrameLog {
 public:
  explicit FrameLog(const char* path) {
    if (path && *path) out_.open(path, std::ios::app);
  }
  void Note(double now, int64_t drawn, int64_t stepped, bool last = false) {
    if (!out_.is_open() || (!last && now < next_)) return;
    next_ = now + 1;
    out_ << std::fixed << now << ' ' << drawn << ' ' << stepped << std::endl;
  }

 private:
  std::ofstream out_;
  double next_ = 0;
};

}  // namespace

// What a window run carries from one frame to the next.
struct WindowRun {
  engine::FrameClock clock;
  FrameLog frameLog{std::getenv("STACKMATCH_FRAME_LOG")};
  bool reported = true;  // the --screenshot was reported (or none was asked for)
  // The longest frame: a long stall (a dragged window, a debugger) counts as
  // one slow frame; after a rest, the time slept.
  double longest = 0.1;
};

Game::Game(Options options)
    : options_(std::move(options)), app_(std::make_unique<engine::Application>()) {
  game::BindPadControls(app_->input());
  if (options_.replay) {
    std::string error;
    auto rec = ReadRecording(*options_.replay, error);
    if (!rec) {
      startError_ = "--replay " + *options_.replay + ": " + error;
      return;
    }
    replay_ = std::make_unique<Recording>(std::move(*rec));
    ApplyRecordedOptions(*replay_, options_);
    if (options_.dataDir.empty()) {
      // The player's own record stays out of it: a folder of the replay's own.
      std::string templ =
          (std::filesystem::temp_directory_path() / "stackmatch-replay-XXXXXX").string();
      if (::mkdtemp(templ.data())) replayFolder_ = options_.dataDir = templ;
    }
  }
  // A recorded run has a seed, chosen here when none is given.
  if (options_.record && !options_.seed) options_.seed = std::random_device{}();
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
  if (folderInUse_) return;
  game::ComfortSettings::Apply(app_->prefs(), options_.reducedMotion);
  game::GameData* gd = game::GameData::instance;
  if (replay_ && gd) {
    // The player's record as it was when the recorded run started.
    try {
      gd->gameSaveData =
          std::make_shared<game::GameSaveData>(game::GameSaveData::FromJson(replay_->saveJson));
    } catch (const std::exception& e) {
      startError_ = "--replay " + *options_.replay + ": the player's record in it is damaged (" +
                    e.what() + ")";
      return;
    }
    engine::Button::onAnyClick = [this](const engine::Button& b) {
      replayPresses_.emplace_back(app_->time().frameCount(),
                                  b.handlers.empty() ? "" : b.handlers.front().name);
    };
  }
  if (options_.record) {
    std::string error;
    recorder_ = RunRecorder::Open(*options_.record, error);
    if (!recorder_) {
      startError_ = error;
      return;
    }
    recordedSave_ = gd && gd->gameSaveData ? gd->gameSaveData->ToJson() : "{}";
    app_->input().onApplied = [this](const engine::Input::Event& e) {
      recorder_->Input(app_->time().frameCount(), e);
    };
    engine::Button::onAnyClick = [this](const engine::Button& b) {
      recorder_->Press(app_->time().frameCount(), b);
    };
  }
}

Game::~Game() {
  picturesAhead_.reset();  // before anything the pictures are made with goes
  engine::Button::onAnyClick = nullptr;
  pads_.reset();  // it presses into the application's input, and SDL goes with the window
  // The scene goes before the window whose textures show it.
  app_.reset();
  window_.reset();
  if (!replayFolder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(replayFolder_, ec);
  }
}

void Game::StepFrame(float dt) {
  const int64_t frame = app_->time().frameCount() + 1;
  if (pads_) pads_->Pump();
  if (replay_ && !replayOver_) {
    // Only the recording's input reaches the game meanwhile.
    app_->input().DropQueued();
    ApplyRecordedChanges(frame);
    dt = replay_->FrameLength(frame);
  }
  if (recorder_) {
    if (!recordStarted_) {
      recorder_->Header(options_, options_.seed.value_or(0), app_->screen().width,
                        app_->screen().height, recordedSave_);
      recordStarted_ = true;
    }
    recorder_->Frame(frame, dt);
  }
  app_->Step(dt);
}

engine::Gamepads* Game::Gamepads(std::string& error) {
  if (!pads_) pads_ = engine::Gamepads::Open(app_->input(), error);
  return pads_.get();
}

void Game::NoteOutsideChange(nlohmann::json change) {
  if (recorder_ && recordStarted_)
    recorder_->Outside(app_->time().frameCount() + 1, std::move(change));
}

void Game::ApplyRecordedChanges(int64_t frame) {
  while (replayNext_ < replay_->entries.size() && replay_->entries[replayNext_].frame <= frame) {
    const nlohmann::json& e = replay_->entries[replayNext_++].data;
    if (e.contains("in")) {
      app_->input().Inject(InputEventOf(e));
      continue;
    }
    const OutsideChange change = OutsideChangeOf(e);
    const std::string& out = change.what;
    if (out == "size") {
      if (window_) window_->SetSize(change.width, change.height);
      app_->screen().SetSize(change.width, change.height);
      ApplyScreen(change.width, change.height);
    } else if (out == "pause" || out == "resume") {
      app_->SetApplicationPaused(out == "pause");
    } else if (out == "network") {
      if (auto* net = dynamic_cast<engine::SimulatedNetwork*>(&app_->network()))
        net->reachable = change.isOn;
    } else if (out == "ads") {
      if (auto* ads = engine::LocalAdService::Of(*app_)) ads->SetMode(change.mode);
    } else if (out == "quit") {
      app_->Quit();
    }
  }
}

bool Game::PlayRecording() {
  while (!app_->quitRequested() && app_->time().frameCount() < replay_->endFrame)
    StepFrame(kFixedStep);
  // The changes after the last frame (a quit).
  ApplyRecordedChanges(replay_->endFrame + 1);
  return FinishReplay(std::cerr);
}

bool Game::FinishReplay(std::ostream& err) {
  replayOver_ = true;
  const std::string what = "stackmatch: replay of " + *options_.replay + ": " +
                           std::to_string(app_->time().frameCount()) + " frames";
  if (replayPresses_ != replay_->presses) {
    size_t i = 0;
    while (i < replayPresses_.size() && i < replay_->presses.size() &&
           replayPresses_[i] == replay_->presses[i])
      ++i;
    auto name = [](const std::vector<std::pair<int64_t, std::string>>& v, size_t k) {
      return k < v.size() ? v[k].second + " in frame " + std::to_string(v[k].first)
                          : std::string("nothing");
    };
    err << what << "; press " << i + 1 << " went another way: the recording pressed "
        << name(replay_->presses, i) << ", the replay " << name(replayPresses_, i) << std::endl;
  }
  if (!replay_->endState) {
    err << what
        << "; the recording has no end (its run stopped early), so its end state is "
           "not known"
        << std::endl;
    return true;
  }
  const std::string diff = EndStateDifferences(*replay_->endState, EndState());
  if (diff.empty()) {
    err << what << ", ended in the recorded state" << std::endl;
    return true;
  }
  err << what << ", ended otherwise than recorded (" << diff << ")" << std::endl;
  return false;
}

nlohmann::json Game::EndState() {
  return EndStateOf(Snapshot(*this).Take());
}

int Game::FinishRecording(std::ostream& err) {
  if (!recorder_) return 0;
  if (!recordStarted_) StepFrame(kFixedStep);  // a run without a frame still gets its header
  recorder_->End(app_->time().frameCount(), EndState());
  const std::string error = recorder_->error();
  recorder_.reset();
  app_->input().onApplied = nullptr;
  if (error.empty()) return 0;
  // The run went on (its progress is saved), but what was asked for is not there.
  err << "stackmatch: " << error << std::endl;
  return 2;
}

void Game::OpenAudio() {
  const std::string mode = options_.audio.value_or(options_.headless ? "none" : "device");
  if (mode == "none") return;
  engine::SdlAudioOptions ao;
  ao.clipDir = ResourceDir() + "/sounds";
  if (mode == "disk") ao.diskFile = options_.audioFile;
  std::string error;
  auto device = engine::OpenSdlAudio(ao, error);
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
  if (recordStarted_ &&
      (width != app_->screen().width || height != app_->screen().height || window_))
    NoteOutsideChange({{"out", "size"}, {"w", width}, {"h", height}});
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
  if (!startError_.empty()) {
    std::fprintf(stderr, "stackmatch: %s\n", startError_.c_str());
    return 2;
  }
  if (folderInUse_) return 1;
  return options_.headless ? RunHeadless() : RunWindowed();
}

bool Game::StartScene(std::string& error) {
  if (sceneStarted_) return true;
  sceneStarted_ = true;
  StepFrame(kFixedStep);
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
  StepFrame(kFixedStep);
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
  const int recorded = FinishRecording(err);
  return std::max(recorded, FinishHeadless(err));
}

int Game::RunHeadless() {
  int replayStatus = 0;
  if (replay_ || !options_.script) {
    std::string error;
    if (!StartScene(error)) {
      std::cerr << "stackmatch: " << error << std::endl;
      return 2;
    }
  }
  if (replay_) {
    // The recording first; a script then goes on from where it ended.
    replayStatus = PlayRecording() ? 0 : 1;
    if (!options_.script) return std::max(replayStatus, FinishHeadless(std::cerr));
  } else if (!options_.script) {
    // A start-up smoke run: one second of game time, then a clean quit.
    const long frames =
        std::lround(1.0 / kFixedStep) - static_cast<long>(app_->time().frameCount());
    for (long i = 0; i < frames && !app_->quitRequested(); ++i) StepFrame(kFixedStep);
    const int recorded = FinishRecording(std::cerr);
    return std::max(recorded, FinishHeadless(std::cerr));
  }
  int status = 0;
  if (*options_.script == "-") {
    status = RunScript(std::cin, "-", true, std::cout, std::cerr);
  } else {
    // A folder opens as a stream that reads nothing: that would be a script
    // that ran without a command.
    std::error_code ec;
    if (std::filesystem::is_directory(*options_.script, ec)) {
      std::cerr << "stackmatch: the script " << *options_.script << " is a folder" << std::endl;
      return 2;
    }
    std::ifstream in(*options_.script);
    if (!in) {
      std::cerr << "stackmatch: cannot read the script " << *options_.script << std::endl;
      return 2;
    }
    status = RunScript(in, *options_.script, false, std::cout, std::cerr);
  }
  return status != 0 ? status : replayStatus;
}

int Game::RunWindowed() {
  engine::Window::Options wo;
  wo.fullscreen = app_->prefs().GetInt(game::SettingsPanel::kFullscreenKey, 0) == 1;
  if (options_.sizeGiven) {
    wo.width = options_.width;
    wo.height = options_.height;
  }
#ifdef __EMSCRIPTEN__
  // The canvas fills the page: it opens at the viewport's size and follows it.
  if (!options_.sizeGiven) engine::web::ViewportSize(wo.width, wo.height);
#endif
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
  // The settings panel switches the window mode, and its choice holds for the next start.
  if (engine::GameObject* panel =
          refs_.uiCanvas ? refs_.uiCanvas->FindDeep("SettingsPanel") : nullptr)
    if (auto* settings = panel->GetComponent<game::SettingsPanel>()) {
      settings->isFullscreen = [this] { return window_->fullscreen(); };
      settings->toggleFullscreen = [this] { window_->ToggleFullscreen(); };
    }
  // Game controllers play as the keyboard does; without them the game goes on.
  if (!Gamepads(error)) std::fprintf(stderr, "stackmatch: %s\n", error.c_str());
  OpenClipsOffTheMainThread();
  app_->screen().refreshRate = window_->refreshRate();
  ApplyScreen(window_->pixelWidth(), window_->pixelHeight());
  if (options_.screenshot) window_->RequestScreenshot(*options_.screenshot);
  app_->onDraw = [this] { drewFrame_ = window_->Draw(*app_); };
  if (options_.level || options_.deal) {
    // --level starts the level after the scene's first frame, as headless.
    if (!StartScene(error)) {
      std::fprintf(stderr, "stackmatch: %s\n", error.c_str());
      return 2;
    }
  }

  windowRun_ = std::make_unique<WindowRun>();
  windowRun_->reported = !options_.screenshot;
#ifdef __EMSCRIPTEN__
  // A hidden page gets no more frames: it pauses, and so saves, right away.
  engine::web::OnVisibilityChange([this](bool hidden) {
    if (app_->applicationPaused() == hidden) return;
    NoteOutsideChange({{"out", hidden ? "pause" : "resume"}});
    app_->SetApplicationPaused(hidden);
  });
  // The page's frames come from the browser, which also paces and rests
  // them; this returns at once.
  engine::web::RunFrames([this] {
    if (WindowFrame()) return true;
    EndWindowed();
    return false;
  });
  return 0;
#else
  WindowRun& run = *windowRun_;
  while (WindowFrame()) {
    // Rest while nothing moves: a frame that drew nothing new with nothing in
    // flight waits for the next input or the next due routine.
    const std::optional<double> rest = app_->RestFor();
    if (!drewFrame_ && (!rest || *rest > 0) && !window_->minimized() &&
        !(replay_ && !replayOver_)) {
      const double before = run.clock.Seconds();
      window_->WaitEvents(rest ? *rest : -1.0);
      run.longest = std::max(0.1, run.clock.Seconds() - before + 0.1);
      run.clock.Restart();
      continue;
    }
    // Pace the frames ourselves when presenting does not wait for the display
    // (or the cap is below the display's rate), and idle while minimised.
    const int display =
        std::max(1, std::min(app_->targetFrameRate > 0 ? app_->targetFrameRate : 60, 240));
    const int rate = options_.fps ? std::min(display, *options_.fps) : display;
    const double frame = window_->minimized() ? 0.1 : 1.0 / rate;
    if (!window_->vsync() || window_->minimized() || rate < display) run.clock.WaitOutFrame(frame);
  }
  return EndWindowed();
#endif
}

bool Game::WindowFrame() {
  WindowRun& run = *windowRun_;
  if (app_->quitRequested()) return false;
  const bool wasPaused = app_->applicationPaused();
  window_->PumpEvents(*app_);
  if (app_->applicationPaused() != wasPaused)
    NoteOutsideChange({{"out", wasPaused ? "resume" : "pause"}});
  if (app_->quitRequested()) {
    NoteOutsideChange({{"out", "quit"}});
    return false;
  }
  drewFrame_ = false;
  StepFrame(run.clock.Lap(run.longest));
  run.longest = 0.1;
  ++stepped_;
  if (!picturesAhead_) {
    // What every other screen and panel shows is made meanwhile, so that
    // none of them costs a frame when it first shows.
    picturesAhead_ = engine::Pictures::MakeAhead(art::PicturesToMakeAhead());
  }
  if (replay_ && !replayOver_ && app_->time().frameCount() >= replay_->endFrame) {
    // The recording is over: the player goes on from its end.
    ApplyRecordedChanges(replay_->endFrame + 1);
    FinishReplay(std::cerr);
  }
  if (!run.reported && window_->screenshotWritten()) {
    std::fprintf(stderr, "stackmatch: first frame saved to %s\n", options_.screenshot->c_str());
    run.reported = true;
  }
  run.frameLog.Note(run.clock.Seconds(), window_->framesDrawn(), stepped_);
  return !app_->quitRequested();
}

int Game::EndWindowed() {
  WindowRun& run = *windowRun_;
  run.frameLog.Note(run.clock.Seconds(), window_->framesDrawn(), stepped_, true);
  if (replay_ && !replayOver_) FinishReplay(std::cerr);
  const int recorded = FinishRecording(std::cerr);
  app_->Quit();
  return recorded;
}

}  // namespace app
