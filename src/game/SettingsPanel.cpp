/*
 * Runs the rows of the settings panel. A press changes a setting first and then redraws from the
 * stored state: sound and music go through Helper and are mirrored onto the start and pause
 * screens by SyncOtherSwitches, while the other rows use the preference store or the window
 * callbacks and redraw the whole panel with Refresh. The chosen language sits in chosen_, apart
 * from the running one, and is read again on each enable.
 */
#include "game/SettingsPanel.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Tween.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Widgets.h"
#include "game/AudioSourcePlayer.h"
#include "game/ComfortSettings.h"
#include "game/GamePlay.h"
#include "game/GameSaveData.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/PausePanel.h"

namespace game {

namespace {

// Set on enable, cleared on close and destruction. Hiding a parent object does not clear it, which
// is why Shown() also asks isOpen().
SettingsPanel* shown = nullptr;
SettingsPanel* instance = nullptr;

// The interface's languages, each named in its own language (the tables'
// "Language CODE" terms), as a player looks for it.
constexpr const char* kLanguageCodes[] = {"en", "de", "fr", "es", "pt-BR", "ru"};

// The code is part of the lookup key: "de" asks for the term "Language de".
std::string NameOf(const std::string& code) {
  return engine::Localization::Term("Language " + code);
}

}  // namespace

void SettingsPanel::Awake() {
  instance = this;
}

// A pointer is cleared only while it still names this panel, so destroying an old panel cannot
// unregister a newer one.
void SettingsPanel::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (shown == this) shown = nullptr;
}

void SettingsPanel::OnEnable() {
  shown = this;
  chosen_ = engine::App().prefs().GetString(kLanguageKey, "");
  // With no stored choice, the running language counts as chosen and the note in Refresh stays
  // hidden.
  if (chosen_.empty()) chosen_ = engine::Localization::CurrentLanguage();
  Refresh();
}

SettingsPanel* SettingsPanel::Shown() {
  return shown && shown->isOpen() ? shown : nullptr;
}

bool SettingsPanel::isOpen() const {
  return gameObject().activeInHierarchy();
}

void SettingsPanel::SettingsBtnClick() {
  gameObject().SetActive(true);
}

void SettingsPanel::SettingsCloseBtnClick() {
  gameObject().SetActive(false);
  if (shown == this) shown = nullptr;
}

void SettingsPanel::SettingsSoundBtnClick() {
  Helper::FlipSoundSetting(soundBtn);
  SyncOtherSwitches();
}

void SettingsPanel::SettingsMusicBtnClick() {
  Helper::FlipMusicSetting(musicBtn);
  SyncOtherSwitches();
}

// Runs after the flip, since it reads the new values back from the record. Without a record both
// switches show as off.
void SettingsPanel::SyncOtherSwitches() {
  const GameSaveData* save = links.Save();
  const bool sound = save && save->isSoundOn, music = save && save->isMusicOn;
  // The wired image is a child of its switch, so the parent is what gets refreshed.
  const auto sync = [](engine::Image* img, bool isOn) {
    if (img) Helper::RefreshBtnImg(isOn, img->gameObject().parent());
  };
  if (GameUI* gui = links.Ui()) {
    sync(gui->soundBtnImg, sound);
    sync(gui->musicBtnImg, music);
  }
  if (GamePlay* gp = links.Play(); gp && gp->pausePanel)
    if (auto* pause = gp->pausePanel->GetComponent<PausePanel>()) {
      sync(pause->soundBtnImg, sound);
      sync(pause->musicBtnImg, music);
    }
}

void SettingsPanel::ReducedMotionBtnClick() {
  ComfortSettings::SetReducedMotion(engine::App().prefs(), !engine::ReducedMotion());
  Refresh();
}

void SettingsPanel::LanguageBtnClick() {
  const std::vector<std::string> codes(std::begin(kLanguageCodes), std::end(kLanguageCodes));
  auto at = std::find(codes.begin(), codes.end(), chosen_);
  // The last code and a code missing from the list both lead to the first: "de" gives "fr", "ru"
  // wraps to "en".
  chosen_ = at == codes.end() || at + 1 == codes.end() ? codes.front() : *(at + 1);
  engine::PrefStore& prefs = engine::App().prefs();
  prefs.SetString(kLanguageKey, chosen_);
  prefs.Flush();
  Refresh();
}

void SettingsPanel::TextSizeBtnClick() {
  engine::PrefStore& prefs = engine::App().prefs();
  ComfortSettings::SetTextSize(prefs,
                               ComfortSettings::NextTextSize(ComfortSettings::TextSize(prefs)));
  Refresh();
}

void SettingsPanel::WindowModeBtnClick() {
  if (!toggleFullscreen) return;
  toggleFullscreen();
  engine::PrefStore& prefs = engine::App().prefs();
  // Asked after the toggle, so the mode the window really ended up in is stored; without
  // isFullscreen that is 0.
  prefs.SetInt(kFullscreenKey, isFullscreen && isFullscreen() ? 1 : 0);
  prefs.Flush();
  Refresh();
}

void SettingsPanel::Refresh() {
  const GameSaveData* save = links.Save();
  Helper::RefreshBtnImg(save && save->isSoundOn, soundBtn);
  Helper::RefreshBtnImg(save && save->isMusicOn, musicBtn);
  // Inverted: this switch counts as on while motion is not reduced.
  Helper::RefreshBtnImg(!engine::ReducedMotion(), motionBtn);
  if (textSizeTx)
    textSizeTx->text = std::to_string(ComfortSettings::TextSize(engine::App().prefs())) + " %";
  if (languageTx) languageTx->text = NameOf(chosen_);
  if (languageNoteTx)
    languageNoteTx->gameObject().SetActive(chosen_ != engine::Localization::CurrentLanguage());
  if (windowRow) windowRow->SetActive(static_cast<bool>(toggleFullscreen));
  if (windowTx)
    windowTx->text =
        engine::Localization::Term(isFullscreen && isFullscreen() ? "Fullscreen" : "Windowed");
}

}  // namespace game
