// Speed of core play: one frame of play on a 240-tile board while a finger
// slides across tiles and a triple clears, and dealing a 300-entry layout.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/Helper.h"

namespace {

using bench::kDt;

// A running scene with the play screen shown on level 3.
struct PlayScene : bench::BenchScene {
  PlayScene() : BenchScene(3, 7) { gd->gameSaveData->isSoundOn = true; }
  engine::Vec2 ScreenOf(const game::GameTile* t) {
    return app->camera().WorldToScreen(t->gameObject().position().xy(), app->screen());
  }
};

// Layers of w x h cells: 8x9, 8x8, 7x8 and 6x8 make 240 tiles.
std::vector<std::string> Layout(std::initializer_list<std::pair<int, int>> layers) {
  std::vector<std::string> out;
  int l = 0;
  for (auto [w, h] : layers) {
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) out.push_back(game::Helper::GetTileKey(l, c, r) + ",0");
    ++l;
  }
  return out;
}

void BM_PlayFrame(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  const auto layout = Layout({{8, 9}, {8, 8}, {7, 8}, {6, 8}});
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<PlayScene>();
    game::GamePlay& gp = *scene->gp;
    for (const auto& e : layout) {
      auto v = game::Helper::GetTileValue(e);
      gp.CreateATile(v[0], v[1], v[2], 1 + static_cast<int>(gp.gameTileDic.size() % 12), 0);
    }
    for (auto& [key, ref] : gp.gameTileDic)
      ref->PileCnt(static_cast<int>(gp.GetPileTiles(ref.get(), true).size()));
    // Three free tiles of a kind of their own: two wait in the frame, the third completes them.
    game::GameTile* triple[3] = {gp.RetriveTile(3, 0, 0), gp.RetriveTile(3, 5, 7),
                                 gp.RetriveTile(3, 0, 7)};
    for (auto* t : triple) t->Type(21);
    gp.PickUpTileWork(triple[0]);
    gp.PickUpTileWork(triple[1]);
    scene->Step(60);
    scene->gd->gameState = game::GameState::Playing;
    std::vector<engine::Vec2> path;  // centres of free top tiles, row by row
    for (int r = 1; r < 7; ++r)
      for (int c = 1; c < 6; ++c) path.push_back(scene->ScreenOf(gp.RetriveTile(3, c, r)));
    engine::Input& input = scene->app->input();
    state.ResumeTiming();

    for (int f = 0; f < 120; ++f) {
      if (f == 0 || f == 61)
        input.PointerDown(path[f % path.size()]);
      else if (f == 60)
        input.PointerUp();
      else
        input.PointerMove(path[(f / 3) % path.size()]);
      if (f == 61) gp.PickUpTileWork(triple[2]);
      scene->Step();
    }
    frames += 120;

    state.PauseTiming();
    if (scene->gd->currentScore != 300) state.SkipWithError("the triple did not clear");
    scene.reset();
    state.ResumeTiming();
  }
  // Seconds per frame.
  state.counters["per_frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond);

void BM_Deal300(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  PlayScene scene;
  const auto layout = Layout({{9, 10}, {8, 9}, {8, 8}, {7, 7}, {5, 5}});  // 300 entries
  if (layout.size() != 300) state.SkipWithError("layout is not 300 entries");
  scene.gd->currentLv = 20;
  for (auto _ : state) {
    scene.gp->CreateGameTiles(layout);
    state.PauseTiming();
    if (scene.gp->gameTileDic.size() != 300) state.SkipWithError("not every tile was dealt");
    for (auto& [key, ref] : scene.gp->gameTileDic) scene.app->scene().Destroy(&ref->gameObject());
    scene.gp->gameTileDic.clear();
    scene.gp->currentAddGameTile.clear();
    scene.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Deal300)->Unit(benchmark::kMicrosecond);

}  // namespace
