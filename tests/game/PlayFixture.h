// A running game scene for the play rules' tests: the real scene builder,
// a small level record made in the test, a fresh save record and the play
// screen shown. Input goes through engine::App().input(), time through Step.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneBuilder.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/Tutorial.h"

namespace gametest {

class PlayFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override { Build(1080, 1920); }
  void TearDown() override {
    events.reset();
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // (Re)creates the application with a screen of w x h pixels.
  void Build(int w, int h, bool startFrame = true) {
    events.reset();
    app.reset();
    engine::Random::Seed(20240607);
    app = std::make_unique<engine::Application>();
    app->screen().SetSize(w, h);
    dataDir =
        (std::filesystem::temp_directory_path() /
         ("stackmatch-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
          "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
            .string();
    std::filesystem::create_directories(dataDir);
    app::Options options;
    options.dataDir = dataDir;
    options.width = w;
    options.height = h;
    refs = app::BuildScene(*app, options);
    gd = game::GameData::instance;
    gp = refs.gamePlay->GetComponent<game::GamePlay>();
    gui = game::Helper::GUI;
    gd->levelData = std::make_shared<game::LevelData>();
    // Every level has a small layout, so the layer kinds are known.
    for (int lv = 1; lv <= 20; ++lv)
      gd->levelData->tileData[lv] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
    gd->gameSaveData = std::make_shared<game::GameSaveData>();
    gd->currentLv = 3;
    gp->startScene->SetActive(false);
    gp->gamePlayScene->SetActive(true);
    if (startFrame) Step(2);  // start hooks, then the waits they started
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app->Step(kDt);
  }
  void RunFor(double seconds) { app->RunFor(seconds, kDt); }
  double Now() const { return app->time().time(); }

  engine::RecordingAudio& Audio() { return dynamic_cast<engine::RecordingAudio&>(app->audio()); }
  int SoundCount(const std::string& name) {
    auto& s = Audio().sounds;
    return static_cast<int>(std::count(s.begin(), s.end(), name));
  }

  // A board tile made directly, with a chosen kind.
  game::GameTile* Put(int layer, int column, int row, int kind, int pileCnt = 0) {
    return gp->CreateATile(layer, column, row, kind, pileCnt);
  }
  void Play() { gd->gameState = game::GameState::Playing; }

  // Screen pixel of a point given in board units of tileContainer.
  engine::Vec2 BoardToScreen(engine::Vec2 boardPoint) {
    const engine::Vec2 world = gp->tileContainer->TransformPoint(boardPoint);
    return app->camera().WorldToScreen(world, app->screen());
  }
  engine::Vec2 ScreenOf(const game::GameTile* tile) {
    return app->camera().WorldToScreen(tile->gameObject().position().xy(), app->screen());
  }
  // Press on a tile for one frame, then release.
  void Tap(const game::GameTile* tile) { TapAt(ScreenOf(tile)); }
  void TapAt(engine::Vec2 screen) {
    app->input().PointerDown(screen);
    Step();
    app->input().PointerUp(screen);
    Step();
  }

  // Clicks of the mouse at the centre of the button bound to the handler,
  // through the interface's pointer routing; two clicks come about 40 ms apart.
  void ClickButton(const std::string& handler, int clicks = 1) {
    if (!events) events = engine::InstallEventSystem(*app);
    engine::Button* b = engine::FindButtonByHandler(app->scene(), handler);
    ASSERT_NE(b, nullptr) << handler;
    const std::optional<engine::Vec2> centre = engine::ButtonScreenCentre(*app, *b);
    ASSERT_TRUE(centre) << handler;
    for (int i = 0; i < clicks; ++i) TapAt(*centre);
  }

  std::vector<int> FrameKinds() const {
    std::vector<int> kinds;
    for (auto& r : gp->collectTileList)
      if (auto* t = r.get()) kinds.push_back(t->Type());
    return kinds;
  }
  bool InFrame(const game::GameTile* tile) const {
    return std::any_of(gp->collectTileList.begin(), gp->collectTileList.end(),
                       [tile](const engine::Ref<game::GameTile>& r) { return r.get() == tile; });
  }
  int Slot(const game::GameTile* tile) const {
    for (size_t i = 0; i < gp->collectTileList.size(); ++i)
      if (gp->collectTileList[i].get() == tile) return static_cast<int>(i);
    return -1;
  }
  // Steps until cond holds or the time runs out; true when it held.
  template <class F>
  bool StepUntil(F&& cond, double maxSeconds = 5.0) {
    const double end = Now() + maxSeconds;
    while (Now() < end) {
      if (cond()) return true;
      Step();
    }
    return cond();
  }

  std::unique_ptr<engine::Application> app;
  std::shared_ptr<engine::EventSystem> events;  // installed by the first ClickButton
  app::SceneRefs refs;
  std::string dataDir;
  game::GameData* gd = nullptr;
  game::GamePlay* gp = nullptr;
  game::GameUI* gui = nullptr;
};

}  // namespace gametest
