/*
 * Fits the play screen to the window, as a portrait column or spread across a wide window. Update
 * watches the measures of the last layout and calls Apply when one of them changed; Apply picks
 * the arrangement, then runs the engine's layout pass. Both arrangements write the same places and
 * sizes, so the builder's portrait values are recorded once, before the first arrangement, and the
 * portrait one puts them back.
 */
#include "app/PlayShapeLayout.h"

#include <algorithm>

#include "app/UiBuilders.h"
#include "engine/Application.h"
#include "engine/render/Pictures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/PlayShape.h"

namespace app {

using game::PlayShape;

void PlayShapeLayout::Start() {
  Apply();
}

void PlayShapeLayout::Update() {
  const engine::Screen& screen = engine::App().screen();
  const engine::Vec2 size = playRect ? playRect->size() : engine::Vec2{};
  // The applied measures start at -1, so the first check differs from a real window. Width and
  // board extent count only in the wide arrangement, the one that computes places from them; a
  // level with another extent then lays the screen out again.
  if (screen.width != appliedWidth_ || screen.height != appliedHeight_ ||
      size.y != appliedSize_.y ||
      (isLandscape_ && (size.x != appliedSize_.x || BoardExtent() != appliedExtent_)))
    Apply();
}

PlayShape::Extent PlayShapeLayout::BoardExtent() const {
  return gamePlay ? gamePlay->BoardExtentNow() : PlayShape::Extent{};
}

void PlayShapeLayout::RecordPortrait() {
  if (isRecorded_) return;
  isRecorded_ = true;
  // A null control still gets an entry, because ApplyPortrait pairs controls and places by index;
  // both lists must be complete before the first Apply.
  for (engine::GameObject* o : topControls)
    topPlaces_.push_back(o ? o->localPosition : engine::Vec3{});
  for (engine::GameObject* o : boosterButtons)
    boosterPlaces_.push_back(o ? o->localPosition : engine::Vec3{});
  if (topBarPicture) {
    topBarPlace_ = topBarPicture->gameObject().localPosition.xy();
    topBarSize_ = topBarPicture->size;
  }
  if (caption) captionPlace_ = caption->localPosition;
  if (captionCard) captionCardSize_ = captionCard->size;
  if (captionText) captionTextSize_ = captionText->size;
}

void PlayShapeLayout::Apply() {
  if (!playRect) return;
  RecordPortrait();
  const engine::Screen& screen = engine::App().screen();
  appliedWidth_ = screen.width;
  appliedHeight_ = screen.height;
  isLandscape_ = PlayShape::IsLandscape(screen.width, screen.height);
  if (isLandscape_)
    ApplyLandscape();
  else
    ApplyPortrait();
  // Read after the arrangement, which sets maxAspect, so Update compares with the size that the
  // new limit gives.
  appliedSize_ = playRect->size();
  engine::Application& app = engine::App();
  engine::UpdateLayout(app.scene(), app.screen(), app.camera());
}

void PlayShapeLayout::ApplyPortrait() {
  playRect->maxAspect = UiLayout::kCanvasWidth / UiLayout::kCanvasHeight;
  for (engine::RectTransform* a : {topAnchor, centreAnchor, bottomAnchor})
    if (a) a->SetAnchoredPosition({0, 0});
  for (size_t i = 0; i < topControls.size(); ++i)
    if (topControls[i]) topControls[i]->localPosition = topPlaces_[i];
  for (size_t i = 0; i < boosterButtons.size(); ++i)
    if (boosterButtons[i]) boosterButtons[i]->localPosition = boosterPlaces_[i];
  if (topBarPicture) {
    topBarPicture->gameObject().localPosition = engine::Vec3{topBarPlace_};
    topBarPicture->size = topBarSize_;
    topBarPicture->sprite = engine::Pictures::Get("topbar");
  }
  if (caption) caption->localPosition.x = captionPlace_.x;
  if (captionCard) captionCard->size = captionCardSize_;
  if (captionText) {
    captionText->size = captionTextSize_;
    captionText->wrap = false;
  }
}

void PlayShapeLayout::ApplyLandscape() {
  playRect->maxAspect = 0;
  // The width limit has to be lifted before this, or the size would still be the portrait
  // column's.
  const engine::Vec2 size = playRect->size();
  const PlayShape::Extent board = BoardExtent();
  appliedExtent_ = board;
  const float u = PlayShape::LandscapeUnit(size.x, size.y, board);
  // Heights from the play screen's lower edge, design pixels. The board's
  // extent stands in the middle of the room between the tray and the top.
  const float trayBottom = PlayShape::kBottomMargin;
  const float trayCentre = trayBottom + PlayShape::kTrayHeight * u / 2;
  const float roomBottom = trayBottom + PlayShape::kTrayHeight * u + PlayShape::kGap;
  const float boardCentre = (roomBottom + size.y - PlayShape::kTopMargin) / 2;
  if (bottomAnchor)
    bottomAnchor->SetAnchoredPosition({0, trayBottom - game::GameUI::kTilesCollectFramePos.y});
  // boardCentre is measured from the lower edge and this anchor from the middle, hence the half
  // height. A board whose extent is off centre is shifted back by its centre times u, the design
  // pixels per board unit.
  if (centreAnchor)
    centreAnchor->SetAnchoredPosition(
        {-board.CentreX() * u,
         boardCentre - size.y / 2 - game::GameUI::kTilesContainerPos.y - board.CentreY() * u});
  // The side columns start where the widest board would end, and keep near
  // it on very wide windows.
  const float boardHalf = PlayShape::BoardHalfRoom(size.x);
  // A window with no room beside the board gives a column of 0. With a width of 2400 and a
  // boardHalf of 700 there is room for 500; if the maximum allows it, the column's centre is 700 +
  // 250 = 950.
  const float column = std::clamp(size.x / 2 - boardHalf, 0.f, PlayShape::kSideColumnMaxWidth);
  const float columnCentre = boardHalf + column / 2;
  if (topAnchor) topAnchor->SetAnchoredPosition({-columnCentre, 0});
  for (size_t i = 0; i < topControls.size() && i < std::size(kSideTopPlaces); ++i)
    if (topControls[i]) topControls[i]->localPosition = engine::Vec3{kSideTopPlaces[i]};
  if (topBarPicture) {
    const float w = std::min(column - 20, kSideCardMaxWidth);
    topBarPicture->size = {w, kSideCardHeight};
    topBarPicture->sprite = engine::Pictures::Get("sidecard");
    topBarPicture->gameObject().localPosition = {0, kSideCardTop - kSideCardHeight / 2, 0};
  }
  // The tutorial's caption stands in the left column under the card (the
  // tutorial puts it at its height there), its lines wrapped to the column.
  const float captionWidth = std::max(0.f, std::min(column - 20, kSideCardMaxWidth));
  if (caption) caption->localPosition.x = -columnCentre;
  if (captionCard) captionCard->size = {captionWidth, kSideCaptionHeight};
  if (captionText) {
    captionText->size = {std::max(0.f, captionWidth - 50), kSideCaptionHeight - 40};
    captionText->wrap = true;
  }
  // The booster row's holder hangs under the bottom anchor; its buttons
  // stand one above the other in the right column, the lowest beside the tray.
  const float rowBase =
      trayBottom - game::GameUI::kTilesCollectFramePos.y + game::GameUI::kBottomPartPos.y;
  const int n = static_cast<int>(boosterButtons.size());
  // The holder's own height, rowBase, is taken off because the places are local to it. With three
  // buttons the first stands 500 above the tray's centre, the second 250 and the last level with
  // it.
  for (int i = 0; i < n; ++i)
    if (boosterButtons[i])
      boosterButtons[i]->localPosition = {columnCentre,
                                          trayCentre + (n - 1 - i) * kBoosterPitch - rowBase, 0};
}

}  // namespace app
