// Throughput of the in-process players that the difficulty report runs: whole
// boards dealt and played to their end per second on one core, for levels of
// the authored set from small to large, and the report's own run over a
// stretch of levels on one thread.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "LevelDifficulty.h"
#include "LevelGenerator.h"
#include "game/levels/LevelPlayer.h"

namespace {

const game::LevelData& Authored() {
  static const game::LevelData data = tools::LevelGenerator().GenerateLevelData();
  return data;
}

void PlayBoards(benchmark::State& state, game::levels::PlayerStrength strength) {
  const auto level =
      game::levels::PlayableLevel::From(Authored(), static_cast<int>(state.range(0)));
  if (!level) {
    state.SkipWithError("level has no layout");
    return;
  }
  std::uint64_t seed = 1;
  int wins = 0;
  for (auto _ : state) {
    const auto outcome = level->Play(strength, seed++);
    wins += outcome.won;
    benchmark::DoNotOptimize(outcome);
  }
  state.SetItemsProcessed(state.iterations());  // boards per second
  state.counters["tiles"] = level->tileCount();
  state.counters["win_rate"] = static_cast<double>(wins) / static_cast<double>(state.iterations());
}

void BM_GreedyBoard(benchmark::State& state) {
  PlayBoards(state, game::levels::PlayerStrength::greedy);
}
void BM_LookaheadBoard(benchmark::State& state) {
  PlayBoards(state, game::levels::PlayerStrength::lookahead);
}
BENCHMARK(BM_GreedyBoard)->Arg(5)->Arg(100)->Arg(700)->Arg(1449)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookaheadBoard)->Arg(5)->Arg(100)->Arg(700)->Arg(1449)->Unit(benchmark::kMicrosecond);

// The report on one thread: 100 levels from the middle of the set, 20 deals
// each, both players; items are boards (one deal played by one player).
void BM_ReportHundredLevels(benchmark::State& state) {
  tools::DifficultyOptions options;
  options.plays = 20;
  options.threads = 1;
  options.firstLevel = 700;
  options.lastLevel = 799;
  for (auto _ : state) benchmark::DoNotOptimize(tools::MeasureDifficulty(Authored(), options));
  state.SetItemsProcessed(state.iterations() * 100 * options.plays * 2);
}
BENCHMARK(BM_ReportHundredLevels)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
