// The board scale of the play controller: how large the board and frame
// holders are drawn for the window's shape. A portrait window scales them by
// how far its shape is from the design's 9:16; a wide window fills the play
// screen's height with the box the current level's layout covers (measured
// once per layout). The play screen it measures is the owner's, reached
// through PlayScreen(). GamePlay is built on it, so its names are GamePlay's.
#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "game/PlayShape.h"

namespace game {

class BoardScale {
 public:
  BoardScale() = default;
  BoardScale(const BoardScale&) = default;
  BoardScale& operator=(const BoardScale&) = default;
  virtual ~BoardScale() = default;

  engine::GameObject* tileContainerForAdjust = nullptr;
  engine::GameObject* tileCollectorForAdjust = nullptr;

  // Board scale for a screen shape: 1 - |0.5625 - width / height|, where a
  // shape wider than 9:16 counts as 9:16.
  static float GetAdjustScale(int screenWidth, int screenHeight);
  // Scales the board and frame holders for the screen's present shape.
  void ApplyBoardScale();
  // The holders' scale for the window as it is now (portrait rule or the wide arrangement).
  float BoardScaleNow() const;
  // The box every tile of the current level's layout covers, all layers,
  // board units from the grid's centre: the wide arrangement draws that board
  // as large as it fits. The whole grid while the editor edits or without a layout.
  PlayShape::Extent BoardExtentNow() const;
  static constexpr float kDesignAspect = 0.5625f;  // the design's 9:16

 protected:
  // The play screen, whose size the wide arrangement fills.
  virtual const engine::GameObject* PlayScreen() const = 0;

  float boardScale_ = 0;  // the scale the holders were last given

 private:
  // The layout BoardExtentNow measured last (level, layer-kind level, entries) and its box.
  struct ExtentMeasure {
    int lv = 0, layoutLv = 0;
    std::vector<std::string> entries;
    PlayShape::Extent extent;
  };
  mutable ExtentMeasure extentMeasure_;
};

}  // namespace game
