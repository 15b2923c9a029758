// The tutorial controller: the list of objects to tap in order, the mask and
// the pointing hand. The dealer fills the list on levels 1 and 2, the opening
// and the touch loop start tile and booster tutorials, the boosters end theirs.
// The hand's fingertip rests on its target, the hand reaching in from the side
// where it hides the least, and a one-line caption says what to do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Text;
}

namespace game {

class Tutorial : public engine::ComponentOf<Tutorial> {
 public:
  engine::GameObject* tutorialMask = nullptr;
  engine::GameObject* tutorialHand = nullptr;
  std::vector<engine::Ref<engine::GameObject>> needClickObjsList;  // to tap, in order
  bool isOnTutorialMode = false;
  std::function<void()> tutorialEndAct;  // run once when the running tutorial ends
  int currentClickIndex = 0;             // the next entry to point at

  // Scene content of the view; any may be missing.
  engine::GameObject* handPicture = nullptr;      // under tutorialHand: the drawn hand
  engine::GameObject* tutorialCaption = nullptr;  // the caption's card
  engine::Text* captionTx = nullptr;
  // What the hand and the caption keep clear of: the board's tiles (under
  // boardView), the tray's picture and the booster row's buttons; the top bar
  // takes the caption when no space is left between board, tray and bar.
  engine::GameObject* boardView = nullptr;
  engine::GameObject* trayView = nullptr;
  engine::GameObject* boosterRow = nullptr;
  engine::GameObject* topBarView = nullptr;

  static constexpr const char* kTutorialLayer = "tutorial";
  static constexpr float kHandRotation = 180.f;  // above its target, pointing down
  // Where the tip of the pointing finger lies in the hand's picture, as
  // fractions of the picture's width and height from its centre (y up): the
  // picture points up, its finger left of the middle.
  static constexpr engine::Vec2 kFingertip{-0.094f, 0.453f};
  // How far the hand swings back along its finger and returns, in the hand's
  // own units (design pixels).
  static constexpr float kBobReach = 22.f;
  static constexpr float kBobPeriod = 1.1f;  // seconds
  static constexpr float kNudgeReach = 30.f;
  static constexpr float kNudgeTime = 0.5f;

  void AddNeedClickObj(engine::GameObject* obj);
  // Starts a tile tutorial: mask and hand on, then points at the first entry.
  void ShowTutorial();
  // Points at the next entry, or ends the tile tutorial when none is left.
  void ClickWork();
  void FinishTutorial();
  // Starts a button tutorial at the first entry of the list.
  void ShowTutorialUI();
  void FinishTutorialUI();
  // Puts a running tutorial away unfinished (the level editor takes the
  // screen): mask, hand and caption go, and its end action never runs.
  void Abandon();
  // The object the hand points at while a tutorial runs, else nullptr.
  engine::GameObject* PointedObj() const;

  // The caption the next tutorial shows: a localization term, empty for none.
  void SetCaption(const std::string& term);
  const std::string& CaptionTerm() const { return captionTerm_; }
  // The answer to a press that missed the target: the hand taps twice, the
  // target pulses and the caption says its line again.
  void Nudge();
  // How many presses off the target the tutorial has answered.
  int NudgeCnt() const { return nudgeCnt_; }
  static constexpr float kPulseTime = 0.35f;
  static constexpr float kTargetPulse = 1.22f;   // the target's size at the pulse's peak
  static constexpr float kCaptionPulse = 1.08f;  // and the caption card's
  // The hand's gentle swing towards its target and back.
  void Update() override;

 private:
  void Reset();
  // The next live entry at or after currentClickIndex (entries whose object
  // is gone, such as the tiles of an abandoned level, are passed over).
  engine::GameObject* NextClickObj();
  void PointAt(engine::GameObject& obj);
  // Puts the fingertip on obj, the hand turned to the side where it stays on
  // screen, off the caption and the tray, and covers the fewest free tiles
  // and other buttons.
  void PlaceHand(const engine::GameObject& obj);
  // Puts the caption where it covers neither board, tray nor booster row.
  void PlaceCaption();
  void EndTutorial();
  // A button tutorial's buttons go back under the mask's layer.
  void LowerButtons();

  // The caption's text: the term, and for a player on the keyboard or a
  // controller the keys or buttons of the step ("Enter", "(A)", "(X)"...).
  std::string CaptionText() const;
  void ShowCaptionText();

  std::string captionTerm_;
  std::string captionShown_;  // the caption's text as last set
  engine::Vec2 handRest_;     // the picture's place with its fingertip on the target, hand units
  int placedWidth_ = 0, placedHeight_ = 0;  // the screen the hand and caption were placed for
  bool isReplacing_ = false;                // a resize seen: place them again next frame
  bool isHandToPlace_ = false;              // place the hand again next frame
  float swingTime_ = 0;
  float nudgeLeft_ = 0;
  int nudgeCnt_ = 0;
};

}  // namespace game
