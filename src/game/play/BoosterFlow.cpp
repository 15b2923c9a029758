/*
 * Carries out the undo, hint and shuffle boosters on the board and collect frame that
 * Surroundings() hands over, and looks after their locks, shop panel and stock. An undone tile is
 * back in the board map at once but stays in undoMoveList_ until UndoLandWork has run; hint and
 * shuffle land such tiles before they read the board. Delayed steps that use this object are
 * wrapped in WhileOwnerAlive. Each booster's use can also end its tutorial.
 */
#include "game/play/BoosterFlow.h"

#include <algorithm>
#include <tuple>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/AudioSourcePlayer.h"
#include "game/BoosterShop.h"
#include "game/GameData.h"
#include "game/GameSaveData.h"
#include "game/GameUI.h"
#include "game/HelpPanelUnlockLevel.h"
#include "game/Helper.h"
#include "game/PropType.h"
#include "game/Res.h"
#include "game/Tutorial.h"
#include "game/play/Board.h"
#include "game/play/CollectFrame.h"
#include "game/play/PanelStack.h"

namespace game {

namespace {

constexpr float kBuyPropSoundDelay = 0.1f;
constexpr float kGainEffectMoveTime = 0.5f;
constexpr float kGainEffectHoldTime = 0.2f;
constexpr float kBoosterPanelCloseDelay = 0.5f;
// Indexed by the booster's type number, so the order must follow PropType.
constexpr const char* kPropTitleTerms[PropType::Count] = {"Time Rune", "Magic Rune",
                                                          "Shuffle Rune"};

GameSaveData* SaveOf(const GameData* gd) {
  return gd ? gd->gameSaveData.get() : nullptr;
}

// The first use of a booster on its unlock level ends its tutorial.
void FinishBoosterTutorial(bool GameSaveData::*flag, int unlockLevel, GameData* gd,
                           Tutorial* tutorial) {
  // The flag is a pointer to member, so one function serves all three boosters. Using a booster on
  // another level than its unlock level leaves the flag alone.
  GameSaveData* save = SaveOf(gd);
  if (!gd || !save || gd->currentLv != unlockLevel || save->*flag) return;
  save->*flag = true;
  // Stored at once: a crash must not bring the tutorial back.
  gd->SaveGameData();
  if (tutorial) tutorial->FinishTutorialUI();
}

}  // namespace

engine::GameObject* BoosterFlow::GetPropBtn(int type) const {
  switch (type) {
    case PropType::Undo:
      return undoBtn;
    case PropType::Hint:
      return maigicBtn;
    case PropType::Shuffle:
      return shuffleBtn;
    default:
      return nullptr;
  }
}

bool BoosterFlow::IsUndoMoving(const GameTile* tile) const {
  // The list holds only tiles still travelling, as UndoLandWork takes them out on landing.
  return std::find(undoMoveList_.begin(), undoMoveList_.end(), tile) != undoMoveList_.end();
}

// --- undo ---

bool BoosterFlow::UseUndoProp() {
  const Surrounding at = Surroundings();
  if (at.frame.collectTilePickOrderList.empty()) return false;
  // Copied before the pop below, because the board map, the move list and the landing callback all
  // need the reference afterwards.
  engine::Ref<GameTile> ref = at.frame.collectTilePickOrderList.back();
  GameTile* tile = ref.get();
  if (!tile || !at.board.tileContainer) return false;
  // Stays set until UndoLandWork clears it; UseShuffleProp refuses to run meanwhile.
  isUsingUndoProp = true;
  at.frame.collectTilePickOrderList.pop_back();
  std::erase(at.frame.collectTileList, tile);
  tile->isCollected = false;
  tile->isReadyForClear = false;

  engine::GameObject& obj = tile->gameObject();
  // The tile joins the container before the distance is measured, so that localPosition and target
  // are in the same board units.
  obj.SetParent(at.board.tileContainer, true);
  const engine::Vec3 target =
      Board::GetTilePosition(tile->column, tile->row, Helper::GetLayerType(tile->layer));
  // Dividing by a fixed speed makes a path twice as long take twice the time.
  const float duration = (target - obj.localPosition).Length() / kUndoMoveSpeed;
  // Back on the board at once: its key is taken while it travels.
  at.board.gameTileDic[Helper::GetTileKey(tile->layer, tile->column, tile->row)] = ref;
  undoMoveList_.push_back(ref);
  engine::DOLocalMove(&obj, target, duration)->OnComplete(WhileOwnerAlive([this, ref] {
    UndoLandWork(ref);
  }));

  FinishBoosterTutorial(&GameSaveData::isShowUndoTutorial, HelpPanelUnlockLevel::TimeRune, at.root,
                        at.tutorial);
  return true;
}

void BoosterFlow::UndoLandWork(const engine::Ref<GameTile>& ref) {
  // References whose tile no longer exists are dropped along with the landed one.
  std::erase_if(undoMoveList_, [&ref](const engine::Ref<GameTile>& r) { return r == ref || !r; });
  // Cleared before the null check, so a tile that vanished on its way cannot leave shuffle
  // blocked.
  isUsingUndoProp = false;
  GameTile* tile = ref.get();
  if (!tile) return;
  engine::GameObject& obj = tile->gameObject();
  if (auto* collider = obj.GetComponent<engine::BoxCollider2D>()) collider->enabled = true;
  if (tile->tileSp) tile->tileSp->sortingLayerName = "tile";
  tile->SetTileOrder(Board::GetTileOrder(tile->layer, tile->column, tile->row));
  // Only now do the tiles underneath count this one as a cover: one at 0 goes to 1 and is no
  // longer free. Picking and ranking before the landing would see the old counts.
  for (GameTile* below : Surroundings().board.GetPileTiles(tile, false))
    below->PileCnt(below->PileCnt() + 1);
}

// --- hint ---

std::vector<GameTile*> BoosterFlow::RankBoardTiles() {
  const Board& board = Surroundings().board;
  std::vector<GameTile*> tiles;
  tiles.reserve(board.gameTileDic.size());
  for (const auto& [key, ref] : board.gameTileDic)
    // A tile on its way back has not reached the board yet: its covers are not counted.
    if (GameTile* t = ref.get(); t && !IsUndoMoving(t)) tiles.push_back(t);
  // Free tiles come first, then higher layers, then lower columns and rows. A free tile on layer 1
  // thus ranks before a covered one on layer 4. Since no two tiles share a place, the result does
  // not depend on the map's order.
  std::sort(tiles.begin(), tiles.end(), [](const GameTile* a, const GameTile* b) {
    const bool aFree = a->PileCnt() == 0, bFree = b->PileCnt() == 0;
    if (aFree != bFree) return aFree;
    if (a->layer != b->layer) return a->layer > b->layer;
    return std::tie(a->column, a->row) < std::tie(b->column, b->row);
  });
  return tiles;
}

void BoosterFlow::LandUndoMovesWork() {
  // Walks a copy, because completing a move runs UndoLandWork, which erases from undoMoveList_.
  for (const engine::Ref<GameTile>& ref : std::vector<engine::Ref<GameTile>>(undoMoveList_))
    if (GameTile* t = ref.get()) engine::DOKill(&t->gameObject(), true);
}

bool BoosterFlow::UseHitProp() {
  const Surrounding at = Surroundings();
  // A tile on its way back counts as on the board: it lands first, so the
  // ranking sees it and its covers.
  LandUndoMovesWork();
  // A working copy of the frame: the choice below goes through it while picks may change the real
  // list. With an empty frame the top-ranked tile is picked first and added here by hand, so the
  // search has a kind to complete.
  std::vector<engine::Ref<GameTile>> frameList = at.frame.collectTileList;
  if (frameList.empty() && !at.board.gameTileDic.empty()) {
    const std::vector<GameTile*> ranked = RankBoardTiles();
    if (!ranked.empty()) {
      GameTile* top = ranked.front();
      engine::Ref<GameTile> ref = top->gameObject().RefOf(top);
      // A cover count of 0 makes even a covered tile count as free before it is picked.
      top->PileCnt(0);
      PickForHint(top);
      frameList.push_back(ref);
    }
  }
  if (frameList.empty()) return false;

  int chosenKind = -1;
  int needCnt = 0;
  bool hasLooked = false;
  int lookedKind = 0;
  // Looks from the frame's right end for a kind that can be completed within the frame's limit. If
  // the limit were 7 and six tiles ended in A A B, B would need 2 more and fail at 8, then A would
  // need 1 and fit at 7.
  for (size_t i = frameList.size(); i-- > 0;) {
    const GameTile* t = frameList[i].get();
    if (!t || t->isCleaning) continue;
    // The right tile of a pair has already been judged together with its left neighbour, so the
    // left one is not looked at again. hasLooked is needed because lookedKind starts at 0, which
    // can be a real kind.
    if (hasLooked && t->Type() == lookedKind) continue;
    hasLooked = true;
    lookedKind = t->Type();
    const GameTile* left = i > 0 ? frameList[i - 1].get() : nullptr;
    // A neighbour of the same kind on the left means a pair is there and one tile completes it; a
    // single tile needs two.
    const int need = left && left->Type() == t->Type() ? 1 : 2;
    if (static_cast<int>(frameList.size()) + need <= GameData::collectFrameHoldNum) {
      chosenKind = t->Type();
      needCnt = need;
      break;
    }
  }
  if (chosenKind < 0) return false;

  // Ranked afresh, as the pick for an empty frame may have changed the board. The list is a
  // separate vector, so picks do not disturb the loop. Covered tiles are taken too once the free
  // ones of the kind run out.
  for (GameTile* t : RankBoardTiles()) {
    if (needCnt == 0) break;
    if (t->Type() != chosenKind) continue;
    t->PileCnt(0);
    PickForHint(t);
    --needCnt;
  }
  FinishBoosterTutorial(&GameSaveData::isShowMagicTutorial, HelpPanelUnlockLevel::MagicRune,
                        at.root, at.tutorial);
  return true;
}

// --- shuffle ---

bool BoosterFlow::UseShuffleProp() {
  const Surrounding at = Surroundings();
  if (isUsingUndoProp) return false;
  FinishBoosterTutorial(&GameSaveData::isShowShuffleTutorial, HelpPanelUnlockLevel::ShuffleRune,
                        at.root, at.tutorial);
  if (at.root) at.root->gameState = GameState::prepare;

  // An undo still travelling (overlapping undos clear the flag with the first
  // to land) lands at once, so the lift and the fly-in start from board places.
  LandUndoMovesWork();

  // Tiles and their kinds are gathered side by side; the kinds are later dealt back out, so the
  // shuffle changes who has which kind and adds no new ones.
  std::vector<engine::Ref<GameTile>> tileList;
  std::vector<int> kindList;
  for (const auto& [key, ref] : at.board.gameTileDic)
    if (GameTile* t = ref.get()) {
      tileList.push_back(ref);
      kindList.push_back(t->Type());
    }
  const auto& edges = at.panels.edgePointsArr;
  // Without the upper edge point the lift is 0 and the tiles stay where they are until the kinds
  // change.
  const float lift =
      edges[PanelStack::edgeAbove] ? edges[PanelStack::edgeAbove]->localPosition.y : 0.f;
  // Kept so that the delayed step can stop these tweens before it sets positions itself.
  std::vector<engine::TweenPtr> liftList;
  for (const auto& ref : tileList) {
    engine::GameObject* obj = &ref->gameObject();
    liftList.push_back(
        engine::DOLocalMove(obj, obj->localPosition + engine::Vec3{0, lift, 0}, kShuffleLiftTime));
  }
  Helper::DW(kShuffleLiftTime, WhileOwnerAlive([this, tileList, kindList, liftList]() mutable {
               // The lift may still have its last frame to run: it must not undo the put-down.
               for (const auto& tween : liftList) tween->Kill();
               for (const auto& ref : tileList) {
                 GameTile* t = ref.get();
                 if (!t || kindList.empty()) continue;
                 // Draws without putting back. From kinds 2, 2, 5 a draw of index 2 gives the
                 // first tile 5 and leaves 2, 2 for the others.
                 const int drawn = engine::Random::Range(0, static_cast<int>(kindList.size()));
                 t->Type(kindList[drawn]);
                 kindList.erase(kindList.begin() + drawn);
                 t->gameObject().localPosition =
                     Board::GetTilePosition(t->column, t->row, Helper::GetLayerType(t->layer));
               }
               // Called last, when every remaining tile has its new kind and is back at its board
               // position.
               OnShuffled();
             }),
             "UseShuffleProp");
  return true;
}

// --- stock, locks and the booster panel ---

void BoosterFlow::PropUnlockWork() {
  const Surrounding at = Surroundings();
  const GameData* gd = at.root;
  if (!gd) return;
  const Res* res = at.res;
  GameUI* ui = at.ui;
  for (int t = 0; t < PropType::Count; ++t) {
    // A booster is open from its unlock level on: with unlock level 5, level 4 shows the lock and
    // level 5 the booster's picture.
    const bool isLocked = gd->currentLv < HelpPanelUnlockLevel::ForBooster(t);
    if (engine::GameObject* img = propImageArr[t]) {
      img->tag = isLocked ? kLockMark : kUnlockMark;
      if (auto* image = img->GetComponent<engine::Image>(); image && res) {
        if (isLocked)
          image->sprite = res->boosterLockSp;
        else if (t < static_cast<int>(res->boosterSpArr.size()))
          image->sprite = res->boosterSpArr[t];
      }
    }
    // The badge is the number text's parent, so hiding it hides the count together with its
    // background.
    if (ui && ui->propNumTxArr[t])
      if (engine::GameObject* badge = ui->propNumTxArr[t]->gameObject().parent())
        badge->SetActive(!isLocked);
  }
}

void BoosterFlow::ShowBoosterPanel(int type) {
  const Surrounding at = Surroundings();
  GameData* gd = at.root;
  if (!gd || !PropType::IsValid(type) || !at.panels.boosterShop) return;
  const bool isReachable = Helper::IsNetworkReachable();
  // Leaves before the game is paused; otherwise it would stay paused with no panel to close.
  if (!isReachable) return;
  gd->gameState = GameState::pause;
  if (auto* shop = at.panels.boosterShop->GetComponent<BoosterShop>()) {
    shop->propType = type;
    const Res* res = at.res;
    if (!shop->boosterImgArr.empty() && shop->boosterImgArr[0] && res &&
        type < static_cast<int>(res->boosterSpArr.size()))
      shop->boosterImgArr[0]->sprite = res->boosterSpArr[type];
    const auto& counts = gd->boosterInfoDic[type];
    // A booster without listed amounts is shown as "x 1".
    if (!shop->boosterNumArr.empty() && shop->boosterNumArr[0])
      shop->boosterNumArr[0]->text = engine::Localization::Format(
          "x {0}", std::to_string(counts.empty() ? 1 : counts.front()));
    if (shop->tileTx) shop->tileTx->text = engine::Localization::Term(kPropTitleTerms[type]);
    const GameSaveData* save = gd->gameSaveData.get();
    // The free row is offered only while the save has no entry for this booster in
    // showPropAdRecDic; without a save it stays hidden.
    shop->ShowFreeRow(save && !save->showPropAdRecDic.count(type) && isReachable);
  }
  at.panels.BringDownPanel(PanelStack::PanelType::boosterShop);
  LiftPropBtn(type, true);
}

// Lifting overrides the button's sorting on the "UI" layer, and lowering removes its Canvas again.
// ShowBoosterPanel lifts, BoosterPanelClose lowers; lowering a button that has no Canvas does
// nothing.
void BoosterFlow::LiftPropBtn(int type, bool isLifted) {
  engine::GameObject* btn = GetPropBtn(type);
  if (!btn) return;
  if (isLifted) {
    engine::OverrideSorting(*btn, "UI", kLiftedBtnOrder);
    return;
  }
  if (auto* canvas = btn->GetComponent<engine::Canvas>()) btn->RemoveComponent(canvas);
}

// Play resumes only after the delay, not when the panel starts to go up. The surroundings are
// fetched again inside the callback, since they may have changed by then, and the shop's propType
// tells which button was lifted.
void BoosterFlow::BoosterPanelClose() {
  Surroundings().panels.BringUpPanel();
  Helper::DW(kBoosterPanelCloseDelay, WhileOwnerAlive([this] {
               const Surrounding at = Surroundings();
               engine::GameObject* boosterShop = at.panels.boosterShop;
               const auto* shop = boosterShop ? boosterShop->GetComponent<BoosterShop>() : nullptr;
               if (shop) LiftPropBtn(shop->propType, false);
               if (at.root) at.root->gameState = GameState::Playing;
             }),
             "BoosterPanelClose");
}

void BoosterFlow::GrantProp(int type, int count, engine::GameObject* source) {
  const Surrounding at = Surroundings();
  GameData* gd = at.root;
  GameSaveData* save = SaveOf(gd);
  if (!gd || !save || !PropType::IsValid(type)) return;
  // The stock is raised and saved before any effect starts, so cutting the animation short cannot
  // lose the gain.
  save->propRecDic[type] += count;
  gd->SaveGameData();
  if (at.loadingIcon) at.loadingIcon->SetActive(false);
  Helper::DW(
      kBuyPropSoundDelay, [] { AudioSourcePlayer::Play("buyProp"); }, "GrantProp");
  // Looks up the interface when it runs instead of holding on to the present one, and captures
  // only the type, so it needs no owner guard.
  auto refresh = [type] {
    if (GameUI* gui = Helper::GUI) gui->SetPropTx(type);
  };
  engine::Text* label = at.ui ? at.ui->propNumTxArr[type] : nullptr;
  // With nothing to fly or nowhere to fly to, the number still changes after 0.5 + 0.2 = 0.7
  // seconds, the same moment as with the effect.
  if (!propGainEffect || !label) {
    Helper::DW(kGainEffectMoveTime + kGainEffectHoldTime, refresh, "GrantProp");
    return;
  }
  engine::GameObject* effect = engine::App().scene().Instantiate(*propGainEffect, &at.owner);
  // Placed before it is made active, so it does not appear at the wrong spot first.
  if (source) effect->SetPosition(source->position());
  effect->SetActive(true);
  auto seq = engine::DOSequence();
  // Ties the sequence to the effect object, so it does not go on moving one that has been
  // destroyed.
  seq->SetLink(effect->weak_from_this());
  seq->Append(engine::DOMove(effect, label->gameObject().position(), kGainEffectMoveTime));
  seq->AppendInterval(kGainEffectHoldTime);
  seq->AppendCallback(refresh);
}

}  // namespace game
