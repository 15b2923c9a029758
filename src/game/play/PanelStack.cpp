/*
 * Moves panels between the edge point above the screen, the centre and the edge point below. Both
 * kinds of panel share DropIn and SlideOut, which go through SlidePanel so that a panel has one
 * slide at a time. BringDownPanel and BringUpPanel also switch the background music and the
 * backdrop and keep track of the current panel; the rating and share calls leave all of that
 * alone. BringUpPanel acts on whatever BringDownPanel recorded last.
 */
#include "game/play/PanelStack.h"

#include "engine/Tween.h"
#include "game/AudioSourcePlayer.h"
#include "game/GameUI.h"
#include "game/Helper.h"

namespace game {

namespace {
constexpr float kPanelSoundDelay = 0.05f;
constexpr float kPanelMoveTime = 0.35f;

// Takes x and y only and sets z to 0. A missing edge point gives the origin, which is also the
// centre DropIn aims at, so such a panel appears in place without travelling.
engine::Vec3 LocalOf(const engine::GameObject* o) {
  return o ? engine::Vec3{o->localPosition.x, o->localPosition.y, 0} : engine::Vec3{};
}

// A panel's slide on the unscaled clock; it replaces any slide still running.
engine::TweenPtr SlidePanel(engine::GameObject* panel, engine::Vec3 target, engine::Ease ease) {
  // Without this, a panel sent away while still dropping in would be pulled by two tweens at once.
  engine::DOKill(panel);
  return engine::DOLocalMove(panel, target, kPanelMoveTime)->SetEase(ease)->SetUpdate(true);
}
}  // namespace

const char* PanelStack::PanelTypeName(PanelType t) {
  switch (t) {
    case PanelType::win:
      return "win";
    case PanelType::lose:
      return "lose";
    case PanelType::second:
      return "second";
    case PanelType::pause:
      return "pause";
    case PanelType::boosterShop:
      return "boosterShop";
    case PanelType::howtoplay:
      return "howtoplay";
    case PanelType::ratePanel:
      return "ratePanel";
    case PanelType::newsSkin:
      return "newsSkin";
  }
  // Reached only by a value outside the enum, as each enumerator returns above.
  return "?";
}

// Maps a type to its scene object; the names differ for some, such as lose to levelFailedPanel and
// second to outOfBoxPanel. The result is null for a panel that was not filled in.
engine::GameObject* PanelStack::GetPanel(PanelType type) const {
  switch (type) {
    case PanelType::win:
      return winPanel;
    case PanelType::lose:
      return levelFailedPanel;
    case PanelType::second:
      return outOfBoxPanel;
    case PanelType::pause:
      return pausePanel;
    case PanelType::boosterShop:
      return boosterShop;
    case PanelType::howtoplay:
      return howToPlayPanel;
    case PanelType::ratePanel:
      return ratePanel;
    case PanelType::newsSkin:
      return newSkinPanel;
  }
  return nullptr;
}

const char* PanelStack::CurrentPanelName() const {
  return currentBringDownPanelType ? PanelTypeName(*currentBringDownPanelType) : nullptr;
}

std::vector<std::string> PanelStack::OverlayNames() const {
  std::vector<std::string> names;
  if (ratePanel && ratePanel->activeSelf()) names.emplace_back("ratePanel");
  if (sharePanel && sharePanel->activeSelf()) names.emplace_back("sharePanel");
  return names;
}

void PanelStack::CloseOverlayPanels() {
  for (engine::GameObject* panel : {ratePanel, sharePanel}) {
    if (!panel || !panel->activeSelf()) continue;
    // The slide is stopped before hiding, so that it does not go on moving a hidden panel.
    engine::DOKill(panel);
    panel->SetActive(false);
  }
}

void PanelStack::PanelSound(const char* actName) {
  Helper::DW(
      kPanelSoundDelay, [] { AudioSourcePlayer::Play("show"); }, actName);
}

void PanelStack::DropIn(engine::GameObject* panel) const {
  // The panel is placed at the edge before it is activated, so it does not show at its old
  // position first.
  panel->localPosition = LocalOf(edgePointsArr[edgeAbove]);
  panel->SetActive(true);
  SlidePanel(panel, engine::Vec3{0, 0, 0}, engine::Ease::OutBack);
}

void PanelStack::SlideOut(engine::GameObject* panel) const {
  // Hiding waits for the slide to complete; until then the panel is still active and OverlayNames
  // still lists it.
  SlidePanel(panel, LocalOf(edgePointsArr[edgeBelow]), engine::Ease::InBack)->OnComplete([panel] {
    panel->SetActive(false);
  });
}

void PanelStack::BringDownPanel(PanelType type) {
  if (AudioSourcePlayer* player = AudioSourcePlayer::Registered()) player->StopBG();
  engine::GameObject* panel = GetPanel(type);
  if (!panel) return;
  PanelSound("BringDownPanel");
  if (backdrop) backdrop->ShowDarkBG(panel);
  DropIn(panel);
  currentBringDownPanel = panel;
  currentBringDownPanelType = type;
}

void PanelStack::BringUpPanel() {
  engine::GameObject* panel = currentBringDownPanel;
  if (!panel) return;
  if (AudioSourcePlayer* player = AudioSourcePlayer::Registered()) player->PlayBG();
  PanelSound("BringUpPanel");
  if (backdrop) backdrop->CloseDarkBG();
  SlideOut(panel);
  // Only the type is cleared, so CurrentPanelName returns null at once, while the panel is still
  // sliding out.
  currentBringDownPanelType.reset();
}

// Leaves the backdrop, the music and the current panel as they are.
void PanelStack::ClosePanel(engine::GameObject* panel) {
  if (!panel) return;
  PanelSound("ClosePanel");
  SlideOut(panel);
}

void PanelStack::ShowRatePanel() {
  if (!ratePanel) return;
  PanelSound("ShowRatePanel");
  DropIn(ratePanel);
}

void PanelStack::RatePanelLaterBtnClick() {
  if (!ratePanel) return;
  PanelSound("RatePanelLaterBtnClick");
  SlideOut(ratePanel);
}

void PanelStack::RateLaterBtnClick() {
  // Acts on the current panel, not on ratePanel, which RatePanelLaterBtnClick slides out.
  BringUpPanel();
}

void PanelStack::ShowSharePanel() {
  if (!sharePanel) return;
  PanelSound("ShowSharePanel");
  DropIn(sharePanel);
}

}  // namespace game
