// The level map's arrangement: the cells along a winding road, rows of four
// that run left to right and back again, level 1 at the top. Every child of
// the container is placed by its index (hidden ones too, so a culled map keeps
// its shape), its child "path" is laid as the stretch of road to the next
// cell, and the container grows to hold all rows. Runs in the layout pass and
// only works again when the cells or the width change.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace app {

class LevelMapLayout : public engine::ComponentOf<LevelMapLayout, engine::LayoutGroup> {
 public:
  static constexpr int kColumns = 4;
  static constexpr float kRowStep = 240;  // design units from row to row
  static constexpr float kMaxColumnStep = 225;
  static constexpr float kRoadWidth = 26;
  static constexpr float kWave = 22;      // cells rise and dip along a row
  static constexpr float kPadding = 150;  // above the first and below the last row
  static constexpr float kCellSize = 176;

  void Arrange(engine::RectTransform& self) override;
  // The centre of the cell with that index (from 0) for a content width, in
  // the container's space (its top edge at y = 0).
  static engine::Vec2 CellCentre(int index, float width);
  static float ContentHeight(int cellCount);

 private:
  size_t arrangedCount_ = static_cast<size_t>(-1);
  float arrangedWidth_ = -1;
  const engine::GameObject* arrangedFirst_ = nullptr;
  size_t seenCount_ = static_cast<size_t>(-1);
  const engine::GameObject* seenFirst_ = nullptr;
  const engine::GameObject* seenLast_ = nullptr;
};

}  // namespace app
