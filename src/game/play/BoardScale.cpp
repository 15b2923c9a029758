// The board scale: the portrait rule, the wide arrangement and the layout's box.
#include "game/play/BoardScale.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/ui/RectTransform.h"
#include "game/GameData.h"
#include "game/Helper.h"
#include "game/LevelData.h"
#include "game/levels/LevelLayout.h"
#include "game/play/Board.h"

namespace game {

float BoardScale::GetAdjustScale(int screenWidth, int screenHeight) {
  if (screenHeight <= 0 || screenWidth <= 0) return 1.f;
  // A screen wider than the design's 9:16 shows the portrait game centred at
  // full height, so it counts as 9:16: the board never shrinks (nor turns
  // over) as the window widens.
  const float aspect =
      std::min(kDesignAspect, static_cast<float>(screenWidth) / static_cast<float>(screenHeight));
  return 1.f - std::fabs(kDesignAspect - aspect);
}

float BoardScale::BoardScaleNow() const {
  const engine::Screen& screen = engine::App().screen();
  if (!PlayShape::IsLandscape(screen.width, screen.height))
    return GetAdjustScale(screen.width, screen.height);
  // The wide arrangement fills the play screen's height, a notch's band left out.
  const engine::GameObject* gamePlayScene = PlayScreen();
  const auto* rect = gamePlayScene ? gamePlayScene->GetComponent<engine::RectTransform>() : nullptr;
  const engine::Vec2 size = rect ? rect->size() : engine::Vec2{1920.f * 16 / 9, 1920.f};
  return PlayShape::LandscapeScale(size.x, size.y, BoardExtentNow());
}

PlayShape::Extent BoardScale::BoardExtentNow() const {
  const GameData* gd = GameData::instance;
  if (!gd || gd->isEditMode || !gd->levelData) return {};
  const std::vector<std::string>* layout = gd->levelData->GetLayout(gd->currentLv);
  if (!layout || layout->empty()) return {};
  int layoutLv = gd->levelData->GetLayoutLevel(gd->currentLv);
  if (layoutLv < 0) layoutLv = gd->currentLv;
  ExtentMeasure& m = extentMeasure_;
  if (m.lv == gd->currentLv && m.layoutLv == layoutLv && m.entries == *layout) return m.extent;
  m.lv = gd->currentLv;
  m.layoutLv = layoutLv;
  m.entries = *layout;
  // Tile centres are placed from the grid's corner cell; the grid's centre
  // is the middle of the aligned layers' cells.
  const engine::Vec2 centre{GameData::TileMaxRowAndColumn.x * GameData::TileSize.x / 2,
                            GameData::TileMaxRowAndColumn.y * GameData::TileSize.y / 2};
  const engine::Vec2 half = GameData::TileSize * 0.5f;
  std::optional<PlayShape::Extent> box;
  for (const std::string& entry : *layout) {
    const std::optional<levels::LayoutTile> t = levels::ParseEntry(entry);
    if (!t) continue;
    const engine::Vec3 at =
        Board::GetTilePosition(t->column, t->row, Helper::IsAlignedLayer(t->layer, layoutLv));
    const float x = at.x - centre.x, y = at.y - centre.y;
    if (!box) box = PlayShape::Extent{x, y, x, y};
    box->left = std::min(box->left, x - half.x);
    box->right = std::max(box->right, x + half.x);
    box->bottom = std::min(box->bottom, y - half.y);
    box->top = std::max(box->top, y + half.y);
  }
  m.extent = box.value_or(PlayShape::Extent{});
  return m.extent;
}

void BoardScale::ApplyBoardScale() {
  const float s = BoardScaleNow();
  boardScale_ = s;
  for (engine::GameObject* holder : {tileCollectorForAdjust, tileContainerForAdjust})
    if (holder) holder->localScale = {s, s, 0};
}

}  // namespace game
