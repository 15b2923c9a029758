// One attempt at a level from the outside: the win and its records, the loss
// and its panels, the one second chance, restarting, the next level, pause and
// help, clearing the board, and the level editor's jump to a level.
#include <algorithm>
#include <exception>
#include <map>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "game/ApplovinManager.h"
#include "game/AudioSourcePlayer.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/HowToPlayPanel.h"
#include "game/RequestReviewModule.h"

namespace game {

namespace {

constexpr float kGreyTintTime = 0.3f;
constexpr engine::Color kLoseTint{0.5f, 0.5f, 0.5f, 1.f};
constexpr float kRestartTransitionTime = 2.f;
constexpr float kPlaySceneBackDelay = 0.61f;
constexpr float kBoardLiftTime = 0.4f;
constexpr float kResumeDelay = 0.5f;
constexpr float kHelpCloseDelay = 0.4f;
constexpr float kSecondChanceDelay = 0.5f;
constexpr float kUndoSpacing = 0.1f;
constexpr int kSecondChanceUndoCnt = 3;
constexpr float kSecondChanceShuffleDelay = 0.8f;
constexpr float kSecondChancePlayDelay = 0.2f;
// The out-of-room panel has gone and the backdrop has faded before the
// level-failed panel comes.
constexpr float kGiveUpPanelDelay = 0.55f;

// An outside-service call never stops the game.
template <class F>
void ToServices(F&& f) {
  try {
    if (engine::Application* app = engine::Application::Current()) f(*app);
  } catch (...) {
  }
}

bool IsReviewLevel(int lv) {
  return lv == 8 || lv == 20 || lv == 45;
}

bool IsMilestoneLevel(int lv) {
  return lv >= 100 && lv <= 1000 && lv % 100 == 0;
}

void SetPlaying() {
  if (GameData* gd = Helper::GD()) gd->gameState = GameState::Playing;
}

}  // namespace

std::function<void()> GamePlay::Alive(std::function<void()> act) {
  return [alive = weak_from_this(), act = std::move(act)] {
    if (!alive.expired() && act) act();
  };
}

std::function<void()> GamePlay::ThisRun(std::function<void()> act) {
  return Alive([this, run = runCnt_, act = std::move(act)] {
    if (run == runCnt_ && act) act();
  });
}

// --- win ---

void GamePlay::WinSequence() {
  GameData* gd = Helper::GD();
  if (!gd) return;
  gd->gameState = GameState::Win;
  const int lv = gd->currentLv;
  Helper::LogPlayRecord("level_win", {{"level", std::to_string(lv)},
                                      {"stars", std::to_string(gd->currentLvStarNum)},
                                      {"score", std::to_string(gd->currentScore)}});
  Helper::DW(kWinPanelDelay, ThisRun([this, lv] { WinFollowUpWork(lv); }), "TileClearWork");
  GameSaveData* save = gd->gameSaveData.get();
  if (!save) return;
  int storedStarNum = -1;
  if (auto it = save->lvStarNumDic.find(lv); it != save->lvStarNumDic.end()) {
    storedStarNum = it->second;
  } else {
    // The first win of a level: the engine's level complete, then the social
    // service's level achieved.
    ToServices([lv](engine::Application& app) {
      app.engineAnalytics().LevelComplete(lv);
      if (app.socialAnalytics().IsInitialized())
        app.socialAnalytics().LogAppEvent(engine::kLevelAchievedEvent, static_cast<float>(lv));
    });
  }
  save->lastLv = lv + 1;
  if (storedStarNum < gd->currentLvStarNum) {
    save->lvStarNumDic[lv] = gd->currentLvStarNum;
    gd->needUpdateLvCells = true;
  }
  // Saved after the star record, so the entry that opens the next level on
  // the map is stored together with the new last level.
  gd->SaveGameData();
}

void GamePlay::WinFollowUpWork(int lv) {
  GameData* gd = Helper::GD();
  if (!gd) return;
  BringDownPanel(PanelType::win);
  engine::IncrementSaturating(gd->totalWinCnt);
  if (GameSaveData* save = gd->gameSaveData.get()) {
    engine::IncrementSaturating(save->continueWinCnt);
    save->continueFailedCnt = 0;
    // The streaks decide the next deal's kinds: stored now, not at the next save.
    gd->SaveGameData();
  }
  if (IsReviewLevel(lv) && gd->requestReviewModule) gd->requestReviewModule->RequestReview();
  if (lv % 50 == 0) ShowSharePanel();
  if (IsMilestoneLevel(lv)) {
    const std::string name = "level" + std::to_string(lv);
    engine::Log::Debug(name);
    ToServices([&name](engine::Application& app) {
      if (app.socialAnalytics().IsInitialized()) app.socialAnalytics().LogAppEvent(name);
      app.analytics().LogEvent(name);
    });
  }
}

// --- loss ---

void GamePlay::LoseSequence() {
  GameData* gd = Helper::GD();
  if (!gd) return;
  gd->gameState = GameState::Lose;
  Helper::LogPlayRecord("level_lose", {{"level", std::to_string(gd->currentLv)}});
  Helper::DW(kLoseTintDelay, Alive([this] {
               for (const auto& ref : collectTileList) {
                 GameTile* tile = ref.get();
                 if (!tile || !tile->tileSp) continue;
                 engine::SpriteRenderer* sp = tile->tileSp;
                 engine::DOColor(
                     tile->gameObject().weak_from_this(), [sp] { return sp->color; },
                     [sp](engine::Color c) { sp->color = c; }, kLoseTint, kGreyTintTime);
               }
               Helper::DW(kLosePanelDelay, ThisRun([this] { LosePanelWork(); }), "PickUpTileWork");
             }),
             "PickUpTileWork2");
}

void GamePlay::LosePanelWork() {
  if (isUsedSecondChangce || !Helper::IsNetworkReachable()) {
    BringDownPanel(PanelType::lose);
    return;
  }
  BringDownPanel(PanelType::second);
  isUsedSecondChangce = true;
}

void GamePlay::GiveUpBtnClick() {
  BringUpPanel();
  Helper::DW(kGiveUpPanelDelay, Alive([this] { BringDownPanel(PanelType::lose); }),
             "GiveUpBtnClick");
}

// --- second chance ---

void GamePlay::WatchAdSecondChangeBtnClick() {
  if (loadingIcon) loadingIcon->SetActive(true);
  GameData* gd = Helper::GD();
  ApplovinManager* ads = gd ? gd->applovinManager : nullptr;
  if (!ads || !ads->IsRewardedReady()) {
    if (loadingIcon) loadingIcon->SetActive(false);
    ApplovinManager::TellNoVideo();
    return;
  }
  const int request = ++loadingRequestCnt_;
  ads->ShowRewarded(Alive([this] {
    if (loadingIcon) loadingIcon->SetActive(false);
    BringUpPanel();
    Helper::DW(kSecondChanceDelay, Alive([this] { SecondChanceWork(); }),
               "WatchAdSecondChangeBtnClick4");
  }));
  // A loaded video that then fails to show gives no reward and lets go of the
  // ad layer at once: the indicator goes with it, and the control works again.
  Helper::DE([] { return !GameData::isShowingAd; }, Alive([this, request] {
               if (request == loadingRequestCnt_ && loadingIcon) loadingIcon->SetActive(false);
             }));
}

void GamePlay::SecondChanceWork() {
  for (const auto& ref : collectTileList)
    if (GameTile* tile = ref.get(); tile && tile->tileSp)
      tile->tileSp->color = engine::Color::White();
  for (int i = 0; i < kSecondChanceUndoCnt; ++i)
    Helper::DW(kUndoSpacing * static_cast<float>(i), Alive([this] { UseUndoProp(); }),
               "WatchAdSecondChangeBtnClick");
  Helper::DW(kSecondChanceShuffleDelay, Alive([this] {
               UseShuffleProp();
               Helper::DW(kSecondChancePlayDelay, SetPlaying, "WatchAdSecondChangeBtnClick2");
             }),
             "WatchAdSecondChangeBtnClick3");
}

// --- restart and next level ---

void GamePlay::RestartBtnClick() {
  // A panel's control acts once: a second press while the panel leaves does nothing.
  if (!currentBringDownPanelType) return;
  BringUpPanel();
  Helper::ShowAdWork(Alive([this] { RestartCurrentLevel(); }));
}

void GamePlay::RestartBtnClick(int /*limit*/) {
  RestartBtnClick();
}

void GamePlay::RestartCurrentLevel() {
  if (isSceneTransition) return;
  isSceneTransition = true;
  Helper::DW(kRestartTransitionTime, Alive([this] { isSceneTransition = false; }),
             "RestartCurrentLevel");
  GameData* gd = Helper::GD();
  if (ui) ui->StarProgress(0);
  if (!collectTileList.empty() && gd) {
    if (GameSaveData* save = gd->gameSaveData.get()) {
      engine::IncrementSaturating(save->continueFailedCnt);
      if (save->continueWinCnt > 0) save->continueWinCnt -= 1;
      if (save->continueFailedCnt >= kLevelFailEventCnt)
        ToServices([lv = gd->currentLv](engine::Application& app) {
          app.engineAnalytics().LevelFail(lv);
        });
    }
  }
  collectTileList.clear();
  collectTilePickOrderList.clear();
  PlaySceneHide();
  Helper::DW(kPlaySceneBackDelay, Alive([this] { PlaySceneShow(); }), "RestartCurrentLevel2");
  const float lift = edgePointsArr[edgeAbove] ? edgePointsArr[edgeAbove]->localPosition.y : 0.f;
  for (const auto& [key, ref] : gameTileDic) {
    GameTile* tile = ref.get();
    if (!tile) continue;
    engine::GameObject* obj = &tile->gameObject();
    engine::DOLocalMove(obj, obj->localPosition + engine::Vec3{0, lift, 0}, kBoardLiftTime);
  }
  Helper::DW(kBoardLiftTime, Alive([this] {
               ClearLv();
               InitGameTileData();
             }),
             "RestartCurrentLevel3");
}

void GamePlay::NextLevelBtnClick() {
  // Once per win: a double click must not skip a level.
  if (currentBringDownPanelType != PanelType::win) return;
  BringUpPanel();
  if (GameData* gd = Helper::GD())
    gd->currentLv = gd->levelData ? gd->levelData->NextLevel(gd->currentLv) : gd->currentLv + 1;
  Helper::ShowAdWork(Alive([this] { RestartCurrentLevel(); }));
  PropUnlockWork();
}

// --- pause and help ---

void GamePlay::PauseBtnClick() {
  GameData* gd = Helper::GD();
  if (!gd || gd->gameState != GameState::Playing || !pausePanel) return;
  gd->gameState = GameState::pause;
  BringDownPanel(PanelType::pause);
}

void GamePlay::ResumeGame() {
  BringUpPanel();
  Helper::ShowAdWork([] { Helper::DW(kResumeDelay, SetPlaying, "ResumeGame"); });
}

void GamePlay::HelpBtnClick() {
  GameData* gd = Helper::GD();
  if (!gd || gd->gameState != GameState::Playing || !howToPlayPanel) return;
  gd->gameState = GameState::pause;
  if (auto* panel = howToPlayPanel->GetComponent<HowToPlayPanel>()) {
    panel->closeAct = Alive([this] {
      BringUpPanel();
      Helper::DW(kHelpCloseDelay, SetPlaying, "HelpBtnClick");
    });
    panel->isSingleDisplay = false;
  }
  BringDownPanel(PanelType::howtoplay);
}

// --- clearing and the editor's jump ---

void GamePlay::ClearLv() {
  if (ui) ui->SetTileCntTx(0);
  gameTileDic.clear();
  for (engine::GameObject* container : {tileContainer, tileCollect}) {
    if (!container || !container->scene()) continue;
    for (const auto& child : container->children())
      if (child->GetComponent<GameTile>()) container->scene()->Destroy(child.get());
  }
  collectTileList.clear();
  collectTilePickOrderList.clear();
  // An undo still travelling goes with its tile and never lands to clear the flag.
  undoMoveList_.clear();
  isUsingUndoProp = false;
}

}  // namespace game
