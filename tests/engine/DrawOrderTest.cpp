// The scene draw pass: sorting layers, sorting orders, hierarchy order,
// canvases with a sorting override (added and removed while running).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Pictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

// Builds small scenes, runs the real draw pass into a renderer that only records, and compares the
// recorded object names, back to front, with the expected order. Sprites bring their own layer and
// order, while widgets take theirs from a canvas above them, and an overriding canvas moves its
// whole subtree as one group. Most tests change a component and draw again, so they also show that
// the order is worked out afresh each frame. The later tests look at the recorded transforms and
// colours instead of the names.
class DrawOrder : public ::testing::Test {
 protected:
  Application app;
  Scene& scene = app.scene();
  // With this size one world unit is 100 pixels and the screen centre is (540, 960), which the
  // transform test relies on.
  NullRenderer renderer{1080, 1920};
  DrawList list;

  GameObject* Sprite(const std::string& name, const std::string& layer, int order,
                     GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Pictures::Get("white");
    sr->sortingLayerName = layer;
    sr->sortingOrder = order;
    return o;
  }
  GameObject* Widget(const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent);
    o->AddComponent<Image>();
    return o;
  }
  // Draws one frame and lists its objects, first drawn first, so a later name covers an earlier
  // one. Tests that need more than names call this and then read renderer.drawn, which holds the
  // latest frame only.
  std::vector<std::string> Drawn() {
    DrawScene(app, renderer, list);
    std::vector<std::string> names;
    for (auto& it : renderer.drawn) names.push_back(it.object->name);
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(DrawOrder, LayerThenOrderThenHierarchy) {
  Sprite("tutorial", "tutorial", -50);
  Sprite("ui", "UI", 0);
  Sprite("tileHigh", "tile", 11);
  Sprite("tileLow", "tile", 9);
  Sprite("default", "Default", 500);
  GameObject* a = Sprite("tieFirst", "tile", 10);
  Sprite("tieChild", "tile", 10, a);
  Sprite("tieSecond", "tile", 10);
  // The layer outweighs the order: "default" comes first despite 500 and "tutorial" last despite
  // -50. The three tiles at order 10 are tied and fall back to the hierarchy, a parent before its
  // child and that child before the next root object.
  EXPECT_EQ(Drawn(), (Names{"default", "tileLow", "tieFirst", "tieChild", "tieSecond", "tileHigh",
                            "ui", "tutorial"}));
}

TEST_F(DrawOrder, LiftedTileAndInactiveObjects) {
  GameObject* t1 = Sprite("t1", "tile", 5);
  Sprite("t2", "tile", 20);
  GameObject* hiddenParent = scene.CreateObject("hidden");
  Sprite("underHidden", "UI", 0, hiddenParent);
  hiddenParent->SetActive(false);
  t1->GetComponent<SpriteRenderer>()->sortingOrder = 1000;  // lifted under the finger
  // "underHidden" is active itself but has an inactive parent, so it is not drawn.
  EXPECT_EQ(Drawn(), (Names{"t2", "t1"}));
}

TEST_F(DrawOrder, LayerListIsConfigurable) {
  Sprite("a", "tile", 0);
  Sprite("b", "UI", 0);
  Sprite("unknown", "nosuchlayer", 0);
  SortingLayers::Set({"Default", "UI", "tile", "tutorial"});
  const Names swapped = Drawn();
  // The layer list is global, not part of the fixture, so the usual order has to be put back or
  // later tests would sort by the swapped one. The first result is captured before this for that
  // reason.
  SortingLayers::Set({"Default", "tile", "UI", "tutorial"});
  // A sprite whose layer is not in the list sorts with the first layer, so it stays at the back
  // under both lists.
  EXPECT_EQ(swapped, (Names{"unknown", "b", "a"}));
  EXPECT_EQ(Drawn(), (Names{"unknown", "a", "b"}));
}

TEST_F(DrawOrder, WidgetsFollowTheirCanvas) {
  GameObject* ui = scene.CreateObject("uiRoot");
  auto* c = ui->AddComponent<Canvas>();
  c->sortingLayerName = "UI";
  Widget("button", ui);
  Sprite("tileOnTop", "tile", 9999);
  Widget("noCanvas");  // no canvas: the first layer
  // The canvas has no sorting override, yet its layer applies to the button: "UI" beats the tile's
  // order of 9999 on a lower layer.
  EXPECT_EQ(Drawn(), (Names{"noCanvas", "tileOnTop", "button"}));
}

TEST_F(DrawOrder, CanvasOverrideAddedAndRemovedAtRunTime) {
  // The collect frame under a tutorial mask, lifted by its own canvas.
  GameObject* frame = scene.CreateObject("frameHolder");
  GameObject* tray = Widget("tray", frame);
  Sprite("frameTile", "UI", 20, frame);
  Sprite("mask", "tutorial", 0);
  // With no canvas the tray falls to the first layer, so it starts behind its sibling sprite on
  // "UI".
  EXPECT_EQ(Drawn(), (Names{"tray", "frameTile", "mask"}));

  auto* canvas = frame->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingLayerName = "tutorial";
  canvas->sortingOrder = 5;
  // Inside the canvas the sprite keeps its own order over the tray.
  EXPECT_EQ(Drawn(), (Names{"mask", "tray", "frameTile"}));

  canvas->enabled = false;
  // A disabled canvas counts as no canvas at all, and the order from before it was added returns.
  EXPECT_EQ(Drawn(), (Names{"tray", "frameTile", "mask"}));
  canvas->enabled = true;
  // Without the override the canvas still places its widgets, but not the sprites.
  canvas->overrideSorting = false;
  // The frame tile is back on its own "UI" layer below the mask, while the tray stays on
  // "tutorial" at order 5, above the mask's 0.
  EXPECT_EQ(Drawn(), (Names{"frameTile", "mask", "tray"}));
  // The tutorial's end takes the canvas away again.
  EXPECT_TRUE(frame->RemoveComponent<Canvas>());
  EXPECT_EQ(frame->GetComponent<Canvas>(), nullptr);
  EXPECT_FALSE(frame->RemoveComponent<Canvas>());
  // Removing the component restores the first order, with no trace of the canvas left in the
  // sorting.
  EXPECT_EQ(Drawn(), (Names{"tray", "frameTile", "mask"}));
  (void)tray;
}

TEST_F(DrawOrder, NestedOverrideWinsAndOrderSeparatesGroups) {
  GameObject* panels = scene.CreateObject("panels");
  auto* pc = panels->AddComponent<Canvas>();
  pc->overrideSorting = true;
  pc->sortingLayerName = "UI";
  pc->sortingOrder = 200;
  Widget("panel", panels);
  GameObject* booster = Widget("booster");
  auto* bc = booster->AddComponent<Canvas>();
  bc->sortingLayerName = "UI";
  bc->sortingOrder = 130;
  bc->overrideSorting = true;
  // Both groups are on "UI", so the canvas orders decide, 130 before 200, although the panels were
  // created first.
  EXPECT_EQ(Drawn(), (Names{"booster", "panel"}));
  bc->sortingOrder = 300;  // a booster lifted above the panel
  EXPECT_EQ(Drawn(), (Names{"panel", "booster"}));
}

TEST_F(DrawOrder, OverrideSortingReusesTheCanvasAndKeepsItsOrderUnlessGiven) {
  GameObject* booster = Widget("booster");
  Sprite("mask", "tutorial", 0);
  Canvas& made = OverrideSorting(*booster, "tutorial", 3);
  EXPECT_EQ(Drawn(), (Names{"mask", "booster"}));
  made.sortingOrder = -1;  // under the mask on its layer
  // The order is left out here, and -1 must survive. Were it reset to 3 or 0, the next checks
  // would notice.
  Canvas& again = OverrideSorting(*booster, "tutorial");
  EXPECT_EQ(&again, &made) << "an existing canvas is taken, not a second one added";
  EXPECT_EQ(again.sortingOrder, -1);
  EXPECT_EQ(Drawn(), (Names{"booster", "mask"}));
  made.overrideSorting = false;
  // The override was just switched off by hand; the call has to turn it on again as well as set
  // the new layer and order.
  OverrideSorting(*booster, "UI", 7);
  EXPECT_TRUE(made.overrideSorting);
  EXPECT_EQ(made.sortingLayerName, "UI");
  EXPECT_EQ(made.sortingOrder, 7);
}

TEST_F(DrawOrder, TransformsAndTintsReachTheBackend) {
  GameObject* parent = scene.CreateObject("parent");
  parent->localPosition = {1, 2, 0};
  parent->localScale = {2, 2, 1};
  GameObject* t = Sprite("tile", "tile", 0, parent);
  t->localPosition = {0.5f, 0, 0};
  t->localRotation = 90;
  auto* sr = t->GetComponent<SpriteRenderer>();
  sr->color = {0.5f, 0.5f, 0.5f, 1};
  sr->size = {1, 1};
  Drawn();
  ASSERT_EQ(renderer.drawn.size(), 1u);
  const DrawItem& it = renderer.drawn[0];
  EXPECT_EQ(it.color, (Color{0.5f, 0.5f, 0.5f, 1}));
  // The item carries its object's local-to-world matrix, and the list holds the camera's matrix
  // from the last draw; multiplied in this order they take local points to pixels.
  const Affine2 m = list.worldToScreen * it.world;
  // World centre (2, 2) lands 200 px right of and 200 px above the screen centre.
  const Vec2 c = m.Apply({0, 0});
  // The parent's scale applies to the child's offset: x is 1 + 2 * 0.5 = 2 and y stays 2. Screen y
  // grows downwards, so the height is subtracted.
  EXPECT_NEAR(c.x, 540 + 200, 0.01);
  EXPECT_NEAR(c.y, 960 - 200, 0.01);
  // Local x (1, 0) turned by 90 degrees points up the screen, doubled by the parent.
  const Vec2 x = m.ApplyVector({1, 0});
  EXPECT_NEAR(x.x, 0, 0.01);
  EXPECT_NEAR(x.y, -200, 0.01);
}

TEST_F(DrawOrder, PressedAndDisabledButtonsLookDifferent) {
  GameObject* b = Widget("btn");
  b->GetComponent<Image>()->size = {100, 100};
  auto* button = b->AddComponent<Button>();
  Drawn();
  // Taken as a copy, because the next draw replaces the recorded items.
  const Affine2 rest = renderer.drawn[0].world;
  button->isPressed = true;
  Drawn();
  EXPECT_LT(renderer.drawn[0].world.a, rest.a);  // shrunk while held
  EXPECT_LT(renderer.drawn[0].color.r, 1.f);
  button->isPressed = false;
  button->interactable = false;
  Drawn();
  // Disabling changes only the colour; the button is back at its resting scale.
  EXPECT_FLOAT_EQ(renderer.drawn[0].world.a, rest.a);
  EXPECT_NEAR(renderer.drawn[0].color.r, button->disabledTint.r, 1e-6);
}

TEST_F(DrawOrder, CanvasGroupFadesItsSubtree) {
  GameObject* g = scene.CreateObject("group");
  g->AddComponent<CanvasGroup>()->alpha = 0.25f;
  Widget("child", g)->GetComponent<Image>()->color = {1, 1, 1, 0.8f};
  Drawn();
  ASSERT_EQ(renderer.drawn.size(), 1u);
  // The group's alpha multiplies the child's own: 0.25 * 0.8 = 0.2. The group object has nothing
  // to draw, hence the single item.
  EXPECT_NEAR(renderer.drawn[0].color.a, 0.2f, 1e-6);
}

}  // namespace
