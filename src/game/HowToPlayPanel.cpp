#include "game/HowToPlayPanel.h"

#include <string>

#include "engine/Application.h"
#include "engine/ui/Widgets.h"
#include "game/AudioSourcePlayer.h"
#include "game/Helper.h"

namespace game {

void HowToPlayPanel::OnEnable() {
  currentSceneIndex = 0;
  for (engine::GameObject* page : sceneArr)
    if (page) page->SetActive(false);
  if (!sceneArr.empty() && sceneArr[0]) sceneArr[0]->SetActive(true);
  ShowPageNumber();
  Helper::DW(
      kReopenGuard,
      [alive = weak_from_this(), this] {
        if (!alive.expired()) isClose = false;
      },
      "how");
  isClickable = true;
}

void HowToPlayPanel::Update() {
  if (isClose || !isClickable) return;
  if (engine::App().input().GetMouseButtonDown()) TurnPageWork();
}

void HowToPlayPanel::TurnPageWork() {
  AudioSourcePlayer::Play("Turn");
  const int previous = currentSceneIndex;
  currentSceneIndex += 1;
  if (currentSceneIndex < static_cast<int>(sceneArr.size())) {
    if (engine::GameObject* page = sceneArr[previous]) page->SetActive(false);
    if (engine::GameObject* page = sceneArr[currentSceneIndex]) page->SetActive(true);
    ShowPageNumber();
    return;
  }
  CloseBtnClick();
}

void HowToPlayPanel::ShowPageNumber() {
  if (pageTx)
    pageTx->text = std::to_string(currentSceneIndex + 1) + " / " + std::to_string(sceneArr.size());
}

void HowToPlayPanel::CloseBtnClick() {
  // The press on the close button may already have closed the last page.
  if (isClose) return;
  if (closeAct) closeAct();
  isClose = true;
}

}  // namespace game
