// The level map of 2888 levels in the real scene: building every cell in one
// frame, and one frame of scrolling drawn offscreen at 1080 x 1920 with the
// software backend (only the cells in view are laid out and drawn).
// STACKMATCH_BENCH_PNG=FILE saves a scrolled frame for a look.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ScratchDataHome.h"
#include "app/SceneBuilder.h"
#include "engine/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ViewportCulling.h"
#include "engine/ui/Widgets.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/LevelScene.h"

namespace {

constexpr int kLevels = 2888;
constexpr float kDt = 1.f / 60.f;

// The real scene on the level map, with a record that opened the first 300 levels.
struct MapScene {
  std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
  std::shared_ptr<engine::EventSystem> events;
  game::GamePlay* gp = nullptr;
  game::LevelScene* map = nullptr;

  MapScene() {
    app->screen().SetSize(1080, 1920);
    app::Options options;
    auto refs = app::BuildScene(*app, options);
    events = engine::InstallEventSystem(*app);
    game::GameData* gd = game::GameData::instance;
    gp = refs.gamePlay->GetComponent<game::GamePlay>();
    gd->levelData = std::make_shared<game::LevelData>();
    for (int lv = 1; lv <= kLevels; ++lv) gd->levelData->tileData[lv] = {"0,0,0,0"};
    gd->gameSaveData = std::make_shared<game::GameSaveData>();
    for (int lv = 1; lv < 300; ++lv) gd->gameSaveData->lvStarNumDic[lv] = 1 + lv % 3;
    gd->gameSaveData->lastLv = 300;
    map = gp->levelScene->GetComponent<game::LevelScene>();
    map->isFocusOnFirstShow = false;
    gp->gamePlayScene->SetActive(false);
    gp->startScene->SetActive(false);
    Step(2);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) app->Step(kDt);
  }
};

void BM_BuildAllLevelCells(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<MapScene>();
    state.ResumeTiming();
    scene->map->InitLevelCells();
    state.PauseTiming();
    if (scene->map->lvCellDic.size() != kLevels) state.SkipWithError("not every cell was built");
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["cells"] = kLevels;
}
BENCHMARK(BM_BuildAllLevelCells)->Unit(benchmark::kMillisecond)->Iterations(10);

// A whole frame while the map glides: input and layout (culling), the frame
// steps, and the drawing of what is in view. /1 as the game draws it (the
// moving map from strips, the previous pixels kept where nothing changed),
// /0 item by item, for comparison.
void BM_ScrollFrame(benchmark::State& state) {
  MapScene scene;
  if (state.range(0) == 0)
    if (auto* layer = scene.map->lvCellContainer->GetComponent<engine::CachedLayer>())
      layer->enabled = false;
  scene.gp->levelScene->SetActive(true);  // the first showing builds the cells
  scene.Step(30);                         // the slide in is over
  std::string error;
  auto r = engine::SdlOffscreenRenderer::Create(1080, 1920, error);
  if (!r) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::DrawList list;
  scene.app->onDraw = [&] { engine::DrawScene(*scene.app, *r, list); };
  auto* scroll = scene.map->ViewportRectTransform->GetComponent<engine::ScrollRect>();
  // Warm the caches over the first screens of the map.
  for (int i = 0; i < 120; ++i) {
    scroll->velocity = {0, 1500};
    scene.Step();
  }
  if (const char* png = std::getenv("STACKMATCH_BENCH_PNG")) r->SavePng(png, error);
  int frame = 0;
  double partial = 0, strips = 0, pixels = 0;
  for (auto _ : state) {
    // Back and forth over two screens of cells at a brisk flick's speed.
    scroll->velocity = {0, (frame++ / 90) % 2 == 0 ? -2400.f : 2400.f};
    scene.Step();
    const auto& ls = r->layerStats();
    partial += ls.partial ? 1 : 0;
    strips += ls.stripsMade;
    pixels += static_cast<double>(ls.pixelsRewritten);
  }
  // How the frames were drawn: the share that kept the previous pixels, the
  // strips of the map drawn anew and the pixels rewritten, per frame.
  state.counters["partialShare"] = partial / frame;
  state.counters["stripsMade"] = strips / frame;
  state.counters["pixelsRewritten"] = pixels / frame;
  auto* culling = scene.map->lvCellContainer->GetComponent<engine::ViewportCulling>();
  state.counters["cellsShown"] = culling ? culling->shownCount() : 0;
  state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_ScrollFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
