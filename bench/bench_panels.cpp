// The worst frame while a level is played and every panel and screen shows
// for the first time, drawn offscreen at 1080 x 1920 by the software backend
// (a busy 240-tile board under them). Each run builds the scene anew with
// pictures not made yet, as on a fresh start (one iteration; take the median
// of a few with --benchmark_repetitions); every frame (its steps and its
// drawing) is timed and the worst one is the run's time. The
// counters give the worst frame of each phase in milliseconds: while playing,
// and from the moment a panel is asked for until it has gone again;
// `worstCpu_ms` is the worst frame in the main thread's processor time, the
// figure to look at when other work on the machine stretches the wall clock.
// /1 as a window run does it: after the first frame the pictures are made
// ahead on a thread of their own while the level is played (the play lasts
// until they are done); /0 without, every panel making its pictures in the
// frame it first shows in.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "app/art/Art.h"
#include "engine/Log.h"
#include "engine/render/Pictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "game/GamePlay.h"
#include "game/Helper.h"
#include "game/SkinsPanel.h"

namespace {

using game::GamePlay;
using PanelType = GamePlay::PanelType;

// 8x9, 8x8, 7x8 and 6x8 tiles: the 240 of the busiest boards.
void DealBusyBoard(GamePlay& gp) {
  int kind = 0;
  for (auto [layer, w, h] : {std::tuple{0, 8, 9}, {1, 8, 8}, {2, 7, 8}, {3, 6, 8}})
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) gp.CreateATile(layer, c, r, 1 + kind++ % 12, 0);
  for (auto& [key, ref] : gp.gameTileDic)
    ref->PileCnt(static_cast<int>(gp.GetPileTiles(ref.get(), true).size()));
}

// Every picture replaced by one of the same name and generator not made yet.
void FreshPictures() {
  app::art::AddGamePictures();
  for (const std::string& name : engine::Pictures::Names()) {
    const engine::SpritePtr s = engine::Pictures::Get(name);
    engine::Pictures::Add(name, s->width, s->height, s->pad, s->border, s->generator);
  }
}

// The calling thread's processor time in milliseconds.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct FrameTimer {
  bench::BenchScene& scene;
  std::map<std::string, double> worstMs;
  double worstCpuMs = 0;

  // Runs n frames and keeps the slowest one under `phase`.
  void Run(const std::string& phase, int n) {
    double& worst = worstMs[phase];
    for (int i = 0; i < n; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const double cpu = ThreadCpuMs();
      scene.Step();
      worstCpuMs = std::max(worstCpuMs, ThreadCpuMs() - cpu);
      worst = std::max(
          worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    }
  }
  double Worst() const {
    double w = 0;
    for (const auto& [phase, ms] : worstMs) w = std::max(w, ms);
    return w;
  }
};

constexpr int kSlideFrames = 45;  // a panel's slide in or out, with room to spare

void BM_WorstFrameOpeningPanels(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  std::map<std::string, double> worstOfAll;
  const bool ahead = state.range(0) == 1;
  double aheadFrames = 0, worstCpu = 0;
  for (auto _ : state) {
    FreshPictures();
    bench::BenchScene scene(3, 11);
    scene.app->screen().SetSize(1080, 1920);
    std::string error;
    auto renderer = engine::SdlOffscreenRenderer::Create(1080, 1920, error);
    if (!renderer) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::DrawList list;
    scene.app->onDraw = [&] { engine::DrawScene(*scene.app, *renderer, list); };
    GamePlay& gp = *scene.gp;
    DealBusyBoard(gp);
    FrameTimer timer{scene, {}, 0};
    // The play screen's own first showing is the start-up's first frame, not
    // a frame of play: it is drawn before the timing starts.
    scene.Step(2);
    scene.gd->gameState = game::GameState::Playing;
    std::unique_ptr<engine::Pictures::Maker> maker;
    if (ahead) maker = engine::Pictures::MakeAhead(app::art::PicturesToMakeAhead());
    int played = 0;
    for (; played < 60 || (maker && !maker->done() && played < 3600); ++played)
      timer.Run("playing", 1);
    aheadFrames += played;
    for (PanelType type :
         {PanelType::pause, PanelType::boosterShop, PanelType::howtoplay, PanelType::win,
          PanelType::lose, PanelType::second, PanelType::ratePanel, PanelType::newsSkin}) {
      const std::string name = GamePlay::PanelTypeName(type);
      gp.BringDownPanel(type);
      timer.Run(name, kSlideFrames);
      gp.BringUpPanel();
      timer.Run(name, kSlideFrames);
      scene.gd->gameState = game::GameState::Playing;
    }
    gp.SkinBtnClick();
    timer.Run("skins", kSlideFrames);
    if (auto* skins = gp.skinPanel->GetComponent<game::SkinsPanel>()) skins->CloseBtnClick();
    timer.Run("skins", kSlideFrames);
    gp.gamePlayScene->SetActive(false);
    gp.levelScene->SetActive(true);
    timer.Run("levelMap", kSlideFrames);
    state.SetIterationTime(timer.Worst() / 1000);
    worstCpu = std::max(worstCpu, timer.worstCpuMs);
    for (const auto& [phase, ms] : timer.worstMs)
      worstOfAll[phase] = std::max(worstOfAll[phase], ms);
  }
  for (const auto& [phase, ms] : worstOfAll) state.counters["worst_" + phase + "_ms"] = ms;
  state.counters["worstCpu_ms"] = worstCpu;
  state.counters["playedFrames"] = aheadFrames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorstFrameOpeningPanels)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
