// The settings panel, opened from the start screen and the pause panel over
// a dimmed backdrop: the sound and music switches (the record's own, as the
// other switches), reduced motion, the text size, the window mode (in a
// window) and the interface language, kept for the next start. Every row shows its current
// state each time the panel opens; Esc or Close shuts it.
#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"
#include "game/play/PlayLinks.h"

namespace engine {
class Text;
class PrefStore;
}  // namespace engine

namespace game {

class SettingsPanel : public engine::ComponentOf<SettingsPanel> {
 public:
  // Wired by its builder: the record, the UI root and the play controller (the switches it
  // mirrors).
  PlayLinks links;
  // Preference keys of the settings the record does not hold.
  static constexpr const char* kLanguageKey = "language";
  static constexpr const char* kFullscreenKey = "fullscreen";

  // Switches: each has the child "offLine", shown while its setting is off.
  engine::GameObject* soundBtn = nullptr;
  engine::GameObject* musicBtn = nullptr;
  engine::GameObject* motionBtn = nullptr;
  engine::Text* textSizeTx = nullptr;  // "125 %"
  engine::Text* languageTx = nullptr;
  engine::Text* languageNoteTx = nullptr;  // "at the next start", while another is chosen
  engine::Text* windowTx = nullptr;
  engine::GameObject* windowRow = nullptr;  // shown only in a window
  // A window run lets the panel switch the window mode.
  std::function<bool()> isFullscreen;
  std::function<void()> toggleFullscreen;

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;

  // The panel shown now, or nullptr.
  static SettingsPanel* Shown();
  bool isOpen() const;
  // The language the panel shows as chosen (the next start's).
  const std::string& chosenLanguage() const { return chosen_; }

  void SettingsBtnClick();  // opens it
  void SettingsCloseBtnClick();
  void SettingsSoundBtnClick();
  void SettingsMusicBtnClick();
  void ReducedMotionBtnClick();
  // The next of the interface's languages, kept for the next start.
  void LanguageBtnClick();
  void WindowModeBtnClick();
  // The next text size (100, 125, 150 %), at once and kept.
  void TextSizeBtnClick();

 private:
  void Refresh();
  // The start screen's and the pause panel's switches show the same settings.
  void SyncOtherSwitches();
  std::string chosen_;
};

}  // namespace game
