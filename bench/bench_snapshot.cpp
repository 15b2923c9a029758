// The script command `state` on the fullest board the shipped levels hold
// (level 1329, 255 tiles), after its opening: the snapshot taken and written
// as its one line of JSON. Goal: under 100 µs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Game.h"
#include "app/Snapshot.h"
#include "game/GamePlay.h"

namespace {

void BM_StateAt255Tiles(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "smbench-XXXXXX").string();
  folder = ::mkdtemp(folder.data());
  {
    app::Options o;
    o.headless = true;
    o.dataDir = folder;
    o.level = 1329;
    o.seed = 1;
    app::Game game(o);
    std::string error;
    if (!game.StartScene(error)) {
      state.SkipWithError(error.c_str());
    } else {
      game.app().RunFor(3.0, app::Game::kFixedStep);  // the opening fly-in is over
      app::Snapshot snapshot(game);
      size_t bytes = 0;
      for (auto _ : state) {
        const std::string line = snapshot.TakeLine();
        bytes = line.size();
        benchmark::DoNotOptimize(line.data());
      }
      const auto* gp = game.refs().gamePlay->GetComponent<game::GamePlay>();
      state.counters["tiles"] = static_cast<double>(gp->gameTileDic.size());
      state.counters["line_KB"] = static_cast<double>(bytes) / 1e3;
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StateAt255Tiles)->Unit(benchmark::kMicrosecond);

}  // namespace
