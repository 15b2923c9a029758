// Panels over the play screen: bringing one down from above and the current
// one up and away below.
#include "engine/Application.h"
#include "engine/Tween.h"
#include "game/AudioSourcePlayer.h"
#include "game/GamePlay.h"
#include "game/Helper.h"

namespace game {

namespace {
constexpr float kPanelSoundDelay = 0.05f;
constexpr float kPanelMoveTime = 0.35f;
}  // namespace

const char* GamePlay::PanelTypeName(PanelType t) {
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
  return "?";
}

engine::GameObject* GamePlay::GetPanel(PanelType type) const {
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

void GamePlay::BringDownPanel(PanelType type) {
  engine::GameObject* panel = GetPanel(type);
  if (!panel) return;
  Helper::DW(
      kPanelSoundDelay, [] { AudioSourcePlayer::Play("show"); }, "BringDownPanel");
  panel->localPosition = edgePointsArr[0] ? edgePointsArr[0]->localPosition : engine::Vec3{};
  panel->SetActive(true);
  engine::DOKill(panel);
  engine::DOLocalMove(panel, engine::Vec3{0, 0, 0}, kPanelMoveTime)
      ->SetEase(engine::Ease::OutBack)
      ->SetUpdate(true);
  currentBringDownPanel = panel;
  currentBringDownPanelType = type;
}

void GamePlay::BringUpPanel() {
  engine::GameObject* panel = currentBringDownPanel;
  if (!panel) return;
  Helper::DW(
      kPanelSoundDelay, [] { AudioSourcePlayer::Play("show"); }, "BringUpPanel");
  const engine::Vec3 target = edgePointsArr[2] ? edgePointsArr[2]->localPosition : engine::Vec3{};
  engine::DOKill(panel);
  engine::DOLocalMove(panel, target, kPanelMoveTime)
      ->SetEase(engine::Ease::InBack)
      ->OnComplete([panel] { panel->SetActive(false); });
  currentBringDownPanelType.reset();
}

}  // namespace game
