/*
 * Shows the help pages one at a time and moves on with a click, space or the right key. Each
 * showing starts at the first page, and a turn past the last one closes through CloseBtnClick.
 * After closing, isClose blocks further turns until a delayed action, started at the next showing,
 * clears it.
 */
#include "game/HowToPlayPanel.h"

#include <string>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/ui/Widgets.h"
#include "game/AudioSourcePlayer.h"
#include "game/Helper.h"
#include "game/PadControls.h"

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
        // The panel may be destroyed during the delay; the weak reference keeps the action from
        // touching it then.
        if (!alive.expired()) isClose = false;
      },
      "how");
  isClickable = true;
}

void HowToPlayPanel::Update() {
  // Refreshed before the early return, so the label stays current even while turning is blocked.
  ShowContinueLabel();
  if (isClose || !isClickable) return;
  const engine::Input& in = engine::App().input();
  // Enter stays with the focused button (Close), as everywhere else.
  if (in.GetMouseButtonDown() || in.GetKeyDown("space") || in.GetKeyDown("right")) TurnPageWork();
}

void HowToPlayPanel::ShowContinueLabel() {
  if (!tapToContinueTx) return;
  std::string text = engine::Localization::Term("Tap to continue");
  if (const std::string glyph = ControlGlyph(engine::App().input(), "next"); !glyph.empty())
    text += " " + glyph;
  if (text == continueShown_) return;
  continueShown_ = text;
  tapToContinueTx->text = text;
}

void HowToPlayPanel::TurnPageWork() {
  AudioSourcePlayer::Play("Turn");
  const int previous = currentSceneIndex;
  currentSceneIndex += 1;
  // With 3 pages, a turn from index 2 gives 3, which falls through to closing; an empty list
  // closes on the first turn.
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
