/*
 * Maps a progress value to a fill width and a star count, and passes the count on to the game data
 * and the icons. Each icon's name doubles as its state, so repeated calls with the same star count
 * start no new animation.
 */
#include "game/ui/StarBar.h"

#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/GameData.h"

namespace game {

int StarBar::GetStarNum(float value) {
  // Only the top mark is inclusive: 0.85 gives three stars, but exactly 0.52 gives one and exactly
  // 0.2 gives none.
  if (value >= kThreeStars) return 3;
  if (value > kTwoStars) return 2;
  if (value > kOneStar) return 1;
  return 0;
}

void StarBar::StarProgress(float value) {
  starProgress = value;
  if (starProgressBarRect) {
    starProgressBarRect->size.x = value * kStarBarWidth;
    // A fill laid out with a rectangle (pivot at its left end) grows to the right.
    if (auto* rt = starProgressBarRect->gameObject().GetComponent<engine::RectTransform>())
      rt->sizeDelta.x = value * kStarBarWidth;
  }
  const int starNum = GetStarNum(value);
  if (GameData::instance) GameData::instance->currentLvStarNum = starNum;
  for (int i = 0; i < static_cast<int>(startArr.size()); ++i) {
    engine::GameObject* icon = startArr[i];
    if (!icon) continue;
    const bool isShown = i < starNum;
    const char* mark = isShown ? kShownMark : kHiddenMark;
    // Without this check each score update would restart the pop. Going from 0.1 to 0.6 renames
    // and animates icons 0 and 1 and leaves icon 2 alone if it is already marked hidden.
    if (icon->name == mark) continue;
    icon->name = mark;
    if (isShown)
      engine::DOScale(icon, engine::Vec3{1, 1, 1}, 0.2f)->SetEase(engine::Ease::OutBack);
    else
      engine::DOScale(icon, engine::Vec3{0, 0, 0}, 0.2f)->SetEase(engine::Ease::InBack);
  }
}

}  // namespace game
