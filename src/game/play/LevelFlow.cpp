// The level flow's lifecycle: the win and its records, the loss and its
// panels, the one second chance, restarting, the next level, pause and help,
// and clearing the board.
#include "game/play/LevelFlow.h"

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
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/HowToPlayPanel.h"
#include "game/RequestReviewModule.h"
#include "game/play/Board.h"
#include "game/play/BoosterFlow.h"
#include "game/play/CollectFrame.h"
#include "game/play/PanelStack.h"

namespace game {

namespace {

constexpr float kGreyTintTime = 0.3f;
constexpr engine::Color kLoseTint{0.5f, 0.5f, 0.5f, 1.f};
constexpr float kRestartTransitionTime = 2.f;
// Counted from the same moment as the board's 0.4 s lift, so the old board is cleared and the new
// deal started about 0.2 s before the screen slides back in.
constexpr float kPlaySceneBackDelay = 0.61f;
constexpr float kBoardLiftTime = 0.4f;
constexpr float kResumeDelay = 0.5f;
constexpr float kHelpCloseDelay = 0.4f;
constexpr float kSecondChanceDelay = 0.5f;
constexpr float kUndoSpacing = 0.1f;
constexpr int kSecondChanceUndoCnt = 3;
// The third undo starts at 0.2 s, which leaves it 0.6 s to land; the shuffle refuses while an undo
// is travelling.
constexpr float kSecondChanceShuffleDelay = 0.8f;
constexpr float kSecondChancePlayDelay = 0.2f;
// The out-of-room panel has gone and the backdrop has faded before the
// level-failed panel comes.
constexpr float kGiveUpPanelDelay = 0.55f;

// An outside-service call never stops the game.
template <class F>
void ToServices(F&& f) {
  // An exception from f ends here, and without a current application f is not called. The caller
  // is told of neither.
  try {
    if (engine::Application* app = engine::Application::Current()) f(*app);
  } catch (...) {
  }
}

bool IsReviewLevel(int lv) {
  return lv == 8 || lv == 20 || lv == 45;
}

bool IsMilestoneLevel(int lv) {
  // True for 100, 200 and so on up to 1000; 150 and 1100 are not milestones.
  return lv >= 100 && lv <= 1000 && lv % 100 == 0;
}

// Captures nothing of the flow and looks the game data up when it runs, so delayed calls can take
// it without WhileOwnerAlive.
void SetPlaying() {
  if (GameData* gd = Helper::GD()) gd->gameState = GameState::Playing;
}

using PanelType = PanelStack::PanelType;

}  // namespace

// The count is copied when the act is wrapped. An act wrapped at count 4 does nothing once
// AbandonRun has made it 5, even though the owner still exists.
std::function<void()> LevelFlow::ThisRun(std::function<void()> act) {
  return WhileOwnerAlive([this, run = runCnt_, act = std::move(act)] {
    if (run == runCnt_ && act) act();
  });
}

// --- win ---

void LevelFlow::WinSequence() {
  GameData* gd = FlowSurroundings().root;
  if (!gd) return;
  gd->gameState = GameState::Win;
  // Kept by value for the follow-up 0.8 s later, so the review, share and milestone checks judge
  // the level just won even if currentLv has changed by then.
  const int lv = gd->currentLv;
  Helper::LogPlayRecord("level_win", {{"level", std::to_string(lv)},
                                      {"stars", std::to_string(gd->currentLvStarNum)},
                                      {"score", std::to_string(gd->currentScore)}});
  // Scheduled before the save data is checked, so the win panel still comes when there is no save
  // to write to.
  Helper::DW(kWinPanelDelay, ThisRun([this, lv] { WinFollowUpWork(lv); }), "TileClearWork");
  GameSaveData* save = gd->gameSaveData.get();
  if (!save) return;
  // Minus one means no record yet. It lies below a result of 0 stars, so even a first win without
  // stars gets an entry.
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
  // Only a better result replaces the record: 3 stars over a stored 2 is written and marks the
  // level cells for an update, while 2 over a stored 3 changes nothing.
  if (storedStarNum < gd->currentLvStarNum) {
    save->lvStarNumDic[lv] = gd->currentLvStarNum;
    gd->needUpdateLvCells = true;
  }
  // Saved after the star record, so the entry that opens the next level on
  // the map is stored together with the new last level.
  gd->SaveGameData();
}

void LevelFlow::WinFollowUpWork(int lv) {
  GameData* gd = FlowSurroundings().root;
  if (!gd) return;
  // The surrounding is a temporary, but its reference members name the owner's objects, so this
  // reference stays valid after the temporary is gone.
  PanelStack& panels = FlowSurroundings().panels;
  panels.BringDownPanel(PanelType::win);
  engine::IncrementSaturating(gd->totalWinCnt);
  if (GameSaveData* save = gd->gameSaveData.get()) {
    engine::IncrementSaturating(save->continueWinCnt);
    // A win wipes the failure streak completely, whereas a failed attempt in RestartCurrentLevel
    // takes just one off the win streak.
    save->continueFailedCnt = 0;
    // The streaks decide the next deal's kinds: stored now, not at the next save.
    gd->SaveGameData();
  }
  if (IsReviewLevel(lv) && gd->requestReviewModule) gd->requestReviewModule->RequestReview();
  if (lv % 50 == 0) panels.ShowSharePanel();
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

void LevelFlow::LoseSequence() {
  GameData* gd = FlowSurroundings().root;
  if (!gd) return;
  gd->gameState = GameState::Lose;
  Helper::LogPlayRecord("level_lose", {{"level", std::to_string(gd->currentLv)}});
  // Counted from the loss, the grey tint starts at 0.5 s and takes 0.3 s, and the panel follows at
  // 1.0 s, when the frame has been grey for 0.2 s. The frame's tiles are read when the wait ends,
  // not when the level is lost.
  Helper::DW(kLoseTintDelay, WhileOwnerAlive([this] {
               for (const auto& ref : FlowSurroundings().frame.collectTileList) {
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

void LevelFlow::LosePanelWork() {
  PanelStack& panels = FlowSurroundings().panels;
  // The offer needs a network because it is paid for with a video. An offline loss goes to the
  // level-failed panel without using up the chance.
  if (isUsedSecondChangce || !Helper::IsNetworkReachable()) {
    panels.BringDownPanel(PanelType::lose);
    return;
  }
  panels.BringDownPanel(PanelType::second);
  // Set when the panel is shown, not when the video is watched, so the next loss of this deal
  // leads straight to the level-failed panel.
  isUsedSecondChangce = true;
}

void LevelFlow::GiveUpBtnClick() {
  FlowSurroundings().panels.BringUpPanel();
  Helper::DW(kGiveUpPanelDelay,
             WhileOwnerAlive([this] { FlowSurroundings().panels.BringDownPanel(PanelType::lose); }),
             "GiveUpBtnClick");
}

// --- second chance ---

void LevelFlow::WatchAdSecondChangeBtnClick() {
  engine::GameObject* loadingIcon = FlowSurroundings().loadingIcon;
  if (loadingIcon) loadingIcon->SetActive(true);
  GameData* gd = FlowSurroundings().root;
  ApplovinManager* ads = gd ? gd->applovinManager : nullptr;
  if (!ads || !ads->IsRewardedReady()) {
    if (loadingIcon) loadingIcon->SetActive(false);
    ApplovinManager::TellNoVideo();
    return;
  }
  // Numbers this request so that an older watcher cannot hide a newer indicator: if request 1's
  // watcher fires after request 2 has begun, 1 no longer equals the counter and the icon stays.
  const int request = ++loadingRequestCnt_;
  // The second chance hangs on this reward callback alone. The watcher below touches nothing but
  // the indicator, so a video that gives no reward leaves the out-of-room panel down.
  ads->ShowRewarded(WhileOwnerAlive([this] {
    const FlowSurrounding at = FlowSurroundings();
    if (at.loadingIcon) at.loadingIcon->SetActive(false);
    at.panels.BringUpPanel();
    Helper::DW(kSecondChanceDelay, WhileOwnerAlive([this] { SecondChanceWork(); }),
               "WatchAdSecondChangeBtnClick4");
  }));
  // A loaded video that then fails to show gives no reward and lets go of the
  // ad layer at once: the indicator goes with it, and the control works again.
  Helper::DE([] { return !GameData::isShowingAd; }, WhileOwnerAlive([this, request] {
               engine::GameObject* icon = FlowSurroundings().loadingIcon;
               if (request == loadingRequestCnt_ && icon) icon->SetActive(false);
             }));
}

void LevelFlow::SecondChanceWork() {
  // Takes back the grey tint of LoseSequence before the tiles travel, or those returning to the
  // board would still look lost.
  for (const auto& ref : FlowSurroundings().frame.collectTileList)
    if (GameTile* tile = ref.get(); tile && tile->tileSp)
      tile->tileSp->color = engine::Color::White();
  // The undos start at 0, 0.1 and 0.2 s, the shuffle at 0.8 s, and play resumes at 1.0 s.
  for (int i = 0; i < kSecondChanceUndoCnt; ++i)
    Helper::DW(kUndoSpacing * static_cast<float>(i),
               WhileOwnerAlive([this] { FlowSurroundings().boosters.UseUndoProp(); }),
               "WatchAdSecondChangeBtnClick");
  Helper::DW(kSecondChanceShuffleDelay, WhileOwnerAlive([this] {
               FlowSurroundings().boosters.UseShuffleProp();
               Helper::DW(kSecondChancePlayDelay, SetPlaying, "WatchAdSecondChangeBtnClick2");
             }),
             "WatchAdSecondChangeBtnClick3");
}

// --- restart and next level ---

void LevelFlow::RestartBtnClick() {
  PanelStack& panels = FlowSurroundings().panels;
  // A panel's control acts once: a second press while the panel leaves does nothing.
  if (!panels.currentBringDownPanelType) return;
  panels.BringUpPanel();
  Helper::ShowAdWork(WhileOwnerAlive([this] { RestartCurrentLevel(); }));
}

void LevelFlow::RestartBtnClick(int /*limit*/) {
  RestartBtnClick();
}

void LevelFlow::RestartCurrentLevel() {
  const FlowSurrounding at = FlowSurroundings();
  if (at.isSceneTransition) return;
  // The surrounding is const, but this member is a reference, so the assignment sets the owner's
  // own flag. It holds for 2 s, which spans the clearing at 0.4 s and the slide back at 0.61 s;
  // further restarts in that time return above.
  at.isSceneTransition = true;
  Helper::DW(kRestartTransitionTime,
             WhileOwnerAlive([this] { FlowSurroundings().isSceneTransition = false; }),
             "RestartCurrentLevel");
  GameData* gd = FlowSurroundings().root;
  if (at.ui) at.ui->StarProgress(0);
  // Tiles left in the frame are what marks an attempt as given up, so this must be tested before
  // the lists are emptied below. A restart with an empty frame leaves both streaks alone.
  if (!at.frame.collectTileList.empty() && gd) {
    if (GameSaveData* save = gd->gameSaveData.get()) {
      engine::IncrementSaturating(save->continueFailedCnt);
      // A win streak of 3 drops to 2, and one of 0 stays at 0.
      if (save->continueWinCnt > 0) save->continueWinCnt -= 1;
      // Sent again for each further failure: with a limit of 7, the seventh, eighth and ninth in a
      // row each send the event.
      if (save->continueFailedCnt >= kLevelFailEventCnt)
        ToServices([lv = gd->currentLv](engine::Application& app) {
          app.engineAnalytics().LevelFail(lv);
        });
    }
  }
  // Emptied now so that the glide and the triple search have nothing to work on during the lift;
  // the tile objects themselves stay until ClearLv destroys them.
  at.frame.collectTileList.clear();
  at.frame.collectTilePickOrderList.clear();
  SlidePlayScreenOut();
  Helper::DW(kPlaySceneBackDelay, WhileOwnerAlive([this] { SlidePlayScreenIn(); }),
             "RestartCurrentLevel2");
  const engine::GameObject* above = at.panels.edgePointsArr[PanelStack::edgeAbove];
  // The edge point's height carries the tiles out at the top. Without that point the lift is 0 and
  // the board stays in place until it is cleared.
  const float lift = above ? above->localPosition.y : 0.f;
  for (const auto& [key, ref] : at.board.gameTileDic) {
    GameTile* tile = ref.get();
    if (!tile) continue;
    engine::GameObject* obj = &tile->gameObject();
    engine::DOLocalMove(obj, obj->localPosition + engine::Vec3{0, lift, 0}, kBoardLiftTime);
  }
  // Waits out the lift so the tiles are not destroyed in mid-flight. ClearLv has to come before
  // the deal, as it would otherwise remove the new tiles as well.
  Helper::DW(kBoardLiftTime, WhileOwnerAlive([this] {
               ClearLv();
               InitGameTileData();
             }),
             "RestartCurrentLevel3");
}

void LevelFlow::NextLevelBtnClick() {
  const FlowSurrounding at = FlowSurroundings();
  // Once per win: a double click must not skip a level.
  if (at.panels.currentBringDownPanelType != PanelType::win) return;
  at.panels.BringUpPanel();
  // The level moves on before the restart is handed over, because RestartCurrentLevel deals
  // whatever currentLv holds at that time.
  if (GameData* gd = FlowSurroundings().root)
    gd->currentLv = gd->levelData ? gd->levelData->NextLevel(gd->currentLv) : gd->currentLv + 1;
  Helper::ShowAdWork(WhileOwnerAlive([this] { RestartCurrentLevel(); }));
  // Comes after the level change, since the booster locks are worked out from currentLv.
  at.boosters.PropUnlockWork();
}

// --- pause and help ---

void LevelFlow::PauseBtnClick() {
  GameData* gd = FlowSurroundings().root;
  PanelStack& panels = FlowSurroundings().panels;
  // Without a pause panel the game must not enter the pause state, as there would be no control to
  // leave it.
  if (!gd || gd->gameState != GameState::Playing || !panels.pausePanel) return;
  gd->gameState = GameState::pause;
  panels.BringDownPanel(PanelType::pause);
}

void LevelFlow::ResumeGame() {
  FlowSurroundings().panels.BringUpPanel();
  // The half second starts when ShowAdWork runs the act, not at the press.
  Helper::ShowAdWork([] { Helper::DW(kResumeDelay, SetPlaying, "ResumeGame"); });
}

void LevelFlow::HelpBtnClick() {
  GameData* gd = FlowSurroundings().root;
  PanelStack& panels = FlowSurroundings().panels;
  if (!gd || gd->gameState != GameState::Playing || !panels.howToPlayPanel) return;
  gd->gameState = GameState::pause;
  if (auto* panel = panels.howToPlayPanel->GetComponent<HowToPlayPanel>()) {
    // Set before the panel comes down, so closing it brings the panel up and resumes play 0.4 s
    // later.
    panel->closeAct = WhileOwnerAlive([this] {
      FlowSurroundings().panels.BringUpPanel();
      Helper::DW(kHelpCloseDelay, SetPlaying, "HelpBtnClick");
    });
    panel->isSingleDisplay = false;
  }
  panels.BringDownPanel(PanelType::howtoplay);
}

// --- clearing ---

void LevelFlow::ClearLv() {
  const FlowSurrounding at = FlowSurroundings();
  if (at.ui) at.ui->SetTileCntTx(0);
  // Drops the board's references only; the tile objects are found through their containers below,
  // which also reaches those in the frame.
  at.board.gameTileDic.clear();
  for (engine::GameObject* container : {at.board.tileContainer, at.frame.tileCollect}) {
    if (!container || !container->scene()) continue;
    // Children without a GameTile are left standing, so other objects under the containers survive
    // the clearing.
    for (const auto& child : container->children())
      if (child->GetComponent<GameTile>()) container->scene()->Destroy(child.get());
  }
  at.frame.collectTileList.clear();
  at.frame.collectTilePickOrderList.clear();
  at.boosters.ForgetUndoMoves();
}

}  // namespace game
