#include "app/ComboClock.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/ui/Widgets.h"
#include "game/GameData.h"
#include "game/GamePlay.h"

namespace app {

void ComboClock::Update() {
  const game::GameData* gd = root.get();
  const game::GamePlay* gp = gamePlay.get();
  const int hit = gd ? gd->currentScoreHitCnt : 0;
  const double now = engine::App().time().time();
  // Each clear raises the count and opens a new window.
  if (hit > lastHitCnt_ || (hit > 0 && lastHitCnt_ == 0)) windowStart_ = now;
  lastHitCnt_ = hit;
  const float window = gp ? gp->countDownTime : 4.f;
  remaining_ = hit > 0 && window > 0
                   ? std::clamp(1.f - static_cast<float>(now - windowStart_) / window, 0.f, 1.f)
                   : 0.f;
  if (bar) bar->SetActive(remaining_ > 0);
  if (!fill || remaining_ <= 0) return;
  // Its left end stays put: it shrinks towards the left.
  fill->size.x = fullWidth * remaining_;
  fill->gameObject().localPosition.x = -fullWidth / 2 + fill->size.x / 2;
  // Gold while there is time, red as it runs out.
  const float late = std::clamp((0.6f - remaining_) / 0.6f, 0.f, 1.f);
  fill->color = {1.f, 0.85f - 0.6f * late, 0.25f - 0.1f * late, 1.f};
}

}  // namespace app
