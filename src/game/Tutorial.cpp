#include "game/Tutorial.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Widgets.h"
#include "game/NeedClickObj.h"

namespace game {

namespace {

// How far above its centre an object and what it carries (a tile's picture,
// a button's badge) are drawn, in world units.
float DrawnReachAbove(const engine::GameObject& obj) {
  engine::Application& app = engine::App();
  engine::DrawList list;
  list.Build(app.scene(), app.screen(), app.camera());
  const std::optional<engine::Rect> box = list.WorldBox(obj);
  const float centre = obj.position().y;
  return box ? std::max(0.f, box->y + box->height - centre) : 0.f;
}

}  // namespace

void Tutorial::AddNeedClickObj(engine::GameObject* obj) {
  if (obj) needClickObjsList.push_back(obj->ref());
}

void Tutorial::SetCaption(const std::string& term) {
  captionTerm_ = term;
}

void Tutorial::Reset() {
  isOnTutorialMode = true;
  if (tutorialMask) tutorialMask->SetActive(true);
  if (tutorialHand) tutorialHand->SetActive(true);
  if (tutorialCaption) {
    tutorialCaption->SetActive(!captionTerm_.empty());
    if (captionTx) captionTx->text = engine::Localization::Term(captionTerm_);
  }
  currentClickIndex = 0;
  swingTime_ = 0;
  nudgeLeft_ = 0;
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
  if (!tutorialHand) return;
  tutorialHand->localRotation = kHandRotation;
  tutorialHand->SetPosition(obj.position());
  if (!handPicture) return;
  // The hand stands off by the target's half height and its own, so the
  // target stays in sight; turned over, it points down at it from above.
  const float handScale = std::fabs(tutorialHand->lossyScale().y);
  const float targetHalf = handScale > 0 ? DrawnReachAbove(obj) / handScale : 0;
  float handHalf = 0;
  if (auto* img = handPicture->GetComponent<engine::Image>()) handHalf = img->size.y / 2;
  handRest_ = targetHalf + handHalf + kHandGap;
  handPicture->localPosition.y = -handRest_;
}

void Tutorial::Update() {
  if (!isOnTutorialMode || !handPicture) return;
  const float dt = engine::App().time().deltaTime();
  swingTime_ += dt;
  // Eases away from the target and back: the nearest point is the rest place.
  const float swing = 0.5f - 0.5f * std::cos(2 * engine::kPi * swingTime_ / kBobPeriod);
  float nudge = 0;
  if (nudgeLeft_ > 0) {
    nudgeLeft_ = std::max(0.f, nudgeLeft_ - dt);
    const float phase = 1 - nudgeLeft_ / kNudgeTime;
    nudge = kNudgeReach * std::fabs(std::sin(2 * engine::kPi * phase)) * (1 - phase);
  }
  handPicture->localPosition.y = -(handRest_ + kBobReach * swing + nudge);
}

void Tutorial::Nudge() {
  if (isOnTutorialMode) nudgeLeft_ = kNudgeTime;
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
  if (tutorialCaption) tutorialCaption->SetActive(false);
  captionTerm_.clear();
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
  LowerButtons();
  EndTutorial();
}

void Tutorial::Abandon() {
  if (!isOnTutorialMode) return;
  LowerButtons();
  tutorialEndAct = nullptr;
  EndTutorial();
}

void Tutorial::LowerButtons() {
  for (auto& ref : needClickObjsList)
    if (engine::GameObject* obj = ref.get())
      if (auto* canvas = obj->GetComponent<engine::Canvas>()) obj->RemoveComponent(canvas);
}

}  // namespace game
