/*
 * Restarts the owner's tween animation a short delay after each showing, provided the object still
 * exists and is active in the hierarchy by then.
 */
#include "game/LoadingPanel.h"

#include "engine/Tween.h"
#include "game/Helper.h"

namespace game {

void LoadingPanel::OnEnable() {
  engine::GameObject* obj = owner();
  if (!obj) return;
  std::weak_ptr<engine::GameObject> self = obj->weak_from_this();
  Helper::DW(
      kRestartDelay,
      [self] {
        auto o = self.lock();
        if (!o || !o->activeInHierarchy()) return;
        if (auto* anim = o->GetComponent<engine::TweenAnimation>()) anim->DORestart();
      },
      "loadingPanel");
}

}  // namespace game
