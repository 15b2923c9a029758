// The tutorial controller: the list of objects to tap in order, the mask and
// the pointing hand. The dealer fills the list on levels 1 and 2, the opening
// and the touch loop start tile and booster tutorials, the boosters end theirs.
#pragma once

#include <functional>
#include <vector>

#include "engine/Object.h"

namespace game {

class Tutorial : public engine::ComponentOf<Tutorial> {
 public:
  engine::GameObject* tutorialMask = nullptr;
  engine::GameObject* tutorialHand = nullptr;
  std::vector<engine::Ref<engine::GameObject>> needClickObjsList;  // to tap, in order
  bool isOnTutorialMode = false;
  std::function<void()> tutorialEndAct;  // run once when the running tutorial ends
  int currentClickIndex = 0;             // the next entry to point at

  static constexpr const char* kTutorialLayer = "tutorial";
  static constexpr float kHandRotation = 180.f;

  void AddNeedClickObj(engine::GameObject* obj);
  // Starts a tile tutorial: mask and hand on, then points at the first entry.
  void ShowTutorial();
  // Points at the next entry, or ends the tile tutorial when none is left.
  void ClickWork();
  void FinishTutorial();
  // Starts a button tutorial at the first entry of the list.
  void ShowTutorialUI();
  void FinishTutorialUI();
  // The object the hand points at while a tutorial runs, else nullptr.
  engine::GameObject* PointedObj() const;

 private:
  void Reset();
  // The next live entry at or after currentClickIndex (entries whose object
  // is gone, such as the tiles of an abandoned level, are passed over).
  engine::GameObject* NextClickObj();
  void PointAt(engine::GameObject& obj);
  void EndTutorial();
};

}  // namespace game
