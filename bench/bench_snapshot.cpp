// The script command `state` on the fullest board the shipped levels hold
// (level 1329, 255 tiles), after its opening: the snapshot taken and written
// as its one line of JSON. Goal: under 100 µs.
// Beside it, `state` and `save show` on save records whose maps hold N
// entries each: their time grows in proportion to N (Google Benchmark fits
// the complexity), so a record with 60 000 entries takes milliseconds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "SaveInspect.h"
#include "app/Game.h"
#include "app/Snapshot.h"
#include "game/GameData.h"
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

// A started game on a scratch data folder whose save record has N entries in
// each of its level maps (N levels won, each with a best score and an opened
// chest), saved to the folder's file and mirror.
class LargeRecordGame {
 public:
  explicit LargeRecordGame(int entries) {
    folder_ = (std::filesystem::temp_directory_path() / "smbench-XXXXXX").string();
    folder_ = ::mkdtemp(folder_.data());
    app::Options o;
    o.headless = true;
    o.dataDir = folder_;
    o.seed = 1;
    game_ = std::make_unique<app::Game>(o);
    if (!game_->StartScene(error_)) return;
    game::GameData* gd = game::GameData::instance;
    game::GameSaveData& save = *gd->gameSaveData;
    for (int lv = 1; lv <= entries; ++lv) {
      save.lvStarNumDic[lv] = 1 + lv % 3;
      save.bestScoreDic[lv] = 1000 + lv;
      save.openChestRecDic[lv] = true;
    }
    save.lastLv = entries + 1;
    gd->SaveGameData();
  }
  ~LargeRecordGame() {
    game_.reset();
    std::filesystem::remove_all(folder_);
  }
  const std::string& error() const { return error_; }
  app::Game& game() { return *game_; }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_, error_;
  std::unique_ptr<app::Game> game_;
};

void BM_StateWithLargeRecord(benchmark::State& state) {
  LargeRecordGame g(static_cast<int>(state.range(0)));
  if (!g.error().empty()) {
    state.SkipWithError(g.error().c_str());
    return;
  }
  app::Snapshot snapshot(g.game());
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string line = snapshot.TakeLine();
    bytes = line.size();
    benchmark::DoNotOptimize(line.data());
  }
  state.counters["line_KB"] = static_cast<double>(bytes) / 1e3;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StateWithLargeRecord)
    ->RangeMultiplier(10)
    ->Range(600, 60000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// `stackmatch-tool save show`: the folder's file and mirror read and the
// record written as pretty JSON.
void BM_SaveShowWithLargeRecord(benchmark::State& state) {
  LargeRecordGame g(static_cast<int>(state.range(0)));
  if (!g.error().empty()) {
    state.SkipWithError(g.error().c_str());
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    const tools::SaveInspection s = tools::InspectSave(g.folder());
    if (!s.used) {
      state.SkipWithError("the saved record does not read back");
      return;
    }
    const std::string text = s.used->record->ToTree().dump(2);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["text_KB"] = static_cast<double>(bytes) / 1e3;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveShowWithLargeRecord)
    ->RangeMultiplier(10)
    ->Range(600, 60000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
