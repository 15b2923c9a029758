// One process playing level after level, as the soak benchmark and the
// soak test run it: a bot picks free tiles, completing triples, and presses
// Next on the win panel. The levels are one layer of 27 free tiles each.
#pragma once

#include <malloc.h>

#include <map>
#include <memory>
#include <string>

#include "BenchScene.h"
#include "engine/ui/Button.h"
#include "game/GameTile.h"
#include "game/Helper.h"

namespace bench {

// Levels 1 to 60, each one layer of 27 free tiles: nine triples.
inline std::shared_ptr<game::LevelData> SoakLevels() {
  auto d = std::make_shared<game::LevelData>();
  for (int lv = 1; lv <= 60; ++lv)
    for (int r = 1; r <= 3; ++r)
      for (int c = 0; c < 9; ++c)
        d->tileData[lv].push_back(game::Helper::GetTileKey(0, c, r) + ",0");
  return d;
}

class SoakSession : public BenchScene {
 public:
  SoakSession() : BenchScene(21, 11) {
    gd->levelData = SoakLevels();
    gd->gameSaveData->lastLv = 21;
    for (int lv = 1; lv <= 20; ++lv) gd->gameSaveData->lvStarNumDic[lv] = 3;
    gp->PlayLevelDirectly(21);
    // The shipped level record the scene started with is gone: give its pages back.
#ifndef __EMSCRIPTEN__
    ::malloc_trim(0);  // (a wasm heap never shrinks)
#endif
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

}  // namespace bench
