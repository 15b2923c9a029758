// A running game scene for the level lifecycle and booster tests: the play
// fixture with layouts for levels 1 to 120, the local ad service at hand, and
// short ways to fill the frame, win a level and lose one.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/Network.h"
#include "engine/ui/Button.h"
#include "game/ApplovinManager.h"

namespace gametest {

class LifecycleFixture : public PlayFixture {
 protected:
  static constexpr int kLevels = 120;  // the final level L is kLevels - 2

  void SetUp() override {
    PlayFixture::SetUp();
    game::GameData::isShowingAd = false;
    for (int lv = 1; lv <= kLevels; ++lv)
      gd->levelData->tileData[lv] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
    ads = engine::LocalAdService::Of(*app);
  }
  void TearDown() override {
    game::GameData::isShowingAd = false;
    PlayFixture::TearDown();
  }

  // Free tiles of the given kinds on layer 0, far from the frame-source row.
  std::vector<game::GameTile*> Row(std::initializer_list<int> kinds, int row) {
    std::vector<game::GameTile*> tiles;
    int column = 0;
    for (int k : kinds) tiles.push_back(Put(0, column++, row, k));
    return tiles;
  }
  // Picks tiles of the given kinds into the frame, in that order (made on row 8).
  std::vector<game::GameTile*> FillFrame(std::initializer_list<int> kinds) {
    std::vector<game::GameTile*> tiles = Row(kinds, 8);
    for (game::GameTile* t : tiles) gp->PickUpTileWork(t);
    return tiles;
  }
  // Plays one triple of kind 1 out on level lv until the board and frame are empty.
  void WinLevel(int lv, int threeScore) {
    gd->currentLv = lv;
    gd->currentScore = 0;
    gd->currentThreeScore = threeScore;
    gui->StarProgress(0);
    Play();
    FillFrame({1, 1, 1});
    ASSERT_TRUE(StepUntil([&] { return gp->collectTileList.empty(); }, 3.0));
    ASSERT_EQ(gd->gameState, game::GameState::Win);
  }
  // Fills the frame with seven different kinds: the attempt is lost.
  void LoseLevel() {
    Play();
    FillFrame({1, 2, 3, 4, 5, 6, 7});
    ASSERT_EQ(gd->gameState, game::GameState::Lose);
  }
  // The device's network report, as the game and the ad service see it.
  void SetOnline(bool isOnline) {
    if (auto* net = dynamic_cast<engine::SimulatedNetwork*>(&app->network()))
      net->reachable = isOnline;
    ads->SetNetworkReachable(isOnline);
  }
  std::optional<game::GamePlay::PanelType> Panel() const { return gp->currentBringDownPanelType; }

  // Runs until a rewarded video is loaded.
  bool WaitForVideo(double limit = 6.0) {
    return StepUntil([&] { return gd->applovinManager->IsRewardedReady(); }, limit);
  }
  // Presses the button bound to a handler, as a script's `call` does.
  bool Call(const std::string& handler, std::optional<int> arg = {}) {
    engine::Button* b = engine::FindButtonByHandler(app->scene(), handler, arg);
    if (!b) return false;
    b->Click();
    return true;
  }
  std::vector<std::string> Events() const {
    uint64_t seen = 0;
    return app->eventJournal().NamesSince(seen);
  }
  int EventCount(const std::string& name) const {
    const auto ev = Events();
    return static_cast<int>(std::count(ev.begin(), ev.end(), name));
  }
  std::map<int, int> BoardKindCounts() const {
    std::map<int, int> counts;
    for (auto& [key, ref] : gp->gameTileDic)
      if (auto* t = ref.get()) counts[t->Type()]++;
    return counts;
  }

  engine::LocalAdService* ads = nullptr;
};

}  // namespace gametest
