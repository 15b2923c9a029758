// The panel stack of the play controller: the panels that come down over the
// dark backdrop (one at a time, the current one), and the two that stand on
// their own over a screen (rating, share). It owns their slides: in from the
// edge point above the screen, out to the one below, with the panel sound.
// GamePlay is built on it, so its names are GamePlay's; the UI root builder
// fills in the panels, the edge points and the backdrop's owner.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace game {

class GameUI;

class PanelStack {
 public:
  // The panels that come down over the dark backdrop.
  enum class PanelType {
    win = 0,
    lose = 1,
    second = 2,
    pause = 3,
    boosterShop = 4,
    howtoplay = 5,
    ratePanel = 6,
    newsSkin = 7
  };
  static const char* PanelTypeName(PanelType t);

  // The scene points outside the play area, indexed by EdgePoint: panels enter
  // from above and leave below, screens slide in from the right and out to the left.
  enum EdgePoint : int { edgeAbove = 0, edgeRight = 1, edgeBelow = 2, edgeLeft = 3 };
  std::array<engine::GameObject*, 4> edgePointsArr{};

  engine::GameObject* winPanel = nullptr;
  engine::GameObject* levelFailedPanel = nullptr;
  engine::GameObject* outOfBoxPanel = nullptr;
  engine::GameObject* pausePanel = nullptr;
  engine::GameObject* boosterShop = nullptr;
  engine::GameObject* howToPlayPanel = nullptr;
  engine::GameObject* ratePanel = nullptr;
  engine::GameObject* sharePanel = nullptr;
  engine::GameObject* newSkinPanel = nullptr;
  engine::GameObject* currentBringDownPanel =
      nullptr;                                         // the panel last brought down; never cleared
  std::optional<PanelType> currentBringDownPanelType;  // its type while it is down
  GameUI* backdrop = nullptr;                          // shows and hides the dark backdrop

  // The panel object of a type, or nullptr.
  engine::GameObject* GetPanel(PanelType type) const;
  // Slides a panel in from above and makes it the current panel.
  void BringDownPanel(PanelType type);
  // Slides the current panel out below and hides it.
  void BringUpPanel();
  // Slides a panel that is not the current one out below (the share panel).
  void ClosePanel(engine::GameObject* panel);
  // The rating panel slides in and out on its own, without the backdrop.
  void ShowRatePanel();
  void RatePanelLaterBtnClick();
  // The rating panel's later action when it stands over a panel: raises that panel.
  void RateLaterBtnClick();
  // The share panel slides in beside the win panel.
  void ShowSharePanel();
  // The name of the type of the panel that is down, or nullptr.
  const char* CurrentPanelName() const;
  // The panels shown on their own over the screen ("ratePanel", "sharePanel"),
  // sliding ones included.
  std::vector<std::string> OverlayNames() const;
  // Takes the rating and share panels away at once: they belong to the
  // screen and the deal they came over.
  void CloseOverlayPanels();

 private:
  // The panel sound, a moment after a slide starts (actName names the deferred action).
  static void PanelSound(const char* actName);
  // A panel drops in from the edge point above to the centre.
  void DropIn(engine::GameObject* panel) const;
  // A panel slides out to the edge point below and hides there.
  void SlideOut(engine::GameObject* panel) const;
};

}  // namespace game
