// The level editor on the board: switching between editing and play, the
// press that paints or erases tiles one layer at a time, the grid overlay,
// loading and saving the board as a layout, and the two operations on whole
// level files (the combine and the additional-level generator).
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/Pictures.h"
#include "engine/storage/Files.h"
#include "game/AudioSourcePlayer.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/PlayRules.h"
#include "game/editor/EditAlert.h"
#include "game/editor/LevelEditor.h"

namespace game {

namespace {

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as the editor has
// always placed cells; whatever the floating-point rounding mode is.
int RoundHalfToEven(float v) {
  const float low = std::floor(v);
  const float rest = v - low;
  const int n = static_cast<int>(low);
  if (rest > 0.5f) return n + 1;
  if (rest < 0.5f) return n;
  return n % 2 == 0 ? n : n + 1;
}

constexpr int kGridOrder = 5000;  // the overlay draws over every tile
// A deep blue that stands out on every skin's sky.
constexpr engine::Color kGridTint{0.05f, 0.2f, 0.55f, 0.55f};

}  // namespace

// --- switching ---

void LevelEditor::ChangeEditMode() {
  GamePlay* gp = gamePlay;
  if (!gp) return;
  gp->ClearLv();
  gp->currentAddGameTile.clear();
  gp->currentEditLayer = -1;
  if (IsEditing()) {
    InitTileData();
    if (GameUI* gui = gameUI; gui && gui->lvInputField)
      if (const GameData* gd = Helper::GD())
        gui->lvInputField->SetTextWithoutNotify(std::to_string(gd->currentLv));
    return;
  }
  ClearEditDisplay();
  gp->InitGameTileData();
  gp->PropUnlockWork();
}

bool LevelEditor::EditWork() {
  if (!IsEditing()) return false;
  EditorKeyWork();
  const engine::Input& input = engine::App().input();
  // A press that the interface took for one of its own controls never reaches the board.
  if (input.GetMouseButtonDown() && !input.pointerConsumed()) {
    isPressing_ = true;
    // An edit press starts with no tile of its own (loading a level made some).
    EditReleaseWork();
  }
  const bool isFirst = input.GetMouseButtonDown() && isPressing_;
  if (isFirst) pressBefore_ = CurrentState();
  const bool isLast = input.GetMouseButtonUp() && isPressing_;
  if (isPressing_) {
    if (tool_ == Tool::paint)
      EditTileWork();
    else
      RectPressWork(isFirst, isLast);
  }
  if (input.GetMouseButtonUp()) {
    EditReleaseWork();
    // One press is one step of the history, however many tiles it painted.
    if (isPressing_) RecordEdit(pressBefore_);
    isPressing_ = false;
  }
  ViewInputWork();
  EditDisplayWork();
  ToolDisplayWork();
  RefreshEditInfo();
  return true;
}

void LevelEditor::InitTileData() {
  GameData* gd = Helper::GD();
  const std::vector<std::string>* layout =
      gd && gd->levelData ? gd->levelData->GetLayout(gd->currentLv) : nullptr;
  if (!layout || !gamePlay) {
    engine::Log::Debug("currentLvData == null");
    MarkSaved();
    return;
  }
  for (const std::string& entry : *layout) {
    std::string why;
    const auto t = PlayRules::ReadTileEntry(entry, &why);
    if (!t) {
      engine::Log::Error("level " + std::to_string(gd->currentLv) + ": tile entry \"" + entry +
                         "\" " + why);
      break;
    }
    if (!gamePlay->CreateATile(t->layer, t->column, t->row, 0, t->pileCnt)) break;
  }
  ShowLevelKinds();
  MarkSaved();
}

void LevelEditor::ShowLevelKinds() {
  const GameData* gd = Helper::GD();
  GameUI* gui = gameUI;
  if (!gd || !gd->levelData || !gui || !gui->lvTileMaxCntInputField) return;
  const auto& kinds = gd->levelData->tileTypeMaxCnt;
  auto it = kinds.find(gd->currentLv);
  gui->lvTileMaxCntInputField->SetTextWithoutNotify(it != kinds.end() ? std::to_string(it->second)
                                                                      : "12");
}

void LevelEditor::GoToLv(int lv) {
  GameData* gd = Helper::GD();
  if (!gd || !gamePlay || lv == gd->currentLv) return;
  // Moving away drops the board's unsaved edits, the kind count's too.
  RevertKinds();
  gamePlay->ClearLv();
  gd->currentLv = lv;
  InitTileData();
  if (GameUI* gui = gameUI; gui && gui->lvInputField)
    gui->lvInputField->SetTextWithoutNotify(std::to_string(lv));
  // Also for a level with no layout, where the loader stops early.
  ShowLevelKinds();
}

// --- the press ---

std::optional<GridCell> LevelEditor::GetEditCell(engine::Vec2 local, bool isAligned) {
  const float cx = local.x / GameData::TileSize.x - (isAligned ? 0.f : 0.5f);
  const float cy = local.y / GameData::TileSize.y - (isAligned ? 0.f : 0.5f);
  const GridCell cell{RoundHalfToEven(cx), RoundHalfToEven(cy)};
  if (!InGrid(cell.column, cell.row, isAligned)) return std::nullopt;
  return cell;
}

GameTile* LevelEditor::EditTopTile(engine::Vec2 point) const {
  if (!gamePlay) return nullptr;
  GameTile* top = nullptr;
  float best = -std::numeric_limits<float>::infinity();
  for (engine::BoxCollider2D* hit :
       engine::Physics2D::OverlapCircleAll(engine::App().scene(), point, kEditTouchRadius)) {
    GameTile* tile = hit->GetComponent<GameTile>();
    // A tile erased earlier in this frame is on its way out.
    if (!tile || !gamePlay->RetriveTile(tile->layer, tile->column, tile->row)) continue;
    const float score = tile->layer * GamePlay::kLayerHitWeight -
                        (tile->gameObject().position().xy() - point).Length();
    if (score > best) {
      best = score;
      top = tile;
    }
  }
  return top;
}

void LevelEditor::EditTileWork() {
  GamePlay* gp = gamePlay;
  if (!gp) return;
  engine::Application& app = engine::App();
  const engine::Vec2 point = app.camera().ScreenToWorld(app.input().mousePosition(), app.screen());
  GameTile* top = PressableTile(point);
  int& currentEditLayer = gp->currentEditLayer;
  if (!IsAddMode()) {
    if (!top) return;
    if (currentEditLayer == -1) currentEditLayer = top->layer;
    if (top->layer != currentEditLayer || IsLayerLocked(top->layer)) return;
    const int layer = top->layer, mirror = MirrorColumn(top->layer, top->column), row = top->row;
    const int column = top->column;
    EraseTile(top);
    if (isMirror_ && mirror != column) EraseTile(gp->RetriveTile(layer, mirror, row));
    return;
  }
  int target = 0;
  if (activeLayer_ >= 0) {
    target = activeLayer_;
  } else if (top) {
    auto made = gp->currentAddGameTile.find(Helper::GetTileKey(top->layer, top->column, top->row));
    if (made != gp->currentAddGameTile.end() && made->second.get() == top) {
      // Over a tile of this very press: nothing stacks onto it.
      if (currentEditLayer == -1) currentEditLayer = 0;
      return;
    }
    target = top->layer + 1;
  }
  if (currentEditLayer == -1)
    currentEditLayer = target;
  else if (target != currentEditLayer)
    return;
  const auto cell = CellAt(point, target);
  if (!cell) return;
  // Only where the grid shows a free place.
  PlaceTile(target, cell->column, cell->row);
  if (isMirror_) PlaceTile(target, MirrorColumn(target, cell->column), cell->row);
}

void LevelEditor::EditReleaseWork() {
  if (!gamePlay) return;
  gamePlay->currentAddGameTile.clear();
  gamePlay->currentEditLayer = -1;
}

// --- what the designer sees ---

int LevelEditor::EditTargetLayer(engine::Vec2 point) const {
  if (activeLayer_ >= 0) return activeLayer_;
  const GameTile* top = PressableTile(point);
  if (!IsAddMode()) return top ? top->layer : -1;
  if (top) return top->layer + 1;
  // Off the board (over the controls, say) the shown layer stays as it was.
  if (!gamePlay || !gamePlay->tileContainer) return -1;
  const engine::Vec2 local = gamePlay->tileContainer->InverseTransformPoint(point);
  return GetEditCell(local, Helper::GetLayerType(0)) ? 0 : shownEditLayer_;
}

void LevelEditor::EditDisplayWork() {
  GamePlay* gp = gamePlay;
  if (!gp) return;
  const int currentEditLayer = gp->currentEditLayer;
  engine::Application& app = engine::App();
  const engine::Vec2 point = app.camera().ScreenToWorld(app.input().mousePosition(), app.screen());
  shownEditLayer_ = currentEditLayer >= 0 ? currentEditLayer : EditTargetLayer(point);
  // Upper layers fade while a press paints below them.
  for (auto& [key, ref] : gp->gameTileDic)
    if (GameTile* t = ref.get(); t && t->tileSp)
      t->tileSp->color.a =
          currentEditLayer >= 0 && t->layer > currentEditLayer ? kEditUpperAlpha : 1.f;
  if (!editGridContainer) return;
  editGridContainer->SetActive(shownEditLayer_ >= 0);
  if (shownEditLayer_ < 0) return;
  // One overlay cell per place of the aligned grid, made once; the shifted
  // grid uses all but its last column and row.
  if (editGridContainer->children().empty()) {
    for (int r = 0; r < kAlignedRows; ++r)
      for (int c = 0; c < kAlignedColumns; ++c) {
        engine::GameObject* o = app.scene().CreateObject(
            "cell" + std::to_string(c) + "_" + std::to_string(r), editGridContainer);
        auto* sr = o->AddComponent<engine::SpriteRenderer>();
        sr->sprite = engine::Pictures::Get("edit_cell");
        sr->size = {GameData::TileSize.x, GameData::TileSize.y};
        sr->sortingLayerName = "tile";
        sr->sortingOrder = kGridOrder;
        sr->color = kGridTint;
      }
  }
  const bool aligned = Helper::GetLayerType(shownEditLayer_);
  size_t i = 0;
  for (const auto& child : editGridContainer->children()) {
    const int c = static_cast<int>(i % kAlignedColumns), r = static_cast<int>(i / kAlignedColumns);
    ++i;
    // Above the bottom a cell counts when it rests on two tiles below, as the level checks ask.
    const bool free = !IsLayerLocked(shownEditLayer_) && IsFreeCell(shownEditLayer_, c, r);
    child->SetActive(free);
    if (free) child->localPosition = GamePlay::GetTilePosition(c, r, aligned);
  }
}

void LevelEditor::ClearEditDisplay() {
  shownEditLayer_ = -1;
  if (editGridContainer) editGridContainer->SetActive(false);
  if (!gamePlay) return;
  for (auto& [key, ref] : gamePlay->gameTileDic)
    if (GameTile* t = ref.get(); t && t->tileSp) t->tileSp->color.a = 1.f;
}

// --- saving ---

bool LevelEditor::IsBoardEdited() const {
  const GameData* gd = Helper::GD();
  if (!gd || !gd->levelData || !gamePlay) return false;
  std::vector<std::string> board = gamePlay->ConvertGameTilesToData();
  const std::vector<std::string>* stored = gd->levelData->GetLayout(gd->currentLv);
  std::vector<std::string> kept = stored ? *stored : std::vector<std::string>{};
  std::sort(board.begin(), board.end());
  std::sort(kept.begin(), kept.end());
  return board != kept;
}

// --- whole level files ---

void LevelEditor::CombineBtnClick() {
  GameData* gd = Helper::GD();
  if (!gd || !gd->levelData) return;
  const auto bytes =
      engine::Files::ReadAll(Helper::GetNewTileDataPath(), nullptr, GameData::kMaxLevelFileBytes);
  if (!bytes) return;
  LevelData input;
  try {
    input = LevelData::FromBson(*bytes);
  } catch (const std::exception& e) {
    engine::Log::Debug(std::string("combine input not read: ") + e.what());
    return;
  }
  LevelData& record = *gd->levelData;
  std::vector<int> added;
  int kindsAdded = 0;
  for (auto& [lv, entries] : input.tileData)
    if (record.tileData.try_emplace(lv, std::move(entries)).second) added.push_back(lv);
  for (const auto& [lv, kinds] : input.tileTypeMaxCnt)
    if (record.tileTypeMaxCnt.try_emplace(lv, kinds).second) ++kindsAdded;
  try {
    const std::vector<uint8_t> out = record.ToBson();
    std::string error;
    if (!engine::Files::WriteAtomic(
            Helper::GetCombineTileDataPath(),
            std::string_view(reinterpret_cast<const char*>(out.data()), out.size()), &error)) {
      engine::Log::Debug(error);
      return;
    }
  } catch (const std::exception& e) {
    engine::Log::Debug(std::string("combine output not written: ") + e.what());
    return;
  }
  // What the merge brought, so that the designer sees it worked.
  std::string levels;
  for (size_t i = 0; i < added.size() && i < 8; ++i)
    levels += (i ? ", " : "") + std::to_string(added[i]);
  if (added.size() > 8) levels += ", \xE2\x80\xA6";
  Tell(added.empty() && kindsAdded == 0
           ? engine::Localization::Term("Combine added nothing: every level was there already")
           : engine::Localization::Format(
                 "Combine added levels: {0} ({1}); kind counts: {2}",
                 {std::to_string(added.size()), levels.empty() ? "-" : levels,
                  std::to_string(kindsAdded)}),
       false);
}

void LevelEditor::AddLevelsBtnClick() {
  GameData* gd = Helper::GD();
  if (!gd || !gd->levelData) return;
  gd->AddAdditionnalLevels();
  Tell(engine::Localization::Term("Additional levels made"), false);
}

}  // namespace game
