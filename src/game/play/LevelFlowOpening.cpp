// The level flow's opening: the layers fly in one after another from the four
// sides, then play starts, with the level-start extras on a fresh deal.
#include <algorithm>
#include <memory>
#include <set>

#include "engine/Application.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "game/AudioSourcePlayer.h"
#include "game/GameUI.h"
#include "game/HelpPanelUnlockLevel.h"
#include "game/Helper.h"
#include "game/NewSkinPanel.h"
#include "game/PropType.h"
#include "game/Tutorial.h"
#include "game/TutorialLevels.h"
#include "game/play/Board.h"
#include "game/play/BoosterFlow.h"
#include "game/play/LevelFlow.h"
#include "game/play/PanelStack.h"

namespace game {

namespace {

constexpr float kLayerDelay = 0.15f;  // per layer, counted from layer 0 as 1
constexpr float kLeadIn = 0.2f;       // on a fresh deal
constexpr float kFlyTime = 0.4f;
constexpr float kTintTime = 0.3f;
constexpr float kSkinPanelCloseDelay = 0.4f;

void SetColliderEnabled(engine::GameObject& obj, bool on) {
  if (auto* collider = obj.GetComponent<engine::BoxCollider2D>()) collider->enabled = on;
}

}  // namespace

void LevelFlow::RunOpenAnim(bool isDelay) {
  // A run replaces the one before (a shuffle during a fly-in): the earlier
  // run's flights and fades stop, and its layers that have not started yet stay put.
  const int run = ++openRunCnt_;
  const FlowSurrounding at = FlowSurroundings();
  auto startedLayers = std::make_shared<std::set<int>>();
  float maxDelay = 0;
  for (auto& [key, ref] : at.board.gameTileDic) {
    GameTile* tile = ref.get();
    if (!tile) continue;
    engine::GameObject& obj = tile->gameObject();
    engine::DOKill(&obj);
    SetColliderEnabled(obj, false);
    // The tint its cover gives it, not the one it shows now: a tile caught in
    // flight (white) would otherwise land bright however covered it is.
    const engine::Color targetTint =
        tile->PileCnt() != 0 ? GameTile::kCoveredTint : engine::Color::White();
    const engine::Vec3 targetPos =
        Board::GetTilePosition(tile->column, tile->row, Helper::GetLayerType(tile->layer));
    if (tile->tileSp) tile->tileSp->color = engine::Color::White();
    engine::Vec3 start = targetPos;
    // Layer n flies in from edge point n modulo 4: above, right, below, left in turn.
    const auto edge = static_cast<PanelStack::EdgePoint>(((tile->layer % 4) + 4) % 4);
    if (const engine::GameObject* point = at.panels.edgePointsArr[edge]) {
      if (edge == PanelStack::edgeAbove || edge == PanelStack::edgeBelow)
        start.y += point->localPosition.y;
      else
        start.x += point->localPosition.x;
    }
    obj.localPosition = start;
    const float delay = (tile->layer + 1) * kLayerDelay + (isDelay ? kLeadIn : 0.f);
    maxDelay = std::max(maxDelay, delay);
    const int layer = tile->layer;
    Helper::DW(
        delay, WhileOwnerAlive([this, run, ref = ref, layer, targetPos, targetTint, startedLayers] {
          GameTile* t = ref.get();
          if (!t || run != openRunCnt_) return;
          if (startedLayers->insert(layer).second) AudioSourcePlayer::Play("switch");
          engine::GameObject* o = &t->gameObject();
          auto seq = engine::DOSequence();
          seq->SetLink(o->weak_from_this());
          seq->Append(engine::DOLocalMove(o, targetPos, kFlyTime)->SetEase(engine::Ease::OutCubic));
          if (engine::SpriteRenderer* sp = t->tileSp)
            seq->Append(engine::DOColor(
                o->weak_from_this(), [sp] { return sp->color; },
                [sp](engine::Color c) { sp->color = c; }, targetTint, kTintTime));
          else
            seq->AppendInterval(kTintTime);
          seq->AppendCallback([o] { SetColliderEnabled(*o, true); });
        }),
        "RunOpenAnim2");
  }
  Helper::DW(maxDelay + kFlyTime, ThisRun([this, isDelay, run] {
               if (run == openRunCnt_) StartTheGame(isDelay);
             }),
             "RunOpenAnim");
}

void LevelFlow::StartTheGame(bool isDelay) {
  GameData* gd = FlowSurroundings().root;
  if (!gd) return;
  auto startAct = [] {
    if (GameData* g = Helper::GD()) g->gameState = GameState::Playing;
  };
  GameSaveData* save = gd->gameSaveData.get();
  const int lv = gd->currentLv;
  const FlowSurrounding at = FlowSurroundings();
  GameUI* ui = at.ui;
  Helper::LogPlayRecord("level_start", {{"level", std::to_string(lv)}});
  if (isDelay && save) {
    save->showPropAdRecDic.clear();
    if (ui) ui->RefreshPropBtnLabel();
    const auto& skinLevels = GameData::SkinUnlockLevelArr;
    if (std::find(skinLevels.begin(), skinLevels.end(), lv) != skinLevels.end() &&
        !save->showNewSkinRecDic.count(lv)) {
      save->showNewSkinRecDic[lv] = true;
      at.panels.BringDownPanel(PanelStack::PanelType::newsSkin);
      // Play starts when the announcement is closed.
      engine::GameObject* newSkinPanel = at.panels.newSkinPanel;
      if (auto* panel = newSkinPanel ? newSkinPanel->GetComponent<NewSkinPanel>() : nullptr) {
        panel->closeAct = [&panels = at.panels, startAct] {
          panels.BringUpPanel();
          Helper::DW(kSkinPanelCloseDelay, startAct, "StartTheGame");
        };
      } else {
        startAct();  // a scene without the announcement must not leave play stuck
      }
      return;
    }
  }
  startAct();
  if (!isDelay || !save) return;
  if (IsTileTutorialLv(lv) && tutorial) {
    // The collect frame stays visible above the tutorial's mask while it runs.
    tutorial->tutorialEndAct = [this] {
      engine::GameObject* tileCollectorForAdjust = FlowSurroundings().tileCollectorForAdjust;
      // Take the canvas off again: a canvas left behind, even without its
      // override, would keep the tray on the tutorial layer above the frame's tiles.
      if (tileCollectorForAdjust)
        if (auto* canvas = tileCollectorForAdjust->GetComponent<engine::Canvas>())
          tileCollectorForAdjust->RemoveComponent(canvas);
    };
    tutorial->SetCaption(lv == kFirstTutorialLv ? kFirstTutorialCaption : kSecondTutorialCaption);
    tutorial->ShowTutorial();
    if (at.tileCollectorForAdjust)
      engine::OverrideSorting(*at.tileCollectorForAdjust, Tutorial::kTutorialLayer);
  }
  // A booster's unlock level gives one of it free and shows how to use it, until it is used.
  auto offerFreeBooster = [&](int type, engine::GameObject* btn) {
    if (tutorial) tutorial->AddNeedClickObj(btn);
    save->propRecDic[type] += 1;
    if (ui) ui->SetPropTx(type);  // the badge shows the free booster
    if (tutorial) {
      tutorial->SetCaption(kBoosterTutorialCaptions[type]);
      tutorial->ShowTutorialUI();
    }
  };
  if (lv == HelpPanelUnlockLevel::MagicRune && !save->isShowMagicTutorial)
    offerFreeBooster(PropType::Hint, at.boosters.maigicBtn);
  if (lv == HelpPanelUnlockLevel::ShuffleRune && !save->isShowShuffleTutorial)
    offerFreeBooster(PropType::Shuffle, at.boosters.shuffleBtn);
}

}  // namespace game
