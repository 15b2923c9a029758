// Start-up of the play controller and the touch loop: the finger lifts the
// topmost free tile under it, the release picks it.
#include <limits>

#include "engine/Application.h"
#include "engine/Physics2D.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/HelpPanelUnlockLevel.h"
#include "game/Helper.h"
#include "game/NeedClickObj.h"
#include "game/PropType.h"
#include "game/Tutorial.h"
#include "game/TutorialLevels.h"
#include "game/editor/LevelEditor.h"

namespace game {

bool GamePlay::IsTutorialLevel(int lv) {
  return IsTileTutorialLv(lv) || lv == HelpPanelUnlockLevel::TimeRune ||
         lv == HelpPanelUnlockLevel::MagicRune || lv == HelpPanelUnlockLevel::ShuffleRune;
}

GamePlay::~GamePlay() {
  if (Helper::GP == this) Helper::GP = nullptr;
}

// The root and the resources reach the components only through these two.
BoosterFlow::Surrounding GamePlay::Surroundings() {
  return {*this, *this, *this, root.get(), Helper::RS(), tutorial, ui, loadingIcon, gameObject()};
}

LevelFlow::FlowSurrounding GamePlay::FlowSurroundings() {
  return {*this,
          *this,
          *this,
          *this,
          root.get(),
          Helper::RS(),
          ui,
          loadingIcon,
          tileCollectorForAdjust,
          isSceneTransition,
          gameObject()};
}

std::function<void()> GamePlay::WhileOwnerAlive(std::function<void()> act) {
  return [alive = weak_from_this(), act = std::move(act)] {
    if (!alive.expired() && act) act();
  };
}

void GamePlay::Start() {
  Helper::GP = this;
  ApplyBoardScale();
  eachTileThreeStarScore = 275;
  auto isFitted = [] { return GameData::instance && GameData::instance->isApplySafeArea; };
  if (GameData::instance)
    Helper::DE(isFitted, [this] { RecordRestPositions(); });
  else
    engine::App().scheduler().WaitUntil(gameObject().weak_from_this(), isFitted,
                                        [this] { RecordRestPositions(); });
}

void GamePlay::Update() {
  // A resized window (or a new notch) lays the board out again for its new shape.
  if (BoardScaleNow() != boardScale_) ApplyBoardScale();
  // The one place play meets the level editor: while it edits, the board,
  // the pointer and the keys are its own.
  if (!levelEditor || !levelEditor->EditWork()) PlayInputWork();
  CollectTileSortWork();
  TileClearWork();
}

void GamePlay::PlayInputWork() {
  const engine::Input& input = engine::App().input();
  if (input.GetKeyDown("escape")) EscapeWork();
  // A press that the interface took for one of its own controls never reaches the board.
  if (input.GetMouseButtonDown() && !input.pointerConsumed()) isMouseDown = true;
  if (isMouseDown) {
    if (const GameData* gd = root.get(); gd && gd->gameState == GameState::Playing) {
      SelectTileWork();
      // A press that found nothing to take while a tutorial runs: the hand taps again.
      if (input.GetMouseButtonDown() && !currentSelectTile.get() && tutorial &&
          IsTutorialLevel(gd->currentLv))
        tutorial->Nudge();
    }
  }
  if (input.GetMouseButtonUp()) ReleaseTileWork();
}

void GamePlay::SelectTileWork() {
  engine::Application& app = engine::App();
  const engine::Vec2 point = app.camera().ScreenToWorld(app.input().mousePosition(), app.screen());
  GameTile* candidate = nullptr;
  float best = -std::numeric_limits<float>::infinity();
  for (engine::BoxCollider2D* hit :
       engine::Physics2D::OverlapCircleAll(app.scene(), point, kTouchRadius)) {
    GameTile* tile = hit->GetComponent<GameTile>();
    if (!tile) continue;
    const engine::Vec2 d = tile->gameObject().position().xy() - point;
    const float score = tile->layer * kLayerHitWeight - d.Length();
    if (score > best) {
      best = score;
      candidate = tile;
    }
  }
  GameTile* current = currentSelectTile.get();
  if (candidate == current) return;
  if (current) current->IsSelected(false);
  const GameData* gd = root.get();
  if (candidate && gd && IsTutorialLevel(gd->currentLv) && tutorial && tutorial->isOnTutorialMode &&
      !candidate->GetComponent<NeedClickObj>())
    candidate = nullptr;
  if (!candidate || candidate->PileCnt() != 0) {
    currentSelectTile.reset();
    return;
  }
  candidate->IsSelected(true);
  currentSelectTile = candidate->gameObject().RefOf(candidate);
}

void GamePlay::ReleaseTileWork() {
  isMouseDown = false;
  if (GameTile* tile = currentSelectTile.get()) {
    tile->IsSelected(false);
    TakeTileWork(tile);
  }
  currentSelectTile.reset();
}

bool GamePlay::TakeTileWork(GameTile* tile) {
  GameData* gd = root.get();
  if (gd && IsTutorialLevel(gd->currentLv) && tutorial && tutorial->isOnTutorialMode) {
    if (!tile->GetComponent<NeedClickObj>()) return false;
    tutorial->ClickWork();
  }
  PickUpTileWork(tile);
  GameSaveData* save = gd ? gd->gameSaveData.get() : nullptr;
  if (gd && save && gd->currentLv == HelpPanelUnlockLevel::TimeRune && !save->isShowUndoTutorial) {
    save->propRecDic[PropType::Undo] += 1;
    if (ui) ui->SetPropTx(0);  // the badge shows the free booster
    if (tutorial) {
      tutorial->AddNeedClickObj(undoBtn);
      tutorial->SetCaption(kBoosterTutorialCaptions[PropType::Undo]);
      tutorial->ShowTutorialUI();
    }
  }
  return true;
}

bool GamePlay::PickTileByKey(GameTile* tile) {
  const GameData* gd = root.get();
  if (!tile || !gd || gd->gameState != GameState::Playing || isMouseDown) return false;
  // The same tiles a tap could take: on the board, uncovered, its collider on.
  auto it = gameTileDic.find(Helper::GetTileKey(tile->layer, tile->column, tile->row));
  if (it == gameTileDic.end() || it->second.get() != tile || tile->PileCnt() != 0) return false;
  const auto* collider = tile->GetComponent<engine::BoxCollider2D>();
  if (!collider || !collider->enabled) return false;
  return TakeTileWork(tile);
}

}  // namespace game
