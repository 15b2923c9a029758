// The scene the play benchmarks run in: the real scene builder, a small level
// record, the play screen shown and the given level current.
#pragma once

#include <cstdint>
#include <memory>

#include "ScratchDataHome.h"
#include "app/SceneBuilder.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "game/GameData.h"
#include "game/GamePlay.h"

namespace bench {

constexpr float kDt = 1.f / 60.f;

struct BenchScene {
  std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
  game::GameData* gd = nullptr;
  game::GamePlay* gp = nullptr;

  BenchScene(int level, uint64_t seed) {
    engine::Random::Seed(seed);
    app::Options options;
    auto refs = app::BuildScene(*app, options);
    gd = game::GameData::instance;
    gp = refs.gamePlay->GetComponent<game::GamePlay>();
    gd->levelData = std::make_shared<game::LevelData>();
    for (int lv = 1; lv <= 20; ++lv)
      gd->levelData->tileData[lv] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
    gd->gameSaveData = std::make_shared<game::GameSaveData>();
    gd->currentLv = level;
    gp->startScene->SetActive(false);
    gp->gamePlayScene->SetActive(true);
    Step(2);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) app->Step(kDt);
  }
};

}  // namespace bench
