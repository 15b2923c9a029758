// The level editor's layers, tools and view: the active layer with its
// visibility and lock, the free places a tile may take, mirror painting,
// the rectangle fill, the selection with copy, cut and paste, and zoom and
// pan of the board.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "game/AudioSourcePlayer.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/editor/LevelEditor.h"

namespace game {

namespace {

constexpr int kMinSupport = 2;  // tiles of the layer below a tile rests on
// ToolDisplayWork multiplies this onto the tile's colour channel by channel, so red stays as it
// was while green and blue drop.
constexpr engine::Color kSelectedTint{1.f, 0.85f, 0.35f, 1.f};

}  // namespace

// --- places ---

int LevelEditor::MirrorColumn(int layer, int column) {
  return MirroredColumn(column, Helper::GetLayerType(layer));
}

// A ground tile needs only an empty cell inside the grid. A higher one also needs kMinSupport
// tiles among the cells it overlaps one layer down: with two of them filled the place is free,
// with one it is not.
bool LevelEditor::IsFreeCell(int layer, int column, int row) const {
  if (!gamePlay || layer < 0) return false;
  const bool aligned = Helper::GetLayerType(layer);
  if (!InGrid(column, row, aligned) || gamePlay->RetriveTile(layer, column, row)) return false;
  if (layer == 0) return true;
  int support = 0;
  for (const GridCell below : OverlapCells(column, row, aligned))
    if (gamePlay->RetriveTile(layer - 1, below.column, below.row)) ++support;
  return support >= kMinSupport;
}

// The fill and the paste offer places without testing them first and rely on the nullptr returned
// here for a locked layer or a place that is not free.
GameTile* LevelEditor::PlaceTile(int layer, int column, int row) {
  if (!gamePlay || IsLayerLocked(layer) || !IsFreeCell(layer, column, row)) return nullptr;
  GameTile* tile = gamePlay->CreateATile(layer, column, row, 0, 0);
  if (!tile) return nullptr;
  for (GameTile* below : gamePlay->GetPileTiles(tile, false)) {
    below->PileCnt(below->PileCnt() + 1);
    AudioSourcePlayer::Play("show");
  }
  // A gap can be refilled beneath tiles that already stand above it, so the count is taken from
  // those instead of starting at 0.
  tile->PileCnt(static_cast<int>(gamePlay->GetPileTiles(tile, true).size()));
  return tile;
}

// The selection key and the counts below are both worked out from the tile, so these steps come
// before its removal from the board.
void LevelEditor::EraseTile(GameTile* tile) {
  if (!gamePlay || !tile || IsLayerLocked(tile->layer)) return;
  selection_.erase(Helper::GetTileKey(tile->layer, tile->column, tile->row));
  for (GameTile* below : gamePlay->GetPileTiles(tile, false)) below->PileCnt(below->PileCnt() - 1);
  gamePlay->RemoveGameTile(&tile->gameObject(), true);
  if (GameUI* gui = gameUI) gui->SetTileCntTx(gui->GetTileCnt() - 1);
}

// Gives no cell without a board or for a negative layer. The layer is needed because its alignment
// decides which cell a board point falls into.
std::optional<GridCell> LevelEditor::CellAt(engine::Vec2 worldPoint, int layer) const {
  if (!gamePlay || !gamePlay->tileContainer || layer < 0) return std::nullopt;
  return GetEditCell(gamePlay->tileContainer->InverseTransformPoint(worldPoint),
                     Helper::GetLayerType(layer));
}

GameTile* LevelEditor::PressableTile(engine::Vec2 point) const {
  if (!gamePlay) return nullptr;
  GameTile* top = nullptr;
  // Scores can be negative, so the search has to start below them.
  float best = -std::numeric_limits<float>::infinity();
  for (engine::BoxCollider2D* hit :
       engine::Physics2D::OverlapCircleAll(engine::App().scene(), point, kEditTouchRadius)) {
    GameTile* tile = hit->GetComponent<GameTile>();
    // A tile erased earlier in this frame is on its way out.
    if (!tile || !gamePlay->RetriveTile(tile->layer, tile->column, tile->row)) continue;
    // An active layer narrows the press to its own tiles, even where a higher tile lies over them.
    if (IsLayerHidden(tile->layer) || (activeLayer_ >= 0 && tile->layer != activeLayer_)) continue;
    // The distance is subtracted, so of two tiles on the same layer the one nearer the point wins.
    const float score = tile->layer * GamePlay::kLayerHitWeight -
                        (tile->gameObject().position().xy() - point).Length();
    if (score > best) {
      best = score;
      top = tile;
    }
  }
  return top;
}

// --- layers ---

void LevelEditor::SetActiveLayer(int layer) {
  // -1 stands for no active layer, and a number outside 0 to kMaxLayers - 1 ends up there too.
  activeLayer_ = layer >= 0 && layer < kMaxLayers ? layer : -1;
}

void LevelEditor::LayerBtnClick(int layer) {
  // A second click on the active layer's button switches it off.
  SetActiveLayer(layer == activeLayer_ ? -1 : layer);
}

void LevelEditor::LayerVisibleBtnClick() {
  if (activeLayer_ < 0) return;
  // erase returns the number of entries removed: 0 means the layer was not hidden yet, so it is
  // added now.
  if (!hiddenLayers_.erase(activeLayer_)) hiddenLayers_.insert(activeLayer_);
}

void LevelEditor::LayerLockBtnClick() {
  if (activeLayer_ < 0) return;
  if (!lockedLayers_.erase(activeLayer_)) lockedLayers_.insert(activeLayer_);
}

// --- tools ---

void LevelEditor::SetTool(Tool tool) {
  tool_ = tool;
  // Drops a half-drawn rectangle, so that a release under the new tool does not finish a drag
  // begun with the old one.
  rectStart_.reset();
  if (tool != Tool::select) selection_.clear();
}

void LevelEditor::MirrorBtnClick() {
  isMirror_ = !isMirror_;
}

// Called during a press: the first call fixes layer and start corner, the last one applies the
// rectangle. If one call is both first and last, the rectangle is a single cell.
void LevelEditor::RectPressWork(bool isFirst, bool isLast) {
  engine::Application& app = engine::App();
  const engine::Vec2 point = app.camera().ScreenToWorld(app.input().mousePosition(), app.screen());
  if (isFirst) {
    // The rectangle lies on the active layer, else on the layer a paint
    // press there would take (the fill) or the one under the pointer (the selection).
    rectLayer_ = activeLayer_;
    if (rectLayer_ < 0) {
      const GameTile* top = PressableTile(point);
      // With a tile of layer 2 on top under the pointer, a fill goes to layer 3 and a selection to
      // layer 2; with no tile there both take layer 0.
      rectLayer_ = tool_ == Tool::fill ? (top ? top->layer + 1 : 0) : (top ? top->layer : 0);
    }
    rectStart_ = CellAt(point, rectLayer_);
  }
  // A press that began off the grid left no start corner, so its release does nothing.
  if (!isLast || !rectStart_) return;
  const std::optional<GridCell> end = CellAt(point, rectLayer_);
  const GridCell a = *rectStart_;
  // Cleared before the end corner is tested, so a release off the grid also ends the drag.
  rectStart_.reset();
  if (!end) return;
  if (tool_ == Tool::fill)
    FillRect(rectLayer_, a, *end);
  else
    SelectRect(rectLayer_, a, *end);
}

void LevelEditor::FillRect(int layer, GridCell a, GridCell b) {
  const int c0 = std::min(a.column, b.column), c1 = std::max(a.column, b.column);
  const int r0 = std::min(a.row, b.row), r1 = std::max(a.row, b.row);
  // Both corners are included and may come in either order: a drag from column 5 to column 2 runs
  // over 2, 3, 4 and 5. With mirroring on, a rectangle across the middle reaches some places
  // twice, and PlaceTile turns down the second attempt.
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      PlaceTile(layer, c, r);
      if (isMirror_) PlaceTile(layer, MirrorColumn(layer, c), r);
    }
}

void LevelEditor::SelectRect(int layer, GridCell a, GridCell b) {
  // A new rectangle replaces the old selection. Only keys are stored, so users of the selection
  // look each one up again and skip those no longer on the board.
  selection_.clear();
  if (!gamePlay) return;
  const int c0 = std::min(a.column, b.column), c1 = std::max(a.column, b.column);
  const int r0 = std::min(a.row, b.row), r1 = std::max(a.row, b.row);
  for (const auto& [key, ref] : gamePlay->gameTileDic)
    if (const GameTile* t = ref.get(); t && t->layer == layer && t->column >= c0 &&
                                       t->column <= c1 && t->row >= r0 && t->row <= r1)
      selection_.insert(key);
}

void LevelEditor::CopySelection() {
  if (!gamePlay || selection_.empty()) return;
  clipboard_.clear();
  // All three minimums start at the largest int, so the first tile found sets them.
  int layer = std::numeric_limits<int>::max(), column = layer, row = layer;
  std::vector<const GameTile*> tiles;
  for (const std::string& key : selection_)
    if (auto it = gamePlay->gameTileDic.find(key); it != gamePlay->gameTileDic.end())
      if (const GameTile* t = it->second.get()) {
        tiles.push_back(t);
        layer = std::min(layer, t->layer);
        column = std::min(column, t->column);
        row = std::min(row, t->row);
      }
  // Stored as offsets from the smallest layer, column and row, each taken on its own. Tiles 2,4,3
  // and 3,5,3 (layer, column, row) become 0,0,0 and 1,1,0.
  for (const GameTile* t : tiles)
    clipboard_.push_back({t->layer - layer, t->column - column, t->row - row});
  // Bottom layers first, so that a pasted upper tile finds what it rests on.
  std::sort(clipboard_.begin(), clipboard_.end(),
            [](const Copied& x, const Copied& y) { return x.layer < y.layer; });
  Tell(engine::Localization::Format("Copied {0}", std::to_string(clipboard_.size())), false);
}

void LevelEditor::DeleteSelection() {
  if (!gamePlay || selection_.empty()) return;
  const BoardState before = CurrentState();
  // EraseTile removes keys from selection_, so the tiles are gathered first; erasing inside a loop
  // over the set would break its iterator.
  std::vector<GameTile*> tiles;
  for (const std::string& key : selection_)
    if (auto it = gamePlay->gameTileDic.find(key); it != gamePlay->gameTileDic.end())
      if (GameTile* t = it->second.get()) tiles.push_back(t);
  // Upper layers first: each erase then lowers the counts of what is still there.
  std::sort(tiles.begin(), tiles.end(),
            [](const GameTile* x, const GameTile* y) { return x->layer > y->layer; });
  for (GameTile* t : tiles) EraseTile(t);
  selection_.clear();
  RecordEdit(before);
}

// The copy has to come first because the deletion empties the selection. Tiles on a locked layer
// are copied but stay on the board, since EraseTile refuses them.
void LevelEditor::CutSelection() {
  CopySelection();
  DeleteSelection();
}

void LevelEditor::PasteAtPointer() {
  if (!gamePlay || clipboard_.empty()) return;
  engine::Application& app = engine::App();
  const engine::Vec2 point = app.camera().ScreenToWorld(app.input().mousePosition(), app.screen());
  // Without an active layer the last rectangle's layer is used, then layer 0. On base 2 a
  // clipboard tile with layer offset 1 lands on layer 3.
  const int base = activeLayer_ >= 0 ? activeLayer_ : rectLayer_ >= 0 ? rectLayer_ : 0;
  const std::optional<GridCell> at = CellAt(point, base);
  if (!at) return;
  const BoardState before = CurrentState();
  selection_.clear();
  int placed = 0;
  // The pointer's cell takes the offsets 0,0, so the group extends from there towards higher
  // columns and rows. Tiles that found a place become the new selection, ready to be cut or copied
  // again.
  for (const Copied& c : clipboard_)
    if (GameTile* t = PlaceTile(base + c.layer, at->column + c.column, at->row + c.row)) {
      selection_.insert(Helper::GetTileKey(t->layer, t->column, t->row));
      ++placed;
    }
  RecordEdit(before);
  if (placed < static_cast<int>(clipboard_.size()))
    Tell(engine::Localization::Format("Pasted {0} of {1}: the other places are not free",
                                      {std::to_string(placed), std::to_string(clipboard_.size())}),
         true);
}

// --- the view ---

void LevelEditor::ApplyView() {
  if (!gamePlay || !gamePlay->tileContainerForAdjust) return;
  engine::GameObject* holder = gamePlay->tileContainerForAdjust;
  // The rest position is read once, before any pan is added. Reading it again on a later call
  // would add the pan a second time and make the board drift.
  if (!hasHolderRest_) {
    holderRest_ = holder->localPosition.xy();
    hasHolderRest_ = true;
  }
  const engine::Screen& screen = engine::App().screen();
  // The fitting scale is worked out on each call, so zoom_ stays a plain factor on top of it when
  // the screen size changes.
  const float s = GamePlay::GetAdjustScale(screen.width, screen.height) * zoom_;
  holder->localScale = {s, s, 0};
  holder->localPosition = {holderRest_.x + pan_.x, holderRest_.y + pan_.y, 0};
}

void LevelEditor::ZoomBy(float factor, engine::Vec2 screenPoint) {
  if (!gamePlay || !gamePlay->tileContainerForAdjust) return;
  engine::Application& app = engine::App();
  engine::GameObject* holder = gamePlay->tileContainerForAdjust;
  const engine::Vec2 world = app.camera().ScreenToWorld(screenPoint, app.screen());
  // Taken before the scale changes: this is the board point that must end up under the pointer
  // again.
  const engine::Vec2 local = holder->InverseTransformPoint(world);
  // At a limit the zoom stays as it is, and the correction below then comes out as about zero.
  zoom_ = std::clamp(zoom_ * factor, kMinZoom, kMaxZoom);
  ApplyView();
  // The board point under the pointer stays under it.
  const engine::Vec2 moved = holder->TransformPoint(local);
  engine::GameObject* parent = holder->parent();
  // The holder's localPosition is in its parent's space, so the difference is measured there.
  // Without a parent, at scale 1 and no offset, local x 2 lies at world 2; at scale 2 it moves to
  // 4, and a pan of -2 brings it back.
  const engine::Vec2 delta =
      parent ? parent->InverseTransformPoint(world) - parent->InverseTransformPoint(moved)
             : world - moved;
  pan_ = pan_ + delta;
  ApplyView();
}

void LevelEditor::PanBy(engine::Vec2 pixels) {
  if (!gamePlay || !gamePlay->tileContainerForAdjust) return;
  engine::Application& app = engine::App();
  engine::GameObject* parent = gamePlay->tileContainerForAdjust->parent();
  // Two screen points are converted and subtracted, so the camera's own position cancels out and
  // only the length of the drag remains.
  const engine::Vec2 a = app.camera().ScreenToWorld({0, 0}, app.screen());
  const engine::Vec2 b = app.camera().ScreenToWorld(pixels, app.screen());
  const engine::Vec2 delta =
      parent ? parent->InverseTransformPoint(b) - parent->InverseTransformPoint(a) : b - a;
  pan_ = pan_ + delta;
  ApplyView();
}

void LevelEditor::ResetView() {
  zoom_ = kFitZoom;
  pan_ = {};
  if (hasHolderRest_ && gamePlay && gamePlay->tileContainerForAdjust) {
    gamePlay->tileContainerForAdjust->localPosition = {holderRest_.x, holderRest_.y, 0};
    gamePlay->ApplyBoardScale();
  }
  // Forgotten so that the next ApplyView reads the rest position afresh from the holder.
  hasHolderRest_ = false;
}

void LevelEditor::ViewInputWork() {
  engine::Input& input = engine::App().input();
  // One wheel step multiplies the zoom by 1.15 and two by about 1.32; a step back divides by the
  // same factor, so equal steps up and down cancel unless a limit was reached.
  if (const engine::Vec2 wheel = input.mouseScrollDelta(); wheel.y != 0)
    ZoomBy(std::pow(1.15f, wheel.y), input.mousePosition());
  if (input.GetMiddleButtonDown()) {
    isPanning_ = true;
    panFrom_ = input.mousePosition();
  }
  // In the frame of the press the distance is zero, so the board does not jump. The release is
  // tested after the pan, so the last stretch of the drag still counts.
  if (isPanning_) {
    PanBy(input.mousePosition() - panFrom_);
    panFrom_ = input.mousePosition();
    if (!input.GetMiddleButton()) isPanning_ = false;
  }
  // Runs without any input as well, which keeps the board's scale in step with the screen.
  ApplyView();
}

// --- what the designer sees of them ---

void LevelEditor::ToolDisplayWork() {
  using engine::Localization;
  if (!gamePlay) return;
  for (int l = 0; l < kMaxLayers; ++l) {
    if (layerTxArr[l]) {
      std::string label = std::to_string(l);
      if (IsLayerLocked(l)) label += "\xF0\x9F\x94\x92";  // a padlock
      layerTxArr[l]->text = label;
    }
    if (layerImgArr[l]) {
      engine::Color c =
          l == activeLayer_ ? engine::Color{1, 1, 1, 1} : engine::Color{0.55f, 0.6f, 0.7f, 1};
      c.a = IsLayerHidden(l) ? 0.35f : 1.f;
      layerImgArr[l]->color = c;
    }
  }
  if (toolTx) {
    // Indexed by the value of tool_, so the order here has to follow the Tool enum. The words are
    // also the terms handed to Localization.
    const char* names[] = {"Paint", "Fill", "Select"};
    std::string line = Localization::Term(names[static_cast<int>(tool_)]);
    if (isMirror_) line.append(" \xC2\xB7 ").append(Localization::Term("Mirror"));
    // Shown relative to the fitting zoom: one and a half times kFitZoom reads 150 %.
    if (zoom_ != kFitZoom)
      line.append(" \xC2\xB7 ")
          .append(std::to_string(static_cast<int>(std::lround(zoom_ / kFitZoom * 100))) + " %");
    toolTx->text = line;
  }
  for (auto& [key, ref] : gamePlay->gameTileDic)
    if (GameTile* t = ref.get(); t && t->tileSp) {
      // Covered tiles keep their grey; the selection is tinted over it.
      engine::Color c = t->PileCnt() != 0 ? GameTile::kCoveredTint : engine::Color::White();
      // The colour starts from white or grey on each call, so the tint does not build up from
      // frame to frame.
      if (selection_.count(key))
        c = {c.r * kSelectedTint.r, c.g * kSelectedTint.g, c.b * kSelectedTint.b, 1};
      c.a = IsLayerHidden(t->layer) ? 0.f : t->tileSp->color.a;
      t->tileSp->color = c;
    }
}

}  // namespace game
