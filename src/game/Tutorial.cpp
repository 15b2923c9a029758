#include "game/Tutorial.h"

#include <vector>

#include "engine/SpriteRenderer.h"
#include "game/NeedClickObj.h"

namespace game {

void Tutorial::AddNeedClickObj(engine::GameObject* obj) {
  if (obj) needClickObjsList.push_back(obj->ref());
}

void Tutorial::Reset() {
  isOnTutorialMode = true;
  if (tutorialMask) tutorialMask->SetActive(true);
  if (tutorialHand) tutorialHand->SetActive(true);
  currentClickIndex = 0;
}

engine::GameObject* Tutorial::NextClickObj() {
  while (currentClickIndex < static_cast<int>(needClickObjsList.size())) {
    if (engine::GameObject* obj = needClickObjsList[currentClickIndex].get();
        obj && !obj->isDestroyPending())
      return obj;
    ++currentClickIndex;
  }
  return nullptr;
}

engine::GameObject* Tutorial::PointedObj() const {
  if (!isOnTutorialMode || currentClickIndex < 1 ||
      currentClickIndex > static_cast<int>(needClickObjsList.size()))
    return nullptr;
  engine::GameObject* obj = needClickObjsList[currentClickIndex - 1].get();
  return obj && !obj->isDestroyPending() ? obj : nullptr;
}

void Tutorial::PointAt(engine::GameObject& obj) {
  if (!obj.GetComponent<NeedClickObj>()) obj.AddComponent<NeedClickObj>();
  if (tutorialHand) {
    tutorialHand->localRotation = kHandRotation;
    tutorialHand->SetPosition(obj.position());
  }
}

void Tutorial::ShowTutorial() {
  Reset();
  ClickWork();
}

void Tutorial::ClickWork() {
  engine::GameObject* obj = NextClickObj();
  if (!obj) {
    FinishTutorial();
    return;
  }
  PointAt(*obj);
  // The tile and everything drawn with it show above the mask.
  std::vector<engine::SpriteRenderer*> renderers;
  obj->GetComponentsInChildren(renderers, true);
  for (auto* r : renderers) r->sortingLayerName = kTutorialLayer;
  ++currentClickIndex;
}

void Tutorial::EndTutorial() {
  needClickObjsList.clear();
  if (tutorialMask) tutorialMask->SetActive(false);
  if (tutorialHand) tutorialHand->SetActive(false);
  isOnTutorialMode = false;
  if (tutorialEndAct) {
    auto act = std::move(tutorialEndAct);
    tutorialEndAct = nullptr;
    act();
  }
}

void Tutorial::FinishTutorial() {
  EndTutorial();
}

void Tutorial::ShowTutorialUI() {
  Reset();
  engine::GameObject* obj = NextClickObj();
  if (!obj) {
    FinishTutorialUI();
    return;
  }
  PointAt(*obj);
  // The button draws, and takes presses, above the mask.
  engine::OverrideSorting(*obj, kTutorialLayer);
  ++currentClickIndex;
}

void Tutorial::FinishTutorialUI() {
  for (auto& ref : needClickObjsList)
    if (engine::GameObject* obj = ref.get())
      if (auto* canvas = obj->GetComponent<engine::Canvas>()) obj->RemoveComponent(canvas);
  EndTutorial();
}

}  // namespace game
