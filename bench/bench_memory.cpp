// Memory over a long session (the soak): one process plays level after level
// (bench/SoakSession.h) and reports the resident memory after 50, 500 and
// 1000 levels, and the levels played per second. A session that keeps what it
// no longer needs grows between them.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "SoakSession.h"
#include "engine/Log.h"

namespace {

// Resident memory of this process in MB, after the allocator has given back
// the pages it holds free.
double ResidentMb() {
  malloc_trim(0);
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

// Heap bytes in use in MB (what the allocator holds for live objects).
double HeapInUseMb() {
  return static_cast<double>(mallinfo2().uordblks) / 1e6;
}

void BM_LongSession(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  // The wins are saved: into a scratch folder, not the player's own.
  std::string home = "/tmp/stackmatch-bench-XXXXXX";
  if (::mkdtemp(home.data())) ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  for (auto _ : state) {
    bench::SoakSession session;
    std::map<int, std::pair<double, double>> at;  // levels played -> resident, heap
    const auto start = std::chrono::steady_clock::now();
    for (int n = 1; n <= 1000; ++n) {
      if (!session.PlayOneLevel()) {
        state.SkipWithError(("stuck at level " + std::to_string(session.gd->currentLv)).c_str());
        return;
      }
      if (n == 50 || n == 500 || n == 1000) {
        state.PauseTiming();
        at[n] = {ResidentMb(), HeapInUseMb()};
        state.ResumeTiming();
      }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& [n, mb] : at) {
      state.counters["rss_after_" + std::to_string(n) + "_MB"] = mb.first;
      state.counters["heap_after_" + std::to_string(n) + "_MB"] = mb.second;
    }
    state.counters["rss_growth_MB"] = at[1000].first - at[50].first;
    state.counters["levels_per_s"] = 1000 / seconds;
    state.counters["wins"] = session.gd->gameSaveData->continueWinCnt;
    state.counters["game_hours"] = session.app->time().time() / 3600;
  }
}
BENCHMARK(BM_LongSession)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
