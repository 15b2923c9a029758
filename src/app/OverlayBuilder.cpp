// Above everything: the loading page shown until the ad manager starts, the
// loading indicator shown while a rewarded video is requested, and the hand
// that follows the pointer (the space key shows it, for recordings).
#include <memory>

#include "app/LayoutKit.h"
#include "app/UiBuilders.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/LoadingPanel.h"

namespace app {

using engine::GameObject;
using layout::AddImage;
using layout::AddText;
using layout::Child;
namespace palette = layout::palette;

namespace {

// A ring that turns once a second while it is shown.
GameObject* Spinner(engine::Scene& scene, GameObject* parent, const std::string& name,
                    engine::Vec2 pos) {
  GameObject* ring = Child(scene, parent, name, pos);
  AddImage(ring, {140, 140}, palette::kCream);
  AddImage(Child(scene, ring, "dot", {0, 55}), {34, 34}, palette::kOrange);
  auto* spin = ring->AddComponent<engine::TweenAnimation>();
  spin->kind = engine::TweenAnimation::Kind::Float;
  spin->getFloat = [ring] { return ring->localRotation; };
  spin->setFloat = [ring](float v) { ring->localRotation = v; };
  spin->endValue = {-360, 0, 0};
  spin->duration = 1;
  spin->ease = engine::Ease::Linear;
  spin->loops = -1;
  ring->AddComponent<game::LoadingPanel>();
  return ring;
}

}  // namespace

void BuildOverlays(engine::Scene& scene, UiLayers& ui) {
  GameObject* page = Child(scene, ui.overlay, "LoadPage");
  AddImage(page, {UiLayout::kCanvasHeight * 3, UiLayout::kCanvasHeight * 3},
           {0.35f, 0.62f, 0.85f, 1});
  AddText(Child(scene, page, "title", {0, 200}), "Stackmatch", 120, {1000, 180}, palette::kCream);
  Spinner(scene, page, "loading", {0, -150});
  ui.loadPage = page;

  GameObject* icon = Child(scene, ui.overlay, "loadingIcon");
  AddImage(icon, {300, 300}, {0, 0, 0, 0.55f});
  Spinner(scene, icon, "ring", {0, 0});
  icon->SetActive(false);
  ui.gamePlay->loadingIcon = icon;

  GameObject* hand = Child(scene, ui.overlay, "handImg");
  AddImage(hand, {120, 120}, {1, 0.85f, 0.7f, 1});
  hand->SetActive(false);
  ui.gui->handImg = hand;
}

}  // namespace app
