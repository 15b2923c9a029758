/*
 * Shows a message on the strip and schedules its hiding, keeping the timer's handle in hide_ so
 * the next message can cancel it.
 */
#include "game/editor/EditAlert.h"

#include "game/GameData.h"
#include "game/Helper.h"

namespace game {

EditAlert::~EditAlert() {
  if (instance == this) instance = nullptr;
}

void EditAlert::Awake() {
  instance = this;
}

void EditAlert::ShowText(const std::string& str) {
  ShowText(str, Tone::error);
}

void EditAlert::ShowText(const std::string& str, Tone tone) {
  tone_ = tone;
  if (backImg) backImg->color = tone == Tone::error ? kErrorColor : kSuccessColor;
  if (alertTx) alertTx->text = str;
  // Left running, the old timer would cut the new text short: one shown 2 s later would vanish
  // after 0.5 s.
  if (hide_) {
    if (GameData* gd = Helper::GD()) gd->StopCoroutine(hide_);
    hide_ = {};
  }
  if (content) content->SetActive(true);
  hide_ = Helper::DW(
      kShowTime,
      [alive = weak_from_this(), this] {
        // The timer can outlast this component, so no member is touched before this test.
        if (alive.expired()) return;
        if (content) content->SetActive(false);
        hide_ = {};
      },
      "editalert");
}

std::string EditAlert::ShownText() const {
  return content && content->activeInHierarchy() && alertTx ? alertTx->text : std::string();
}

}  // namespace game
