// The level editor's message strip: a short text shown for a few seconds
// over the editor, red for what went wrong (the save's refusal) and green
// for what went right. A newer text replaces it. Reached through
// EditAlert::instance.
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
  engine::Image* backImg = nullptr;  // the strip's colour says which kind of news it is

  enum class Tone { error, success };
  static constexpr float kShowTime = 2.5f;  // seconds of game time, long enough to read
  static constexpr engine::Color kErrorColor{0.75f, 0.12f, 0.1f, 1};
  static constexpr engine::Color kSuccessColor{0.13f, 0.5f, 0.2f, 1};

  EditAlert() = default;
  EditAlert(const EditAlert&) = default;
  ~EditAlert() override;
  void Awake() override;

  // Shows str as an error; a newer text replaces the shown one and its time starts anew.
  void ShowText(const std::string& str);
  void ShowText(const std::string& str, Tone tone);
  // The tone of the text shown now.
  Tone ShownTone() const { return tone_; }
  // The text shown now, or empty.
  std::string ShownText() const;

 private:
  engine::RoutineHandle hide_;  // the pending hide
  Tone tone_ = Tone::error;
};

}  // namespace game
