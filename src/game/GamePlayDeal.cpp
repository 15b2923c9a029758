// Dealing a level: the kind count, the pool of triples, the fixed tiles and
// tutorial lists of the first two levels, and creating the board tiles.
#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/GameConstants.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/Res.h"
#include "game/Tutorial.h"

namespace game {

namespace {

constexpr int kMaxKindCount = kTileKinds;
// An exclusive upper bound for the kind drawn from 1, so at this floor a level still mixes kinds 1
// to 5.
constexpr int kMinKindLimit = 6;
// Must match both the six entries of kLevel2Tiles and the six places tested for level 1, since the
// pool is made smaller by this number.
constexpr int kFixedTutorialTiles = 6;  // levels 1 and 2
constexpr int kFailureStreakWinCap =
    30;  // from this many wins in a session losses no longer ease a level

// The six prepared tiles of level 2, in the order the tutorial asks for them.
struct FixedTile {
  int layer, column, row, kind;
};
// Two whole triples, kinds 21 and 14, so the tiles left for the pool still divide by three. Picked
// in this order the kinds run 21, 21, 14, 14, 21, 14: the first triple closes on the fifth pick,
// the second on the sixth.
constexpr std::array<FixedTile, 6> kLevel2Tiles{
    {{3, 4, 4, 21}, {2, 3, 4, 21}, {2, 4, 4, 14}, {1, 4, 5, 14}, {1, 5, 5, 21}, {0, 5, 5, 14}}};

}  // namespace

// The deal has to wait for both objects: InitGameTileData gives up without the game data, and
// without the UI it skips the level label and the star bar.
void GamePlay::Init() {
  engine::App().scheduler().WaitUntil(
      gameObject().weak_from_this(),
      [] { return GameData::instance != nullptr && Helper::GUI != nullptr; },
      [this] { InitGameTileData(); });
}

void GamePlay::InitGameTileData() {
  GameData* gd = Helper::GD();
  if (!gd) return;
  // The per-attempt values are reset before the layout is looked up, so a level without a layout
  // still shows its own number and a zero score.
  isUsedSecondChangce = false;
  if (GameUI* gui = Helper::GUI) gui->SetLevelLabel(gd->currentLv);
  gd->currentScore = 0;
  gd->currentLvStarNum = 0;
  if (Helper::GUI) Helper::GUI->StarProgress(0);
  SynchronizeGameScore();
  const std::vector<std::string>* layout =
      gd->levelData ? gd->levelData->GetLayout(gd->currentLv) : nullptr;
  if (!layout) return;
  CreateGameTiles(*layout);
  // The three-star score grows with the layout's entries: at 275 a tile, as set in Start, 36
  // entries ask for 9900.
  gd->currentThreeScore = eachTileThreeStarScore * static_cast<int>(layout->size());
  RunOpenAnim(true);
}

// The exclusive upper bound of the kinds to draw: the level's base plus the win streak, capped,
// less one for each three failures in a row, less three up to level 14, and at least 6. With base
// 12, no wins and 7 failures, k is 12 - 2 = 10 if the cap allows 12; level 15 then gets 10 and
// level 14 gets 7.
int GamePlay::GetTileTypeLimit() const {
  const GameData* gd = Helper::GD();
  if (!gd) return kMinKindLimit;
  const int lv = gd->currentLv;
  const int base = gd->levelData ? gd->levelData->GetKindBase(lv) : LevelData::kDefaultKindBase;
  const GameSaveData* save = gd->gameSaveData.get();
  const int winCnt = save ? save->continueWinCnt : 0;
  const int failedCnt = save ? save->continueFailedCnt : 0;
  // Both come from stored files: add them where neither can overflow.
  int k = static_cast<int>(std::min<int64_t>(int64_t{base} + winCnt, kMaxKindCount));
  // Integer division means the first two failures change nothing. The test for at least 1 also
  // keeps a negative stored count from raising k above the cap.
  if (failedCnt >= 1 && gd->totalWinCnt < kFailureStreakWinCap) k -= failedCnt / 3;
  const int m = lv > 14 ? k : k - 3;
  return std::max(m, kMinKindLimit);
}

void GamePlay::CreateGameTiles(const std::vector<std::string>& currentLvData) {
  GameData* gd = Helper::GD();
  if (!gd) return;
  // Set before the count is checked, so a refused layout also leaves the game in the prepare
  // state.
  gd->gameState = GameState::prepare;
  const int count = static_cast<int>(currentLvData.size());
  if (count == 0 || count % 3 != 0) return;

  const int lv = gd->currentLv;
  const bool isTutorialDeal = lv == 1 || lv == 2;
  const int kindLimit = GetTileTypeLimit();
  const int drawnCnt = isTutorialDeal ? count - kFixedTutorialTiles : count;
  std::vector<int> pool;
  // A tutorial layout of three entries makes drawnCnt -3, which reserve would take as a huge
  // unsigned size; the loop below simply does not run for it.
  pool.reserve(std::max(drawnCnt, 0));
  for (int i = 0; i < drawnCnt / 3; ++i) {
    const int kind = engine::Random::Range(1, kindLimit);
    // Kinds enter the pool three at a time and leave it one by one, so a complete deal holds each
    // kind in a multiple of three.
    pool.insert(pool.end(), 3, kind);
  }

  std::array<engine::GameObject*, kLevel2Tiles.size()> level2Slots{};
  std::vector<engine::GameObject*> firstGroup, secondGroup;  // level 1: kind 2, then kind 3
  for (int e = 0; e < count; ++e) {
    // Drawn for prepared tiles too, which ignore it. The index stays valid because the pool does
    // not change before it is used further down.
    const int drawn = engine::Random::Range(0, static_cast<int>(pool.size()));
    std::vector<int> v;
    try {
      v = Helper::GetTileValue(currentLvData[e]);
      // Thrown inside the try so that a wrong number of values ends in the same log line as text
      // that cannot be parsed.
      if (v.size() != 4) throw std::invalid_argument("needs layer,column,row,pileCnt");
    } catch (const std::exception& ex) {
      engine::Log::Error("level " + std::to_string(lv) + ": tile entry " + std::to_string(e) +
                         " \"" + currentLvData[e] + "\" is malformed (" + ex.what() +
                         "); the deal stops there");
      // Tiles created so far stay on the board, and the tutorial lists below are still filled from
      // them.
      break;
    }
    const int layer = v[0], column = v[1], row = v[2], pileCnt = v[3];
    int kind = -1;
    int level2Slot = -1;
    if (lv == 1) {
      if (row == 4 && column >= 3 && column <= 5) kind = 2;
      if (row == 6 && column >= 5 && column <= 7) kind = 3;
    } else if (lv == 2) {
      for (int s = 0; s < static_cast<int>(kLevel2Tiles.size()); ++s) {
        const FixedTile& f = kLevel2Tiles[s];
        if (f.layer == layer && f.column == column && f.row == row) {
          kind = f.kind;
          // The table index, not the entry's position in the layout, sets the tutorial order: a
          // tile at layer 2, column 4, row 4 comes third wherever the layout lists it.
          level2Slot = s;
        }
      }
    }
    const bool isPrepared = kind >= 0;
    if (!isPrepared) {
      if (pool.empty()) {
        // Only a first-level layout without its six prepared places gets here.
        engine::Log::Error("level " + std::to_string(lv) + ": no kind left for tile entry " +
                           std::to_string(e) + "; the deal stops there");
        break;
      }
      kind = pool[drawn];
      pool.erase(pool.begin() + drawn);
    }
    GameTile* tile = CreateATile(layer, column, row, kind, pileCnt);
    if (!tile) break;
    if (level2Slot >= 0) level2Slots[level2Slot] = &tile->gameObject();
    // The tutorial points at the prepared tiles only: a drawn tile of the same
    // kind may lie covered, and the tutorial would wait on it for ever.
    if (lv == 1 && isPrepared && kind == 2) firstGroup.push_back(&tile->gameObject());
    if (lv == 1 && isPrepared && kind == 3) secondGroup.push_back(&tile->gameObject());
  }

  // Level 1 queues all of kind 2 before kind 3, whatever order the layout has them in.
  if (!tutorial) return;
  if (lv == 2) {
    for (engine::GameObject* obj : level2Slots) tutorial->AddNeedClickObj(obj);
  } else if (lv == 1) {
    for (engine::GameObject* obj : firstGroup) tutorial->AddNeedClickObj(obj);
    for (engine::GameObject* obj : secondGroup) tutorial->AddNeedClickObj(obj);
  }
}

GameTile* GamePlay::CreateATile(int layer, int column, int row, int type, int pileCnt) {
  const Res* res = Helper::RS();
  if (!res || !res->gameTilePrefabs || !tileContainer) return nullptr;
  engine::GameObject* obj = engine::App().scene().Instantiate(*res->gameTilePrefabs, tileContainer);
  auto* tile = obj->GetComponent<GameTile>();
  tile->Type(type);
  tile->column = column;
  tile->row = row;
  tile->layer = layer;
  tile->PileCnt(pileCnt);
  // PlaceOnBoard is given nothing but the tile, so column, row and layer are filled in first.
  PlaceOnBoard(*tile);
  obj->SetActive(true);
  const std::string key = Helper::GetTileKey(layer, column, row);
  auto ref = obj->GetComponentRef<GameTile>();
  // The place is the key, so a layout must not repeat one: a second tile there would replace the
  // first one's reference. IsBoardCleared and PickTileByKey rely on gameTileDic.
  currentAddGameTile[key] = ref;
  gameTileDic[key] = ref;
  if (GameUI* gui = Helper::GUI) gui->SetTileCntTx(gui->GetTileCnt() + 1);
  return tile;
}

void GamePlay::InitTileData() {
  GameData* gd = Helper::GD();
  const std::vector<std::string>* layout =
      gd && gd->levelData ? gd->levelData->GetLayout(gd->currentLv) : nullptr;
  if (!layout) {
    engine::Log::Debug("currentLvData == null");
    return;
  }
  for (const std::string& entry : *layout) {
    // Stays empty when parsing throws, so the size check below catches both unreadable entries and
    // those with a wrong number of values.
    std::vector<int> v;
    try {
      v = Helper::GetTileValue(entry);
    } catch (const std::exception&) {
    }
    if (v.size() != 4) {
      engine::Log::Error("level " + std::to_string(gd->currentLv) + ": malformed tile entry \"" +
                         entry + "\"");
      break;
    }
    // Kind 0 is never drawn in a random deal, which starts at 1.
    if (!CreateATile(v[0], v[1], v[2], 0, v[3])) break;
  }
  if (GameUI* gui = Helper::GUI; gui && gui->lvTileMaxCntInputField) {
    const auto& kinds = gd->levelData->tileTypeMaxCnt;
    auto it = kinds.find(gd->currentLv);
    gui->lvTileMaxCntInputField->text = it != kinds.end() ? std::to_string(it->second) : "12";
  }
}

}  // namespace game
