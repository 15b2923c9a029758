/*
 * Turns a group's settings into sizes and places for its child rectangles. Each Arrange collects
 * the children, measures the block they form, fits the group to it if asked, and only then reads
 * the group's rectangle, since fitting changes it. The free space left over is shared out by the
 * alignment. Places are in the group's local space with y growing upward, so going down means
 * subtracting.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::vector<RectTransform*> LayoutChildren(const RectTransform& self) {
  // Children that are switched off or about to be destroyed take up neither room nor spacing.
  std::vector<RectTransform*> out;
  for (auto& ch : self.gameObject().children())
    if (ch->activeSelf() && !ch->isDestroyPending())
      if (auto* rt = ch->GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}

// 0, 0.5 or 1: where a block sits in the free space along x and along y (from the top).
float AlignX(TextAnchor a) {
  // Relies on the order of TextAnchor: MiddleRight is 5, so 5 % 3 = 2 gives 1 along x and 5 / 3 =
  // 1 gives 0.5 from the top.
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
float AlignYFromTop(TextAnchor a) {
  const int row = static_cast<int>(a) / 3;
  return static_cast<float>(row) * 0.5f;
}

// Collapses the child's anchors to the parent's top-left corner and gives it a fixed size.
void Fix(RectTransform& child, Vec2 size) {
  // With both anchors on one point, sizeDelta is the size itself, which PlaceTopLeft counts on.
  child.SetAnchors({0, 1}, {0, 1});
  child.sizeDelta = size;
}

// Places a child whose rectangle's top-left corner goes to (left, top) in the group's space.
void PlaceTopLeft(RectTransform& child, float left, float top) {
  const Vec2 s = child.sizeDelta;
  // Pivots count from the bottom: at height 100 and pivot.y 0.25 the pivot lies 75 below the top.
  child.SetLocalPivotPosition({left + s.x * child.pivot.x, top - s.y * (1 - child.pivot.y)});
}

// Makes the group's own size along one axis equal `needed` under its anchors.
void FitAxis(RectTransform& self, bool horizontalAxis, float needed) {
  Vec2 s = self.size();
  (horizontalAxis ? s.x : s.y) = needed;
  // SetSize rewrites both axes, and from a size already clamped or shaped, so the other axis gets
  // its old sizeDelta back.
  const Vec2 keep = self.sizeDelta;
  self.SetSize(s);
  (horizontalAxis ? self.sizeDelta.y : self.sizeDelta.x) = horizontalAxis ? keep.y : keep.x;
}

}  // namespace

void HorizontalLayoutGroup::Arrange(RectTransform& self) {
  auto kids = LayoutChildren(self);
  float total = 0;
  for (auto* k : kids) total += k->size().x;
  // The max keeps the unsigned subtraction from wrapping when there are no children. Three
  // children 100 wide with spacing 10 make 320.
  total += spacing * static_cast<float>(std::max<size_t>(kids.size(), 1) - 1);
  if (fitContent) FitAxis(self, true, total + padding.left + padding.right);
  const Rect r = self.rect();
  const float innerW = r.width - padding.left - padding.right;
  const float innerH = r.height - padding.top - padding.bottom;
  float x = r.x + padding.left + (innerW - total) * AlignX(childAlignment);
  const float top = r.y + r.height - padding.top;
  for (auto* k : kids) {
    // Read before Fix, which replaces the anchors this size may come from.
    Vec2 s = k->size();
    if (controlChildHeight) s.y = innerH;
    Fix(*k, s);
    PlaceTopLeft(*k, x, top - (innerH - s.y) * AlignYFromTop(childAlignment));
    x += s.x + spacing;
  }
}

void VerticalLayoutGroup::Arrange(RectTransform& self) {
  auto kids = LayoutChildren(self);
  float total = 0;
  for (auto* k : kids) total += k->size().y;
  total += spacing * static_cast<float>(std::max<size_t>(kids.size(), 1) - 1);
  if (fitContent) FitAxis(self, false, total + padding.top + padding.bottom);
  const Rect r = self.rect();
  const float innerW = r.width - padding.left - padding.right;
  const float innerH = r.height - padding.top - padding.bottom;
  // The whole column is aligned as one block along y, while each child is aligned along x by
  // itself.
  float top = r.y + r.height - padding.top - (innerH - total) * AlignYFromTop(childAlignment);
  for (auto* k : kids) {
    Vec2 s = k->size();
    if (controlChildWidth) s.x = innerW;
    Fix(*k, s);
    PlaceTopLeft(*k, r.x + padding.left + (innerW - s.x) * AlignX(childAlignment), top);
    top -= s.y + spacing;
  }
}

int GridLayoutGroup::ColumnCount(const RectTransform& self) const {
  if (constraintCount > 0) return constraintCount;
  const float innerW = self.rect().width - padding.left - padding.right;
  const float pitch = cellSize.x + spacing.x;
  // The last column needs no gap after it, hence the added spacing: 320 inside, cells of 100 and
  // gaps of 10 give 330 / 110 = 3 columns, where 320 / 110 would give 2.
  return std::max(1, pitch > 0 ? static_cast<int>(std::floor((innerW + spacing.x) / pitch)) : 1);
}

void GridLayoutGroup::Arrange(RectTransform& self) {
  auto kids = LayoutChildren(self);
  const int cols = ColumnCount(self);
  const int n = static_cast<int>(kids.size());
  // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
  const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  // With fewer children than columns the block spans only the filled ones, so a short single row
  // is still centred or right-aligned properly.
  const int usedCols = std::min(cols, std::max(n, 1));
  const float blockW = static_cast<float>(usedCols) * cellSize.x +
                       static_cast<float>(std::max(usedCols - 1, 0)) * spacing.x;
  const float blockH =
      static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(rows - 1, 0)) * spacing.y;
  if (fitContent) FitAxis(self, false, blockH + padding.top + padding.bottom);
  const Rect r = self.rect();
  const float innerW = r.width - padding.left - padding.right;
  const float innerH = r.height - padding.top - padding.bottom;
  const float left = r.x + padding.left + (innerW - blockW) * AlignX(childAlignment);
  const float top =
      r.y + r.height - padding.top - (innerH - blockH) * AlignYFromTop(childAlignment);
  for (int i = 0; i < n; ++i) {
    Fix(*kids[i], cellSize);
    const int row = i / cols;
    PlaceTopLeft(*kids[i], left + static_cast<float>(i % cols) * (cellSize.x + spacing.x),
                 top - static_cast<float>(row) * (cellSize.y + spacing.y));
  }
}

}  // namespace engine
