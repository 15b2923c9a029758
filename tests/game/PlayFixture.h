// The game tests' fixture: a running game scene from the real scene builder on
// a scratch data folder, a small level record made in the test (levelCount
// levels of three tiles), a fresh save record, the play screen shown and the
// local ad service at hand. Input goes through the application's input, time
// through Step; short ways to put tiles, fill the frame, win and lose a level,
// press buttons and read what was played and sent.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SceneBuilder.h"
#include "app/StorageSetup.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/Network.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/ApplovinManager.h"
#include "game/Cript.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameSaveData.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/Tutorial.h"
#include "support/TestFiles.h"

namespace gametest {

class PlayFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override { Build(1080, 1920); }
  void TearDown() override {
    if (isKeyInstalled_) game::Crypt::ClearKey();
    events.reset();
    app.reset();
    dataFolder.reset();
    game::GameData::isShowingAd = false;
  }
  // The record as the save mirror in the preference store holds it now (what
  // a crash would leave); the cipher key is installed for the run by
  // InstallKeyForSaves.
  game::GameSaveData StoredRecord() {
    std::string stored = game::Crypt::Decrypt(app->prefs().GetString("sav"));
    stored.erase(stored.find_last_not_of('\0') + 1);
    return stored.empty() ? game::GameSaveData{} : game::GameSaveData::FromJson(stored);
  }
  // Saves reach the store only with the cipher key; cleared again at the end of the test.
  void InstallKeyForSaves() {
    std::string error;
    ASSERT_TRUE(app::InstallCipherKey(&error)) << error;
    isKeyInstalled_ = true;
  }
  bool isKeyInstalled_ = false;

  // A fresh world within a test, as between two tests: for a table of cases
  // that each need their own.
  void FreshWorld() {
    TearDown();
    SetUp();
  }

  // (Re)creates the application with a screen of w x h pixels, with the test's
  // level record, a fresh save record and the play screen shown.
  void Build(int w, int h, bool startFrame = true) {
    BuildScene(w, h);
    gd->levelData = std::make_shared<game::LevelData>();
    // Every level has a small layout, so the layer kinds are known.
    for (int lv = 1; lv <= levelCount; ++lv)
      gd->levelData->tileData[lv] = {"0,0,0,0", "0,1,0,0", "0,2,0,0"};
    gd->gameSaveData = std::make_shared<game::GameSaveData>();
    gd->currentLv = 3;
    gp->startScene->SetActive(false);
    gp->gamePlayScene->SetActive(true);
    if (startFrame) Step(2);  // start hooks, then the waits they started
  }
  // (Re)creates the application with the scene as the game builds it on a
  // fresh data folder, before its first frame.
  void BuildScene(int w, int h) {
    events.reset();
    app.reset();
    game::GameData::isShowingAd = false;
    engine::Random::Seed(20240607);
    app = std::make_unique<engine::Application>();
    app->screen().SetSize(w, h);
    dataFolder = std::make_unique<testing_support::TempFolder>();
    dataDir = dataFolder->path();
    // The preference store too: the program's default folder is one for all
    // tests, and parallel test programs would share it.
    std::string error;
    ASSERT_TRUE(app::ChooseDataFolder(*app, dataDir, &error)) << error;
    app::Options options;
    options.dataDir = dataDir;
    options.lang = lang;
    options.width = w;
    options.height = h;
    refs = app::BuildScene(*app, options);
    gd = game::GameData::instance;
    gp = refs.gamePlay->GetComponent<game::GamePlay>();
    gui = game::Helper::GUI;
    ads = engine::LocalAdService::Of(*app);
  }

  // (Re)creates the application with the root alone on a fresh data folder,
  // before its first frame: for a part of the game tested on its own.
  void BuildRoot() {
    events.reset();
    app.reset();
    app = std::make_unique<engine::Application>();
    dataFolder = std::make_unique<testing_support::TempFolder>();
    dataDir = dataFolder->path();
    std::string error;
    ASSERT_TRUE(app::ChooseDataFolder(*app, dataDir, &error)) << error;
    gd = app->scene().CreateObject("GameData")->AddComponent<game::GameData>();
    gd->isApplySafeArea = true;  // no safe-area fitter here: the layout counts as fitted
    gp = nullptr;
    gui = nullptr;
    ads = engine::LocalAdService::Of(*app);
  }

  // Replaces the level record with one layout per given level number.
  void SetLevels(std::map<int, std::vector<std::string>> layouts,
                 std::map<int, int> additional = {}) {
    auto ld = std::make_shared<game::LevelData>();
    ld->tileData = std::move(layouts);
    ld->tileDataAdditional = std::move(additional);
    gd->levelData = ld;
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
  // The primary pointer goes down, moves or goes up, one frame each.
  void Down(engine::Vec2 p) {
    app->input().PointerDown(p);
    Step();
  }
  void Move(engine::Vec2 p) {
    app->input().PointerMove(p);
    Step();
  }
  void Up() {
    app->input().PointerUp();
    Step();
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

  // Free tiles in a row on layer 0 from column 0, one per kind given.
  std::vector<game::GameTile*> Row(std::initializer_list<int> kinds, int row = 0) {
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

  // The analytics events sent so far, by name.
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

  // Levels with a layout in the record Build makes; a fixture may change it
  // in its constructor.
  int levelCount = 20;
  // The interface language the scene is built in: English unless a test
  // chooses another, whatever the machine's locale.
  std::string lang = "en";

  std::unique_ptr<engine::Application> app;
  std::shared_ptr<engine::EventSystem> events;  // installed by the first ClickButton
  app::SceneRefs refs;
  std::unique_ptr<testing_support::TempFolder> dataFolder;
  std::string dataDir;  // dataFolder's path
  game::GameData* gd = nullptr;
  game::GamePlay* gp = nullptr;
  game::GameUI* gui = nullptr;
  engine::LocalAdService* ads = nullptr;
};

}  // namespace gametest
