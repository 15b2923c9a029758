/*
 * Spawns short-lived effects from the prefabs in the shared resources. Both public calls check
 * their prefab and container, do nothing if one is missing, and then go through the same copy
 * step, which activates, sorts and places the object. The score text is further adjusted after
 * that: its pop size, its words and its rise, which starts from the place the copy step has set.
 */
#include "game/ui/ScorePopups.h"

#include <algorithm>
#include <string>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/Helper.h"
#include "game/Res.h"
#include "game/Tutorial.h"

namespace game {

std::string ScorePopups::GetScoreUnitText(int score, int hit) {
  if (hit >= 2)
    return "<size=40>" + engine::Localization::Plural(kHitsTerm, hit) + "</size>\n" +
           std::to_string(score);
  return std::to_string(score);
}

float ScorePopups::ScoreUnitScale(int hit) {
  constexpr float kGrowthPerHit = 0.15f;
  // Hit 1 gives 1.0, hit 2 gives 1.15 and hit 4 gives 1.45; hit 5 reaches the cap of 1.6. The
  // lower bound keeps a hit count of 0 from shrinking the text to 0.85.
  return std::clamp(1.f + kGrowthPerHit * static_cast<float>(hit - 1), 1.f, kMaxScoreUnitScale);
}

engine::GameObject* ScorePopups::ShowCopyAt(const engine::GameObject& prefab,
                                            engine::GameObject* container, engine::Vec2 pos) const {
  engine::GameObject* unit = engine::App().scene().Instantiate(prefab, container);
  unit->SetActive(true);
  // The mask is asked about once, when the copy is made; a copy already on show does not change
  // layer if the mask comes up later.
  if (IsTutorialMaskUp()) engine::OverrideSorting(*unit, Tutorial::kTutorialLayer);
  unit->SetPosition(engine::Vec3{pos.x, pos.y, 0});
  // The world position set above can leave a local depth that depends on the container; zeroing it
  // puts the copy in the container's own plane.
  unit->localPosition.z = 0;
  return unit;
}

void ScorePopups::ShowScoreUnitAt(engine::Vec2 pos, int score, int hit) {
  const Res* res = Helper::RS();
  if (!res || !res->scoreUnitPrefab || !scoreUnitContainer) return;
  engine::GameObject* unit = ShowCopyAt(*res->scoreUnitPrefab, scoreUnitContainer, pos);
  // The pop ends larger the longer the combo runs.
  if (auto* pop = unit->GetComponent<engine::TweenAnimation>())
    pop->endValue = pop->endValue * ScoreUnitScale(hit);
  if (auto* tx = unit->GetComponentInChildren<engine::Text>(true))
    tx->text = GetScoreUnitText(score, hit);
  // It rises from the cleared triple off the tray, where the eye is free to read it.
  engine::DOLocalMove(unit, unit->localPosition + engine::Vec3{0, kScoreUnitRise, 0},
                      kScoreUnitRiseTime)
      ->SetEase(engine::Ease::OutCubic);
}

void ScorePopups::ShowClearBurstAt(engine::Vec2 pos) {
  const Res* res = Helper::RS();
  if (!res || !res->clearBurstPrefab || !clearBurstContainer) return;
  ShowCopyAt(*res->clearBurstPrefab, clearBurstContainer, pos);
}

}  // namespace game
