// The screen switches (start, level select, play), the skins panel's slide
// and the Esc key. Every timed step is a named deferred action.
#include <array>
#include <string_view>

#include "engine/Application.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "game/AudioSourcePlayer.h"
#include "game/ButtonSound.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/HowToPlayPanel.h"
#include "game/LevelCell.h"
#include "game/SettingsPanel.h"
#include "game/SkinsPanel.h"
#include "game/Tutorial.h"
#include "game/editor/LevelEditor.h"

namespace game {

namespace {
// RestartCurrentLevel brings the play screen back after 0.61 s, just past this time, so that the
// reset in PartsOutToEdges runs first. If this alone grew, the late reset would hide the screen
// that was just shown.
constexpr float kPartMoveTime = 0.6f;     // the start and play screens' parts
constexpr float kScreenSlideTime = 0.4f;  // whole screens sliding sideways
constexpr float kPlayInitDelay = 0.3f;
// Longer than kScreenSlideTime, so a play screen sliding in from the level map has reached the
// centre before Init runs.
constexpr float kLevelInitDelay = 0.5f;
constexpr float kTransitionTime = 0.6f;
constexpr float kHomeDelay = 0.4f;
constexpr float kTilesLeaveTime = 0.4f;

// A missing object reads as the origin, so a slide towards an unset edge point ends at the centre.
// The depth is always flattened to 0.
engine::Vec3 LocalOf(const engine::GameObject* o) {
  return o ? engine::Vec3{o->localPosition.x, o->localPosition.y, 0} : engine::Vec3{};
}
engine::Vec3 WorldOf(const engine::GameObject* o) {
  if (!o) return {};
  const engine::Vec3 p = o->position();
  return {p.x, p.y, 0};
}
void PlaceLocal(engine::GameObject* o, engine::Vec2 p) {
  if (o) o->localPosition = engine::Vec3{p.x, p.y, 0};
}
void PlaySound(const char* name) {
  AudioSourcePlayer::Play(name);
}

// Puts a screen part at an edge point, ending any motion it had, and moves it
// back to its resting place.
void PartInFromEdge(engine::GameObject* part, const engine::GameObject* edge, engine::Vec2 rest) {
  if (!part) return;
  engine::DOKill(part);
  part->SetPosition(WorldOf(edge));
  engine::DOLocalMove(part, engine::Vec3{rest}, kPartMoveTime);
}
// A screen's two parts leave for the edge points above and below; once there,
// the screen hides and the parts wait at their resting places (read then) for
// the next show.
void PartsOutToEdges(engine::GameObject* const& screen, engine::GameObject* const& top,
                     engine::GameObject* const& bottom, const engine::Vec2& topRest,
                     const engine::Vec2& bottomRest,
                     const std::array<engine::GameObject*, 4>& edges, const char* actName) {
  if (top) engine::DOMove(top, WorldOf(edges[GamePlay::edgeAbove]), kPartMoveTime);
  if (bottom) engine::DOMove(bottom, WorldOf(edges[GamePlay::edgeBelow]), kPartMoveTime);
  Helper::DW(
      kPartMoveTime,
      [&screen, &top, &bottom, &topRest, &bottomRest] {
        if (screen) screen->SetActive(false);
        // The slides may still be finishing in this frame: they must not undo the reset.
        for (engine::GameObject* part : {top, bottom}) engine::DOKill(part);
        PlaceLocal(top, topRest);
        PlaceLocal(bottom, bottomRest);
      },
      actName);
}
// A whole screen sliding sideways, ending any slide it had: in from an edge
// point to the centre, or out to an edge point.
void ScreenInFromEdge(engine::GameObject* screen, const engine::GameObject* edge) {
  engine::DOKill(screen);
  screen->localPosition = LocalOf(edge);
  engine::DOLocalMove(screen, engine::Vec3{0, 0, 0}, kScreenSlideTime);
}
engine::TweenPtr ScreenOutToEdge(engine::GameObject* screen, const engine::GameObject* edge) {
  engine::DOKill(screen);
  return engine::DOLocalMove(screen, LocalOf(edge), kScreenSlideTime);
}
}  // namespace

// --- the Esc key ---

namespace {
// The shown button bound to the handler inside a panel, or nullptr.
engine::Button* PanelButton(engine::GameObject* o, const char* handler) {
  // An inactive object ends the search for its whole branch, so a button on a hidden page is not
  // found. The object itself is tried first, then its children in order, and the first match wins.
  if (!o || !o->activeSelf()) return nullptr;
  if (auto* b = o->GetComponent<engine::Button>(); b && b->enabled && b->HasHandler(handler))
    return b;
  for (const auto& child : o->children())
    if (engine::Button* b = PanelButton(child.get(), handler)) return b;
  return nullptr;
}
// Esc goes through the button's own Click, so it does what a tap on that button does. False means
// no shown and enabled button has the handler, which lets EscapeWork try the next layer down.
bool Press(engine::GameObject* panel, const char* handler) {
  engine::Button* b = PanelButton(panel, handler);
  if (b) b->Click();
  return b != nullptr;
}
}  // namespace

void GamePlay::EscapeWork() {
  const GameData* gd = root.get();
  if (!gd || GameData::isShowingAd || (loadingIcon && loadingIcon->activeSelf())) return;
  // The panels that stand on their own lie on top: the last built first.
  if (SettingsPanel* settings = SettingsPanel::Shown()) {
    Press(&settings->gameObject(), "SettingsCloseBtnClick");
    return;
  }
  if (sharePanel && sharePanel->activeSelf() && Press(sharePanel, "NoBtnClick")) return;
  if (ratePanel && ratePanel->activeSelf() && Press(ratePanel, "RatePanelLaterBtnClick")) return;
  if (skinPanel && skinPanel->activeSelf()) {
    // While it slides in or out its close button waits, and so does Esc.
    Press(skinPanel, "CloseBtnClick");
    return;
  }
  if (currentBringDownPanelType) {
    engine::GameObject* panel = GetPanel(*currentBringDownPanelType);
    switch (*currentBringDownPanelType) {
      case PanelType::pause:
        Press(panel, "ResumeGame");
        break;
      case PanelType::boosterShop:
        Press(panel, "BoosterPanelClose");
        break;
      case PanelType::newsSkin:
        Press(panel, "CloseBtnClick");
        break;
      case PanelType::howtoplay:
        // Its close button shows on the last page only; Esc closes from any page.
        if (auto* how = panel ? panel->GetComponent<HowToPlayPanel>() : nullptr)
          how->CloseBtnClick();
        break;
      default:
        break;  // a result panel waits for the player's choice
    }
    return;
  }
  const char* screen = CurrentScreenName();
  if (std::string_view(screen) == "levelSelect" && !isSceneTransition) {
    LevelSceneBackBtnClick();
  } else if (std::string_view(screen) == "play" && gd->gameState == GameState::Playing) {
    // Not while a tutorial's mask lies over the pause button.
    const bool isMasked =
        tutorial && tutorial->tutorialMask && tutorial->tutorialMask->activeInHierarchy();
    if (!isMasked) PauseBtnClick();
  }
}

// --- skins ---

void GamePlay::SkinBtnClick() {
  SkinsPanel* panel = skinPanel ? skinPanel->GetComponent<SkinsPanel>() : nullptr;
  if (!panel || panel->isTransiting) return;
  if (GameSaveData* save = Helper::SV()) save->isClickSkinBtn = true;
  if (ui && ui->skinBtnAlert) ui->skinBtnAlert->SetActive(false);
  panel->isTransiting = true;
  Helper::DW(
      SkinsPanel::kTransitTime,
      [alive = panel->weak_from_this()] {
        if (auto p = std::static_pointer_cast<SkinsPanel>(alive.lock())) p->isTransiting = false;
      },
      "SkinBtnClick");
  if (GameData* gd = root.get()) gd->gameState = GameState::pause;
  engine::DOKill(skinPanel);
  skinPanel->localPosition = engine::Vec3{panel->OffScreenX(), 0, 0};
  skinPanel->SetActive(true);
  engine::DOLocalMove(skinPanel, engine::Vec3{0, 0, 0}, SkinsPanel::kSlideTime);
  panel->closeAct = [gameRoot = root] {
    if (GameData* gd = gameRoot.get()) gd->gameState = GameState::Playing;
  };
}

// --- part motions ---

void GamePlay::StartSceneHide() {
  CloseOverlayPanels();
  PartsOutToEdges(startScene, startSceneTopPart, startSceneBottomPart, startScenetopPartOriginPos,
                  startScenebottomPartOriginPos, edgePointsArr, "StartSceneHide");
}

void GamePlay::StartSceneShow() {
  CloseOverlayPanels();
  PartInFromEdge(startSceneTopPart, edgePointsArr[edgeAbove], startScenetopPartOriginPos);
  if (ui) {
    ui->RefreshSoundAndMusicBtn();
    ui->RefreshPlayBtnLevel();
  }
  PartInFromEdge(startSceneBottomPart, edgePointsArr[edgeBelow], startScenebottomPartOriginPos);
  if (startScene) startScene->SetActive(true);
}

void GamePlay::PlaySceneShow() {
  CloseOverlayPanels();
  // This must run while the bottom part stands at rest. The line that brings the part in moves it
  // to the edge first, so reading later would record the edge as its resting place. On a restart,
  // the hide has put the part back by then.
  RefreshPlayBottomPartOriginPos();
  PartInFromEdge(playSceneTopPart, edgePointsArr[edgeAbove], playScenetopPartOriginPos);
  PartInFromEdge(playSceneBottomPart, edgePointsArr[edgeBelow], playScenebottomPartOriginPos);
  if (gamePlayScene) gamePlayScene->SetActive(true);
}

void GamePlay::PlaySceneHide() {
  CloseOverlayPanels();
  PartsOutToEdges(gamePlayScene, playSceneTopPart, playSceneBottomPart, playScenetopPartOriginPos,
                  playScenebottomPartOriginPos, edgePointsArr, "PlaySceneHide");
}

void GamePlay::RefreshPlayBottomPartOriginPos() {
  if (ui) ui->BannerRefresh();
  if (playSceneBottomPart) playScenebottomPartOriginPos = playSceneBottomPart->localPosition.xy();
}

// --- switches ---

void GamePlay::PlayBtnClick() {
  if (isSceneTransition || !isGetEdgePos) return;
  GameData* gd = root.get();
  if (!gd) return;
  gd->currentLv = Helper::GetLastLv();
  if (!CanOpenLevel(gd->currentLv)) return;
  if (ui) ui->SetLevelLabel(gd->currentLv);
  StartSceneHide();
  PlaySceneShow();
  PropUnlockWork();
  Helper::DW(
      kPlayInitDelay, [this] { Init(); }, "PlayBtnClick");
  isSceneTransition = true;
  Helper::DW(
      kTransitionTime, [this] { isSceneTransition = false; }, "PlayBtnClick2");
  if (ui) ui->RefreshPropBtnLabel();
}

void GamePlay::LevelSceneBtnClick() {
  if (!levelScene || !startScene) return;
  CloseOverlayPanels();
  levelScene->SetActive(true);
  engine::GameObject* start = startScene;
  ScreenOutToEdge(start, edgePointsArr[edgeLeft])->OnComplete([start] {
    start->SetActive(false);
    // The hidden screen goes back to the centre because StartSceneShow moves only its two parts.
    // Left at the edge, the start screen would be shown off screen after a game begun from the
    // level map.
    start->localPosition = engine::Vec3{0, 0, 0};
  });
  ScreenInFromEdge(levelScene, edgePointsArr[edgeRight]);
}

void GamePlay::LevelSceneBackBtnClick() {
  if (!levelScene || !startScene) return;
  CloseOverlayPanels();
  ScreenInFromEdge(startScene, edgePointsArr[edgeLeft]);
  startScene->SetActive(true);
  ScreenOutToEdge(levelScene, edgePointsArr[edgeRight]);
  // The wait equals the slide, so the level screen hides as it reaches the edge. It may stay
  // there, because LevelSceneBtnClick places it afresh.
  Helper::DW(
      kScreenSlideTime,
      [this] {
        if (levelScene) levelScene->SetActive(false);
      },
      "LevelSceneBackBtnClick");
}

void GamePlay::LevelBtnClick(LevelCell* cell) {
  if (!cell) return;
  engine::GameObject* cellObj = cell->owner();
  if (cell->isLock && !LevelEditor::IsEditorBuild()) {
    PlaySound("shake");
    ButtonSound::RefusePress();
    if (cellObj) {
      engine::DOKill(cellObj, true);
      // Mostly sideways and wide enough to be seen on a phone: a "no" of the head.
      engine::DOShakePosition(cellObj, 0.5f, engine::Vec3{30, 6, 0}, 20, 0, false, false);
    }
    return;
  }
  GameData* gd = root.get();
  // One level opens per switch, however often the cells are pressed meanwhile.
  if (!gd || isSceneTransition || !CanOpenLevel(cell->levelNum)) return;
  isSceneTransition = true;
  Helper::DW(
      kTransitionTime, [this] { isSceneTransition = false; }, "LevelBtnClick3");
  CloseOverlayPanels();
  gd->currentLv = cell->levelNum;
  if (ui) ui->SetLevelLabel(gd->currentLv);
  if (levelScene) ScreenOutToEdge(levelScene, edgePointsArr[edgeLeft]);
  Helper::DW(
      kScreenSlideTime,
      [this] {
        if (levelScene) levelScene->SetActive(false);
      },
      "LevelBtnClick");
  if (gamePlayScene) {
    ScreenInFromEdge(gamePlayScene, edgePointsArr[edgeRight]);
    gamePlayScene->SetActive(true);
  }
  RefreshPlayBottomPartOriginPos();
  PropUnlockWork();
  Helper::DW(
      kLevelInitDelay, [this] { Init(); }, "LevelBtnClick2");
  if (ui) ui->StarProgress(0);
  gd->currentScore = 0;
  SynchronizeGameScore();
}

// The steps follow one another: the panel leaves in 0.35 s, at 0.4 s the tiles rise and the
// screens change, at 0.8 s the board is cleared, and at 1.0 s the next switch is allowed.
// isHomePending_ guards the first 0.4 s, before isSceneTransition takes over.
void GamePlay::HomeBtnClick() {
  // One way home at a time: a second press before the switch starts does nothing.
  if (isHomePending_) return;
  BringUpPanel();
  if (isSceneTransition) return;
  isHomePending_ = true;
  Helper::DW(
      kHomeDelay,
      [this] {
        isHomePending_ = false;
        collectTileList.clear();
        collectTilePickOrderList.clear();
        const float rise =
            edgePointsArr[edgeAbove] ? edgePointsArr[edgeAbove]->localPosition.y : 0.f;
        for (auto& [key, ref] : gameTileDic)
          if (GameTile* tile = ref.get()) {
            engine::GameObject& o = tile->gameObject();
            engine::DOLocalMove(&o, o.localPosition + engine::Vec3{0, rise, 0}, kTilesLeaveTime);
          }
        // ClearLv destroys the tiles and empties gameTileDic, so it waits until they have flown
        // off.
        Helper::DW(
            kTilesLeaveTime, [this] { ClearLv(); }, "ClearLv");
        PlaySceneHide();
        StartSceneShow();
        isSceneTransition = true;
        Helper::DW(
            kTransitionTime, [this] { isSceneTransition = false; }, "isSceneTransition");
      },
      "HomeBtnClick");
}

void GamePlay::LeaveUnplayableLevel() {
  if (GameData* gd = root.get()) gd->gameState = GameState::prepare;
  ClearLv();
  PlaySceneHide();
  StartSceneShow();
  isSceneTransition = true;
  Helper::DW(
      kTransitionTime, [this] { isSceneTransition = false; }, "isSceneTransition");
}

void GamePlay::PlayLevelDirectly(int lv) {
  auto open = [this, lv] {
    GameData* gd = root.get();
    if (!gd) return;
    gd->currentLv = lv;
    if (ui) ui->SetLevelLabel(lv);
    if (startScene) startScene->SetActive(false);
    if (levelScene) levelScene->SetActive(false);
    if (gamePlayScene) {
      gamePlayScene->localPosition = engine::Vec3{0, 0, 0};
      gamePlayScene->SetActive(true);
    }
    RefreshPlayBottomPartOriginPos();
    PropUnlockWork();
    if (ui) ui->StarProgress(0);
    gd->currentScore = 0;
    SynchronizeGameScore();
    Init();
  };
  if (isGetEdgePos)
    open();
  else
    Helper::DE([this] { return isGetEdgePos; }, open);
}

}  // namespace game
