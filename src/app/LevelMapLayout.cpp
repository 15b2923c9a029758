/*
 * Turns a cell's index into a point on a winding road and applies those points to the container's
 * children. CellCentre and ContentHeight are plain arithmetic; Arrange filters the children, sets
 * the container's height, then places the cells and their road pieces with these two. Two sets of
 * remembered values, one for the raw child list and one for the live cells, let it leave early.
 */
#include "app/LevelMapLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace app {

engine::Vec2 LevelMapLayout::CellCentre(int index, float width) {
  const int row = index / kColumns;
  // Index 4 opens row 1 with column 0; mirrored, it gets column 3, straight below index 3.
  int column = index % kColumns;
  if (row % 2 == 1) column = kColumns - 1 - column;  // the road turns back
  const float step = std::min(width / kColumns, kMaxColumnStep);
  const float x = (static_cast<float>(column) - (kColumns - 1) * 0.5f) * step;
  const float wave = (column % 2 == 0 ? 1.f : -1.f) * kWave;
  // At width 1000 the step is min(250, 225) = 225, so index 4 gets x = 1.5 * 225 = 337.5 and y =
  // -(150 + 360) - 22 = -532.
  const float y = -(kPadding + kRowStep * (static_cast<float>(row) + 0.5f)) + wave;
  return {x, y};
}

float LevelMapLayout::ContentHeight(int cellCount) {
  // Rounds up: 5 cells take 2 rows and 780 units, while no cells leave just the padding, 300.
  const int rows = (cellCount + kColumns - 1) / kColumns;
  return 2 * kPadding + kRowStep * static_cast<float>(rows);
}

void LevelMapLayout::Arrange(engine::RectTransform& self) {
  engine::GameObject& o = self.gameObject();
  // Every pass of a scrolling frame comes here: tell "nothing changed"
  // without visiting the thousands of cells.
  const auto& children = o.children();
  const float width = self.size().x;
  if (children.size() == seenCount_ && width == arrangedWidth_ &&
      (children.empty() ||
       (children.front().get() == seenFirst_ && children.back().get() == seenLast_)))
    return;
  // Stored before the second check below, so that a raw list that changed while the live cells did
  // not is walked once, not again on the next pass.
  seenCount_ = children.size();
  seenFirst_ = children.empty() ? nullptr : children.front().get();
  seenLast_ = children.empty() ? nullptr : children.back().get();
  std::vector<engine::GameObject*> cells;
  cells.reserve(o.children().size());
  for (const auto& ch : o.children())
    if (!ch->isDestroyPending()) cells.push_back(ch.get());
  const engine::GameObject* first = cells.empty() ? nullptr : cells.front();
  if (cells.size() == arrangedCount_ && width == arrangedWidth_ && first == arrangedFirst_) return;
  arrangedCount_ = cells.size();
  arrangedWidth_ = width;
  arrangedFirst_ = first;

  // The container hangs from the top of the viewport; its rectangle spans the
  // rows below its top edge.
  self.sizeDelta.y = ContentHeight(static_cast<int>(cells.size()));
  const float top = self.rect().y + self.rect().height;
  for (size_t i = 0; i < cells.size(); ++i) {
    engine::GameObject* cell = cells[i];
    const engine::Vec2 c = CellCentre(static_cast<int>(i), width);
    cell->localPosition.x = c.x;
    cell->localPosition.y = top + c.y;
    engine::GameObject* path = cell->Find("path");
    if (!path) continue;
    if (i + 1 == cells.size()) {
      path->SetActive(false);
      continue;
    }
    const engine::Vec2 d = CellCentre(static_cast<int>(i) + 1, width) - c;
    // From index 0 to 1 at width 1000, d is (225, -44): the length is about 229.3 - 96.8 = 132.5
    // and the angle about -11 degrees.
    const float length = std::max(std::sqrt(d.x * d.x + d.y * d.y) - kCellSize * 0.55f, 0.f);
    path->localPosition.x = d.x * 0.5f;
    path->localPosition.y = d.y * 0.5f;
    auto* img = path->GetComponent<engine::Image>();
    if (!img) continue;
    // Straight stretches are laid unturned: a turned picture costs a software
    // frame far more than a plain one.
    const float thickness = kRoadWidth;
    if (std::fabs(d.y) < 0.5f) {
      img->size = {length, thickness};
      path->localRotation = 0;
    } else if (std::fabs(d.x) < 0.5f) {
      img->size = {thickness, length};
      path->localRotation = 0;
    } else {
      img->size = {length, thickness};
      path->localRotation = std::atan2(d.y, d.x) * 57.29578f;
    }
  }
}

}  // namespace app
