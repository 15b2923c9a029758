// The score pop-ups of the play screen: the floating points of a cleared
// triple (with the hit count once a combo runs, growing with it) and the
// burst of sparks where a triple clears. GameUI is built on it, so its names
// are GameUI's; the play screen's builder fills in the two containers, and
// the owner says whether the tutorial's mask is up (the pop-ups then show above it).
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class ScorePopups {
 public:
  ScorePopups() = default;
  ScorePopups(const ScorePopups&) = default;
  ScorePopups& operator=(const ScorePopups&) = default;
  virtual ~ScorePopups() = default;

  engine::GameObject* scoreUnitContainer = nullptr;   // parent of the floating score texts
  engine::GameObject* clearBurstContainer = nullptr;  // parent of the sparks of cleared triples

  // One floating score text at a world position: the points, and above them
  // the hit count from the second hit of a combo on.
  void ShowScoreUnitAt(engine::Vec2 pos, int score, int hit);
  static std::string GetScoreUnitText(int score, int hit);
  static constexpr const char* kHitsTerm = "{0} Hits";  // the combo count of a floating score
  static constexpr float kScoreUnitRise = 300.f;        // design pixels, up from the triple
  static constexpr float kScoreUnitRiseTime = 0.7f;
  // How large a floating score grows for its hit count: the longer the combo,
  // the bigger, up to a cap.
  static float ScoreUnitScale(int hit);
  static constexpr float kMaxScoreUnitScale = 1.6f;
  // A small burst of sparks at a world position, where a triple clears.
  void ShowClearBurstAt(engine::Vec2 pos);

 protected:
  // A tile tutorial runs its mask over the play screen.
  virtual bool IsTutorialMaskUp() const = 0;

 private:
  // A copy of the template under the container at a world position, above
  // the tutorial's mask while it is up.
  engine::GameObject* ShowCopyAt(const engine::GameObject& prefab, engine::GameObject* container,
                                 engine::Vec2 pos) const;
};

}  // namespace game
