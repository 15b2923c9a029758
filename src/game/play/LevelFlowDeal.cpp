// The level flow's deal: the kind count, the pool of triples, the fixed tiles
// and tutorial lists of the first two levels, and creating the board tiles.
#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/PlayRules.h"
#include "game/Res.h"
#include "game/Tutorial.h"
#include "game/TutorialLevels.h"
#include "game/play/Board.h"
#include "game/play/LevelFlow.h"
#include "game/play/PanelStack.h"

namespace game {

// Defers the deal until both the game root and the UI root exist, since InitGameTileData reads the
// one and writes to the other. The wait is tied to a weak reference to the owner.
void LevelFlow::Init() {
  engine::App().scheduler().WaitUntil(
      FlowSurroundings().owner.weak_from_this(),
      [] { return GameData::instance != nullptr && Helper::GUI != nullptr; },
      [this] { InitGameTileData(); });
}

// Starts an attempt on the current level: it clears the last attempt's overlays, score and stars,
// checks the layout, deals it and starts the opening. The order matters, because CreateGameTiles
// fills the board that RunOpenAnim then walks.
void LevelFlow::InitGameTileData() {
  GameData* gd = FlowSurroundings().root;
  if (!gd) return;
  const FlowSurrounding at = FlowSurroundings();
  at.panels.CloseOverlayPanels();
  isUsedSecondChangce = false;
  if (at.ui) at.ui->SetLevelLabel(gd->currentLv);
  gd->currentScore = 0;
  gd->currentLvStarNum = 0;
  if (at.ui) at.ui->StarProgress(0);
  ShowScore();
  // A layout that cannot be dealt would open a level without a way to win.
  if (!CanOpenLevel(gd->currentLv)) {
    // By now the score and stars are already reset, but no tile has been created and no opening
    // has been scheduled.
    OnUnplayableLevel();
    return;
  }
  // The pointer is dereferenced below without a check; that relies on CanOpenLevel having found
  // both the level data and a usable layout for this level.
  const std::vector<std::string>* layout = gd->levelData->GetLayout(gd->currentLv);
  CreateGameTiles(*layout);
  // The three-star score grows with the number of layout entries: a layout of 30 entries asks for
  // 30 times eachTileThreeStarScore. The star bar divides the score by this value.
  gd->currentThreeScore = eachTileThreeStarScore * static_cast<int>(layout->size());
  // True marks a fresh deal, which adds the lead-in before the first layer and the level-start
  // extras once play begins.
  RunOpenAnim(true);
}

// Returns true without side effects when the layout has no problem. Otherwise it logs the reason,
// shows the player a notice if there is a UI, and returns false. Without a game root it returns
// false silently.
bool LevelFlow::CanOpenLevel(int lv) {
  const GameData* gd = FlowSurroundings().root;
  if (!gd) return false;
  using Kind = LevelData::LayoutProblem::Kind;
  std::string notice;
  if (!gd->levelData) {
    notice = engine::Localization::Term(GameUI::kNoLevelsNotice);
    engine::Log::Error(notice);
  } else {
    const LevelData::LayoutProblem problem = gd->levelData->DescribeLayoutProblem(lv);
    if (problem.kind == Kind::None) return true;
    // The log keeps the whole story; the player reads a short line in their language.
    engine::Log::Error(problem.text);
    const std::string level = std::to_string(lv);
    switch (problem.kind) {
      case Kind::NoLayout:
        notice = engine::Localization::Format(GameUI::kNoLayoutNotice, level);
        break;
      case Kind::EntryCount:
        // The entry count goes in twice: as a number, by which the plural form is chosen, and as
        // text for the message.
        notice = engine::Localization::Plural(GameUI::kEntryCountNotice, problem.entryCount,
                                              {level, std::to_string(problem.entryCount)});
        break;
      // None has already returned above, so this branch takes each remaining kind and reports the
      // offending entry instead of a count.
      default:
        notice = engine::Localization::Format(GameUI::kBadEntryNotice,
                                              {level, std::to_string(problem.entry)});
        break;
    }
  }
  if (GameUI* ui = FlowSurroundings().ui) ui->ShowNotice(notice);
  return false;
}

// The kind limit for the current level, worked out by PlayRules from the level's base and the
// player's record. CreateGameTiles stores the result in the deal code, so a replayed deal does not
// depend on how the record has changed since.
int LevelFlow::GetTileTypeLimit() const {
  const GameData* gd = Helper::GD();
  if (!gd) return PlayRules::kMinKindLimit;
  const int lv = gd->currentLv;
  const int base = gd->levelData ? gd->levelData->GetKindBase(lv) : LevelData::kDefaultKindBase;
  // With the three record counts passed as zero, the limit depends on the level and its base
  // alone.
  if (isFreshPlayerDeal) return PlayRules::KindLimit(lv, base, 0, 0, 0);
  const GameSaveData* save = gd->gameSaveData.get();
  return PlayRules::KindLimit(lv, base, save ? save->continueWinCnt : 0,
                              save ? save->continueFailedCnt : 0, gd->totalWinCnt);
}

// Deals the layout onto the board. PlayRules::DealKinds drives the work and calls back into
// entryAt to read an entry and into place to create its tile; the tutorial then gets the tiles it
// has to point at, in click order.
void LevelFlow::CreateGameTiles(const std::vector<std::string>& currentLvData) {
  GameData* gd = FlowSurroundings().root;
  if (!gd) return;
  gd->gameState = GameState::prepare;
  const int count = static_cast<int>(currentLvData.size());
  const int lv = gd->currentLv;

  std::array<engine::GameObject*, PlayRules::kLevel2Tiles.size()> level2Slots{};
  std::vector<engine::GameObject*> firstGroup, secondGroup;  // level 1: kind 2, then kind 3
  // Reads one entry by its zero-based index; the log counts from one, so index 0 is reported as
  // entry 1. An empty result tells DealKinds that the entry could not be read.
  auto entryAt = [&](int e) -> std::optional<PlayRules::TileEntry> {
    std::string why;
    auto t = PlayRules::ReadTileEntry(currentLvData[e], &why);
    if (!t)
      engine::Log::Error("level " + std::to_string(lv) + ": tile entry " + std::to_string(e + 1) +
                         " " + why + "; the deal stops there");
    return t;
  };
  // Creates one tile and returns false if that fails. A negative level2Slot means the tile has no
  // slot; any other value indexes level2Slots directly, so it must stay below the size of
  // kLevel2Tiles.
  auto place = [&](const PlayRules::TileEntry& t, int kind, int level2Slot, bool isPrepared) {
    GameTile* tile = CreateATile(t.layer, t.column, t.row, kind, t.pileCnt);
    if (!tile) return false;
    if (level2Slot >= 0) level2Slots[level2Slot] = &tile->gameObject();
    // The tutorial points at the prepared tiles only: a drawn tile of the same
    // kind may lie covered, and the tutorial would wait on it for ever.
    if (lv == kFirstTutorialLv && isPrepared && kind == kFirstTutorialKinds[0])
      firstGroup.push_back(&tile->gameObject());
    if (lv == kFirstTutorialLv && isPrepared && kind == kFirstTutorialKinds[1])
      secondGroup.push_back(&tile->gameObject());
    return true;
  };
  // The deal draws from a generator of its own, so that its code (the level,
  // the kind limit and that generator's seed) deals the same board again.
  DealCode code{lv, GetTileTypeLimit(), engine::Random::Bits32()};
  // A requested code replaces all three parts, the kind limit included, but only for its own
  // level: a code for level 5 is not used when level 6 is dealt. The reset below drops it either
  // way, so it serves one deal at most.
  if (nextDealCode && nextDealCode->level == lv) code = *nextDealCode;
  nextDealCode.reset();
  currentDealCode = code;
  engine::Log::Info("level " + std::to_string(lv) + " dealt: deal code " + code.ToText());
  // The lambda below holds this generator by reference, so each draw of the deal advances the same
  // seeded sequence.
  engine::SeededRandom draws(code.seed);
  const PlayRules::DealOutcome dealt = PlayRules::DealKinds(
      lv, code.kindLimit, count, [&draws](int min, int max) { return draws.Range(min, max); },
      entryAt, place);
  if (dealt.end == PlayRules::DealEnd::noKindLeft)
    engine::Log::Error("level " + std::to_string(lv) + ": no kind left for tile entry " +
                       std::to_string(dealt.entry) + "; the deal stops there");
  // Only the tutorial set-up is skipped here; the tiles dealt above stay. A count of 10 leaves a
  // remainder of 1 and returns, while 9 goes on.
  if (count == 0 || count % 3 != 0) return;

  if (!tutorial) return;
  if (lv == kSecondTutorialLv) {
    // The tiles are handed over by slot index, whatever order they were created in.
    for (engine::GameObject* obj : level2Slots) tutorial->AddNeedClickObj(obj);
  } else if (lv == kFirstTutorialLv) {
    // The whole first group is added before the second, so the tutorial gets one kind's tiles and
    // then the other's.
    for (engine::GameObject* obj : firstGroup) tutorial->AddNeedClickObj(obj);
    for (engine::GameObject* obj : secondGroup) tutorial->AddNeedClickObj(obj);
  }
}

// Creates one tile under the board's container and registers it. Returns nullptr, with nothing
// created, when the resources, the prefab or the container is missing.
GameTile* LevelFlow::CreateATile(int layer, int column, int row, int type, int pileCnt) {
  const Res* res = FlowSurroundings().res;
  const FlowSurrounding at = FlowSurroundings();
  if (!res || !res->gameTilePrefabs || !at.board.tileContainer) return nullptr;
  engine::GameObject* obj =
      engine::App().scene().Instantiate(*res->gameTilePrefabs, at.board.tileContainer);
  auto* tile = obj->GetComponent<GameTile>();
  tile->Type(type);
  tile->column = column;
  tile->row = row;
  tile->layer = layer;
  tile->PileCnt(pileCnt);
  // PlaceOnBoard is given nothing but the tile, so column, row and layer have to be set before
  // this call.
  Board::PlaceOnBoard(*tile);
  obj->SetActive(true);
  const std::string key = Helper::GetTileKey(layer, column, row);
  auto ref = obj->GetComponentRef<GameTile>();
  // Both dictionaries use the same key, built from layer, column and row, so a later tile with an
  // equal key takes over the entry.
  currentAddGameTile[key] = ref;
  at.board.gameTileDic[key] = ref;
  // The counter is raised from the value the UI shows now, one per tile created.
  if (at.ui) at.ui->SetTileCntTx(at.ui->GetTileCnt() + 1);
  return tile;
}

}  // namespace game
