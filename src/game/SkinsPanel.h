// The skins panel: one cell per skin, a frame on the chosen one. It slides in
// from the right (GamePlay::SkinBtnClick) and out again with its close
// button; a tap on an unlocked cell applies that skin at once. The cells are
// filled afresh each time the panel shows, so unlocking needs no record.
#pragma once

#include <functional>
#include <vector>

#include "engine/Object.h"
#include "game/play/PlayLinks.h"

namespace game {

class SkinCell;

class SkinsPanel : public engine::ComponentOf<SkinsPanel> {
 public:
  // Wired by its builder: the UI root (the chosen skin) and the play controller (its edge points).
  PlayLinks links;
  std::vector<SkinCell*> skinCellArr;  // in skin-index order
  engine::GameObject* selectedFrame = nullptr;
  bool isTransiting = false;       // while sliding in or out
  std::function<void()> closeAct;  // run once after the panel has closed, then cleared

  static constexpr float kSlideTime = 0.4f;
  static constexpr float kTransitTime = 0.5f;  // taps on the skin and close buttons wait this long
  static constexpr float kFrameMoveTime = 0.3f;
  static constexpr float kFrameDelay = 0.01f;   // the frame settles after the cells are filled
  static constexpr float kCloseOvershoot = 25;  // the slide out ends this far past the screen

  // Fills every cell for the last unlocked level, then marks the chosen one.
  void OnEnable() override;
  // A cell's button: applies its skin unless it is locked (the editor build
  // may choose any).
  void CellBtnClick(SkinCell* cell);
  // Slides the panel out; 0.5 s later it hides and runs closeAct.
  void CloseBtnClick();
  // Puts the frame on the cell at position selectedBG, in 0.3 s when animated.
  void MoveFrame(bool isAnimated);
  // The cell the frame marks now (by position), or -1.
  int FramedCell() const;
  // How far right the panel rests while out of sight, in its parent's units:
  // a screen width, and never less than the visible canvas.
  float OffScreenX() const;
};

}  // namespace game
