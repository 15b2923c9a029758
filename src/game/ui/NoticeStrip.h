// The notice strip: a short message over everything for a moment (a locked
// booster, no video, a level that cannot be played); it takes no press, and a
// newer message replaces the one shown. GameUI is built on it, so its names
// are GameUI's; the UI root's builder fills in the box and its text.
#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace game {

class NoticeStrip {
 public:
  engine::GameObject* noticeBox = nullptr;
  engine::Text* noticeTx = nullptr;

  static constexpr float kNoticeTime = 2.5f;  // seconds of game time a notice stays
  static constexpr const char* kNoVideoNotice = "No video right now, try again in a moment";
  // Said over a locked booster's shake: the level it opens at.
  static constexpr const char* kBoosterLockedNotice = "Booster opens at level";
  // Said when a level cannot be played, before the player is taken back.
  static constexpr const char* kNoLayoutNotice = "Level {0} has no layout";
  static constexpr const char* kEntryCountNotice =
      "Level {0} cannot be played: {1} tiles, not a multiple of 3";
  static constexpr const char* kBadEntryNotice = "Level {0} cannot be played: tile {1} is damaged";
  static constexpr const char* kNoLevelsNotice = "The levels could not be loaded";

  // Shows a short message for kNoticeTime (a newer one replaces it).
  void ShowNotice(const std::string& text);
  // The message shown now, or empty.
  std::string CurrentNotice() const;

 private:
  // Counts the messages shown, so the timer of an older one leaves a newer one alone.
  std::shared_ptr<int> noticeCnt_ = std::make_shared<int>(0);
};

}  // namespace game
