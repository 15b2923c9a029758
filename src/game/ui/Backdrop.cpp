// The dark backdrop's place behind a panel and its fades.
#include "game/ui/Backdrop.h"

namespace game {

void Backdrop::ShowDarkBG(engine::GameObject* panel) {
  if (!darkBg || !panel || !panel->parent()) return;
  engine::GameObject& bg = darkBg->gameObject();
  if (bg.parent() != panel->parent()) bg.SetParent(panel->parent(), false);
  // Going to index 0 first puts the backdrop before the panel, so the panel's index counts it.
  // From [A, panel, backdrop] this gives [backdrop, A, panel]; the panel is at 2, and index 1
  // gives [A, backdrop, panel].
  bg.SetSiblingIndex(0);
  bg.SetSiblingIndex(panel->GetSiblingIndex() - 1);
  bg.SetActive(true);
  // Two fades would write the same colour, and a fade-out left running would hide the backdrop
  // again at its end.
  if (darkBgTween) darkBgTween->Kill();
  engine::Image* img = darkBg;
  darkBgTween = engine::DOColor(
      darkBg->weak_from_this(), [img] { return img->color; },
      [img](engine::Color c) { img->color = c; }, engine::Color{0, 0, 0, kDarkAlpha},
      kDarkFadeTime);
}

void Backdrop::CloseDarkBG() {
  if (!darkBg) return;
  if (darkBgTween) darkBgTween->Kill();
  engine::Image* img = darkBg;
  darkBgTween = engine::DOColor(
      darkBg->weak_from_this(), [img] { return img->color; },
      [img](engine::Color c) { img->color = c; }, engine::Color{0, 0, 0, 0}, kDarkFadeTime);
  darkBgTween->OnComplete([img] { img->gameObject().SetActive(false); });
}

}  // namespace game
