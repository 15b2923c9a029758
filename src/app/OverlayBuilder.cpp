// Above everything: the loading page shown until the ad manager starts, the
// loading indicator shown while a rewarded video is requested, the short
// notice, and the hand
// that follows the pointer (the space key shows it, for recordings).
#include <memory>

#include "app/LayoutKit.h"
#include "app/UiBuilders.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/render/Pictures.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/LoadingPanel.h"

namespace app {

using engine::GameObject;
using layout::AddPicture;
using layout::AddText;
using layout::Child;
using layout::Tr;
namespace palette = layout::palette;

namespace {

// A ring that turns once a second while it is shown.
GameObject* Spinner(engine::Scene& scene, GameObject* parent, const std::string& name,
                    engine::Vec2 pos) {
  GameObject* ring = Child(scene, parent, name, pos);
  AddPicture(ring, "loading_ring", {150, 150});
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
  // The loading page takes every press until it goes.
  GameObject* page = layout::Stretched(scene, ui.overlay, "LoadPage");
  layout::AddImage(page, {UiLayout::kCanvasWidth, UiLayout::kCanvasHeight},
                   {0.45f, 0.75f, 0.98f, 1})
      ->raycastTarget = true;
  // The sky in its own shape, covering the page on any screen.
  GameObject* sky = layout::Stretched(scene, page, "sky");
  sky->GetComponent<engine::RectTransform>()->coverAspect =
      UiLayout::kCanvasWidth / UiLayout::kCanvasHeight;
  layout::AddImage(sky, {UiLayout::kCanvasWidth, UiLayout::kCanvasHeight})->sprite =
      engine::Pictures::Get("skin_0");
  engine::Text* title = AddText(Child(scene, page, "title", {0, 200}), Tr("App_Name"), 130,
                                {1000, 190}, palette::kCream);
  title->bold = true;
  title->outline = true;
  title->outlineColor = {0.55f, 0.27f, 0.1f, 1};
  Spinner(scene, page, "loading", {0, -150});
  ui.loadPage = page;

  GameObject* icon = Child(scene, ui.overlay, "loadingIcon");
  layout::AddImage(icon, {UiLayout::kCoverSize, UiLayout::kCoverSize}, palette::kDim)
      ->raycastTarget = true;
  Spinner(scene, icon, "ring", {0, 40});
  AddText(Child(scene, icon, "text", {0, -110}), Tr("Loading…"), 48, {500, 80})->bold = true;
  icon->SetActive(false);
  ui.gamePlay->loadingIcon = icon;

  // A short message over everything, such as "no video right now"; presses
  // go through it.
  GameObject* notice = Child(scene, ui.overlay, "notice", {0, -690});
  layout::AddImage(notice, {960, 130}, {0.12f, 0.08f, 0.2f, 0.85f});
  engine::Text* noticeTx =
      AddText(Child(scene, notice, "text"), "", 44, {900, 110}, palette::kCream);
  noticeTx->bold = true;
  noticeTx->wrap = true;  // two lines before it shrinks
  noticeTx->shrinkToFit = true;
  notice->SetActive(false);
  ui.gui->noticeBox = notice;
  ui.gui->noticeTx = noticeTx;

  GameObject* hand = Child(scene, ui.overlay, "handImg");
  AddPicture(hand, "hand", {140, 140});
  hand->SetActive(false);
  ui.gui->handImg = hand;
}

}  // namespace app
