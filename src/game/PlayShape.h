// Which arrangement the play screen takes for a window's shape, and how big
// the board is drawn in the wide one. Portrait and nearly square windows show
// the game as a portrait column; from 4:3 on the board takes the window's
// height with the collect frame beneath it and the controls at its sides.
// The board's holders (GamePlay) and the play screen's layout ask it.
#pragma once

#include <algorithm>

namespace game {

struct PlayShape {
  // Design pixels per board unit inside the holders before their scale.
  static constexpr float kBoardToUi = 0.9f;
  // The whole editor grid (9 columns, 10 rows of 125 x 130) and the tray, board units.
  static constexpr float kGridWidth = 1125, kGridHeight = 1300, kTrayHeight = 170;
  // Margins of the wide arrangement, design pixels: above the board, between
  // board and tray, below the tray.
  static constexpr float kTopMargin = 36, kGap = 28, kBottomMargin = 40;

  // From 4:3 on, a window is wide enough for the controls beside the board.
  static constexpr bool IsLandscape(int width, int height) {
    return width > 0 && height > 0 && width * 3 >= height * 4;
  }
  // The holders' scale in the wide arrangement: the grid and the tray beneath
  // it fill the play area's height (design pixels; 1920 without a notch).
  static constexpr float LandscapeScale(float playHeight) {
    const float room = playHeight - kTopMargin - kGap - kBottomMargin;
    return std::max(0.1f, room / (kBoardToUi * (kGridHeight + kTrayHeight)));
  }
  // Design pixels per board unit on screen in the wide arrangement.
  static constexpr float LandscapeUnit(float playHeight) {
    return kBoardToUi * LandscapeScale(playHeight);
  }
};

}  // namespace game
