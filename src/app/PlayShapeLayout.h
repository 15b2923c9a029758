// Arranges the play screen for the window's shape. Portrait and nearly square
// windows keep the portrait column: top bar above the board, tray and booster
// row below. From 4:3 on the play screen spans the window: the level's board
// takes its height with the tray beneath, the top bar's controls stand in a
// column on the left and the booster buttons in one on the right. It moves
// only the screen's anchors and the parts' places; the board's scale is
// GamePlay's, for the same extent of the level's board.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/PlayShape.h"

namespace game {
class GamePlay;
}

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace app {

class PlayShapeLayout : public engine::ComponentOf<PlayShapeLayout> {
 public:
  engine::RectTransform* playRect = nullptr;  // the play screen, column or full width
  const game::GamePlay* gamePlay = nullptr;   // tells the level's board extent
  engine::RectTransform* topAnchor = nullptr;
  engine::RectTransform* centreAnchor = nullptr;
  engine::RectTransform* bottomAnchor = nullptr;
  engine::Image* topBarPicture = nullptr;           // the bar, a card in the side column
  std::vector<engine::GameObject*> topControls;     // level label, score, star bar, pause, help
  std::vector<engine::GameObject*> boosterButtons;  // undo, hint, shuffle
  // The tutorial's caption: its card and text; in the side column on a wide screen.
  engine::GameObject* caption = nullptr;
  engine::Image* captionCard = nullptr;
  engine::Text* captionText = nullptr;

  // Where each top control stands in the side column, from the column's top centre.
  static constexpr engine::Vec2 kSideTopPlaces[5] = {
      {0, -300}, {0, -400}, {0, -510}, {-130, -140}, {130, -140}};
  static constexpr float kSideCardTop = -30, kSideCardHeight = 560, kSideCardMaxWidth = 600;
  static constexpr float kBoosterPitch = 250;       // between booster buttons in their column
  static constexpr float kSideCaptionHeight = 260;  // the caption's card in the side column

  PlayShapeLayout() = default;
  PlayShapeLayout(const PlayShapeLayout&) = default;
  void Start() override;
  void Update() override;

  bool IsLandscape() const { return isLandscape_; }
  // Lays the play screen out for the window as it is now.
  void Apply();

 private:
  game::PlayShape::Extent BoardExtent() const;
  void RecordPortrait();
  void ApplyPortrait();
  void ApplyLandscape();
  bool isRecorded_ = false;
  bool isLandscape_ = false;
  engine::Vec2 appliedSize_{-1, -1};       // the play screen's size at the last layout
  game::PlayShape::Extent appliedExtent_;  // and the board's extent (wide arrangement)
  int appliedWidth_ = -1, appliedHeight_ = -1;
  std::vector<engine::Vec3> topPlaces_, boosterPlaces_;
  engine::Vec2 topBarPlace_, topBarSize_;
  engine::Vec3 captionPlace_;
  engine::Vec2 captionCardSize_, captionTextSize_;
};

}  // namespace app
