// Which arrangement the play screen takes for a window's shape, and how big
// the board is drawn in the wide one. Portrait and nearly square windows show
// the game as a portrait column; from 4:3 on the board takes the window's
// height with the collect frame beneath it and the controls at its sides,
// drawn as large as the level's own board allows. The board's holders
// (GamePlay) and the play screen's layout ask it.
#pragma once

#include <algorithm>

#include "game/GameConstants.h"

namespace game {

struct PlayShape {
  // Design pixels per board unit inside the holders before their scale.
  static constexpr float kBoardToUi = 0.9f;
  // The whole editor grid (9 columns, 10 rows of 125 x 130) and the tray, board units.
  static constexpr float kGridWidth = 1125, kGridHeight = 1300;
  static constexpr float kTrayWidth = kCollectFrameWidth, kTrayHeight = kCollectFrameHeight;
  // Margins of the wide arrangement, design pixels: above the board, between
  // board and tray, below the tray.
  static constexpr float kTopMargin = 24, kGap = 20, kBottomMargin = 30;
  // The side columns: the least room they keep, the most they take, and the
  // space between the board's widest reach and a column, design pixels.
  static constexpr float kSideColumnMinWidth = 500, kSideColumnMaxWidth = 660;
  static constexpr float kBoardClearance = 40;
  // The most design pixels per board unit: a small board's tiles stay about
  // a tenth of the window's height tall.
  static constexpr float kMaxLandscapeUnit = 1.55f;

  // The box a board's tiles cover, board units from the grid's centre (y up);
  // by default the whole grid, every column and row of every layer.
  struct Extent {
    float left = -kGridWidth / 2, bottom = -kGridHeight / 2;
    float right = kGridWidth / 2, top = kGridHeight / 2;
    constexpr float Width() const { return right - left; }
    constexpr float Height() const { return top - bottom; }
    constexpr float CentreX() const { return (left + right) / 2; }
    constexpr float CentreY() const { return (bottom + top) / 2; }
    constexpr bool operator==(const Extent&) const = default;
  };

  // From 4:3 on, a window is wide enough for the controls beside the board.
  static constexpr bool IsLandscape(int width, int height) {
    return width > 0 && height > 0 && width * 3 >= height * 4;
  }
  // Half the width the board may take in the wide arrangement (design
  // pixels, clearance included): the side columns keep their least width,
  // and stand where the widest board drawn at its largest would end, so they
  // keep their place from level to level.
  static constexpr float BoardHalfRoom(float playWidth) {
    return std::max(0.f, std::min(playWidth / 2 - kSideColumnMinWidth,
                                  kGridWidth * kMaxLandscapeUnit / 2 + kBoardClearance));
  }
  // Design pixels per board unit on screen in the wide arrangement: the
  // board's extent and the tray beneath it fill the play area's height (1920
  // without a notch), as wide as the room between the side columns allows,
  // and no larger than the largest unit.
  static constexpr float LandscapeUnit(float playWidth, float playHeight, const Extent& board) {
    const float room = playHeight - kTopMargin - kGap - kBottomMargin;
    const float tall = room / (board.Height() + kTrayHeight);
    const float wide =
        2 * (BoardHalfRoom(playWidth) - kBoardClearance) / std::max(board.Width(), kTrayWidth);
    return std::max(0.1f * kBoardToUi, std::min({tall, wide, kMaxLandscapeUnit}));
  }
  // The holders' scale in the wide arrangement.
  static constexpr float LandscapeScale(float playWidth, float playHeight, const Extent& board) {
    return LandscapeUnit(playWidth, playHeight, board) / kBoardToUi;
  }
  // The same for the whole grid, as the level editor shows it.
  static constexpr float LandscapeUnit(float playWidth, float playHeight) {
    return LandscapeUnit(playWidth, playHeight, Extent{});
  }
  static constexpr float LandscapeScale(float playWidth, float playHeight) {
    return LandscapeScale(playWidth, playHeight, Extent{});
  }
};

}  // namespace game
