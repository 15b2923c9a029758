// Speed of the boosters on a full board: a hint that ranks 240 tiles twice and
// fetches two of them, and a shuffle that deals 240 kinds anew.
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

// A running scene on level 13 with a 240-tile board of twelve kinds.
struct BoardScene : bench::BenchScene {
  BoardScene() : BenchScene(13, 11) {
    const std::pair<int, int> layers[] = {{8, 9}, {8, 8}, {7, 8}, {6, 8}};
    for (int l = 0; l < 4; ++l)
      for (int r = 0; r < layers[l].second; ++r)
        for (int c = 0; c < layers[l].first; ++c)
          gp->CreateATile(l, c, r, 1 + static_cast<int>(gp->gameTileDic.size() % 12), 0);
    for (auto& [key, ref] : gp->gameTileDic)
      ref->PileCnt(static_cast<int>(gp->GetPileTiles(ref.get(), true).size()));
    gd->gameState = game::GameState::Playing;
  }
};

void BM_Hint240(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<BoardScene>();
    // One tile of a kind waits in the frame: the hint fetches the other two, covered or not.
    game::GameTile* first = scene->gp->RetriveTile(0, 0, 0);
    scene->gp->PickUpTileWork(first);
    const size_t boardBefore = scene->gp->gameTileDic.size();
    state.ResumeTiming();

    const bool isUsed = scene->gp->UseHitProp();

    state.PauseTiming();
    if (!isUsed || scene->gp->gameTileDic.size() != boardBefore - 2)
      state.SkipWithError("the hint did not fetch two");
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Hint240)->Unit(benchmark::kMicrosecond);

void BM_Shuffle240(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<BoardScene>();
    state.ResumeTiming();

    // The lift, then the frame in which the kinds are dealt anew and the fly-in starts.
    const bool isUsed = scene->gp->UseShuffleProp();
    scene->Step(25);

    state.PauseTiming();
    if (!isUsed || scene->gd->gameState != game::GameState::prepare)
      state.SkipWithError("the shuffle did not run");
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Shuffle240)->Unit(benchmark::kMillisecond);

}  // namespace
