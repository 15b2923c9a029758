// Memory over a long session: one process plays level after level (a bot
// picks free tiles, completing triples, and presses Next on the win panel)
// and reports the resident memory after 50 and after 1000 levels. A session
// that keeps what it no longer needs grows between the two.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "game/GameTile.h"
#include "game/Helper.h"

namespace {

using bench::kDt;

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

// Levels 1 to 60, each one layer of 27 free tiles: nine triples.
std::shared_ptr<game::LevelData> Levels() {
  auto d = std::make_shared<game::LevelData>();
  for (int lv = 1; lv <= 60; ++lv)
    for (int r = 1; r <= 3; ++r)
      for (int c = 0; c < 9; ++c)
        d->tileData[lv].push_back(game::Helper::GetTileKey(0, c, r) + ",0");
  return d;
}

class Session : public bench::BenchScene {
 public:
  Session() : BenchScene(21, 11) {
    gd->levelData = Levels();
    gd->gameSaveData->lastLv = 21;
    for (int lv = 1; lv <= 20; ++lv) gd->gameSaveData->lvStarNumDic[lv] = 3;
    gp->PlayLevelDirectly(21);
    // The shipped level record the scene started with is gone: give its pages back.
    malloc_trim(0);
  }

  // Plays the current level to its win panel and presses Next; false when it
  // gets stuck.
  bool PlayOneLevel() {
    if (!StepUntil([&] { return gd->gameState == game::GameState::Playing; })) return false;
    while (!gp->gameTileDic.empty()) {
      if (gd->gameState != game::GameState::Playing) return false;
      gp->PickUpTileWork(NextPick());
      Step(4);
    }
    if (!StepUntil([&] { return gp->currentBringDownPanelType == PanelType::win; })) return false;
    Step(30);
    return Press("NextLevelBtnClick");
  }

 private:
  using PanelType = game::GamePlay::PanelType;

  template <class F>
  bool StepUntil(F&& done, double seconds = 20) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      if (done()) return true;
      // A skin announcement comes before its level opens.
      if (gp->currentBringDownPanelType == PanelType::newsSkin) Press("CloseBtnClick");
      Step();
    }
    return done();
  }
  bool Press(const std::string& handler) {
    engine::Button* b = engine::FindButtonByHandler(app->scene(), handler);
    if (!b) return false;
    b->Click();
    Step();
    return true;
  }
  // A free tile of the kind the frame holds most of (the frame never fills:
  // at most three kinds are on the board).
  game::GameTile* NextPick() {
    std::map<int, int> inFrame;
    for (const auto& ref : gp->collectTileList)
      if (const game::GameTile* t = ref.get(); t && !t->isCleaning) ++inFrame[t->Type()];
    game::GameTile* best = nullptr;
    int bestCnt = -1;
    for (const auto& [key, ref] : gp->gameTileDic)
      if (game::GameTile* t = ref.get(); t && t->PileCnt() == 0) {
        const int cnt = inFrame.count(t->Type()) ? inFrame[t->Type()] : 0;
        if (cnt > bestCnt) {
          best = t;
          bestCnt = cnt;
        }
      }
    return best;
  }
};

void BM_LongSession(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  // The wins are saved: into a scratch folder, not the player's own.
  std::string home = "/tmp/stackmatch-bench-XXXXXX";
  if (::mkdtemp(home.data())) ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  for (auto _ : state) {
    Session session;
    double after50 = 0, heap50 = 0;
    for (int n = 1; n <= 1000; ++n) {
      if (!session.PlayOneLevel()) {
        state.SkipWithError(("stuck at level " + std::to_string(session.gd->currentLv)).c_str());
        return;
      }
      if (n == 50) {
        after50 = ResidentMb();
        heap50 = HeapInUseMb();
      }
    }
    const double after1000 = ResidentMb(), heap1000 = HeapInUseMb();
    state.counters["rss_after_50_MB"] = after50;
    state.counters["rss_after_1000_MB"] = after1000;
    state.counters["rss_growth_MB"] = after1000 - after50;
    state.counters["heap_after_50_MB"] = heap50;
    state.counters["heap_after_1000_MB"] = heap1000;
    state.counters["wins"] = session.gd->gameSaveData->continueWinCnt;
    state.counters["game_hours"] = session.app->time().time() / 3600;
  }
}
BENCHMARK(BM_LongSession)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
