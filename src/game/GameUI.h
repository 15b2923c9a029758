// The UI root of the play screen: the level label, the score text, the star
// bar with its three star icons and the floating score texts. Registers
// itself as Helper::GUI when it is created; the screens add their parts here.
#pragma once

#include <array>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace game {

class GameUI : public engine::ComponentOf<GameUI> {
 public:
  GameUI() = default;
  GameUI(const GameUI&) = default;
  ~GameUI() override;

  // --- play screen ---
  engine::Text* currentLvTx = nullptr;  // the level label
  engine::Text* scoreTx = nullptr;
  // --- star bar ---
  engine::Image* starProgressBarRect = nullptr;      // the bar's fill; its width follows the value
  std::array<engine::GameObject*, 3> startArr{};     // the star icons, in order
  engine::GameObject* scoreUnitContainer = nullptr;  // parent of the floating score texts
  // --- level editor ---
  engine::Text* tileCntTx = nullptr;
  engine::Text* lvTileMaxCntInputField = nullptr;

  static constexpr float kStarBarWidth = 399.f;  // fill width per unit of value
  static constexpr float kOneStar = 0.2f;        // above: one star
  static constexpr float kTwoStars = 0.52f;      // above: two stars
  static constexpr float kThreeStars = 0.85f;    // from here: three stars
  static constexpr const char* kShownMark = "no hide";
  static constexpr const char* kHiddenMark = "hide";

  void Awake() override;

  // The value the star bar shows (not clamped).
  float StarProgress() const { return starProgress; }
  // Shows a value: fill width, currentLvStarNum and the star icons.
  void StarProgress(float value);
  // Stars the bar gives for a value.
  static int GetStarNum(float value);
  // One floating score text at a world position: the points, and above them
  // the hit count from the second hit of a combo on.
  void ShowScoreUnitAt(engine::Vec2 pos, int score, int hit);
  static std::string GetScoreUnitText(int score, int hit);

  // Refreshes the count badge of every booster type, in type order.
  void RefreshPropBtnLabel();
  // Refreshes one booster badge; the booster buttons fill it in.
  void SetPropTx(int propType);

  // The level editor's tile counter.
  void SetTileCntTx(int tileCnt);
  int GetTileCnt() const { return tileCnt; }

 private:
  float starProgress = 0;
  int tileCnt = 0;
};

}  // namespace game
