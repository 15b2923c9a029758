// The level editor's message strip: a short text shown for a second over the
// editor (the save's refusal). Reached through EditAlert::instance.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Scheduler.h"
#include "engine/ui/Widgets.h"

namespace game {

class EditAlert : public engine::ComponentOf<EditAlert> {
 public:
  static inline EditAlert* instance = nullptr;
  engine::GameObject* content = nullptr;  // the strip, shown and hidden
  engine::Text* alertTx = nullptr;

  static constexpr float kShowTime = 1.f;  // seconds of game time

  EditAlert() = default;
  EditAlert(const EditAlert&) = default;
  ~EditAlert() override;
  void Awake() override;

  // Shows str; a newer text replaces the shown one and its second starts anew.
  void ShowText(const std::string& str);
  // The text shown now, or empty.
  std::string ShownText() const;

 private:
  engine::RoutineHandle hide_;  // the pending hide
};

}  // namespace game
