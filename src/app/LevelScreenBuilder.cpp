// The level select screen's frame: its title, the star total, the back
// button and the scrolling list whose container receives the level cells.
#include "app/LayoutKit.h"
#include "app/PlayScreenBuilder.h"
#include "app/UiBuilders.h"
#include "engine/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/GamePlay.h"

namespace app {

using engine::GameObject;
using layout::AddButton;
using layout::AddPicture;
using layout::AddText;
using layout::Child;
namespace palette = layout::palette;

void BuildLevelScreen(engine::Scene& scene, UiLayers& ui) {
  game::GamePlay& gp = *ui.gamePlay;
  GameObject* screen = gp.levelScene;
  GameObject* top = layout::Pinned(scene, screen, "TopAnchor", {0.5f, 1});
  AddPicture(Child(scene, top, "Header", {0, -115 + PlayLayout::kBarRise}), "topbar",
             {1600, 230 + 2 * PlayLayout::kBarRise});
  engine::Text* title =
      AddText(Child(scene, top, "Title", {0, -100}), "Levels", 72, {560, 110}, palette::kDarkText);
  title->bold = true;
  GameObject* stars = Child(scene, top, "Stars", {330, -100});
  AddPicture(Child(scene, stars, "star", {-90, 0}), "star", {70, 70});
  AddText(Child(scene, stars, "starTx", {40, 0}), "0/0", 44, {200, 80}, palette::kDarkText)->bold =
      true;
  engine::Button* back =
      AddButton(scene, top, "BackBtn", {-430, -100}, {130, 130}, "button_round_orange",
                "LevelSceneBackBtnClick", [&gp] { gp.LevelSceneBackBtnClick(); });
  layout::AddIcon(scene, &back->gameObject(), "back", 74);

  // The scrolling list fills the screen below the header; the cells come with the level map.
  GameObject* scroll = layout::Stretched(scene, screen, "ScrollView", {40, 40, 40, 250});
  AddPicture(scroll, "panel_inner", {1000, 1600}, {1, 1, 1, 0.6f})->raycastTarget = true;
  GameObject* viewport = layout::Stretched(scene, scroll, "Viewport", {20, 20, 20, 20});
  viewport->AddComponent<engine::RectMask>();
  GameObject* content = Child(scene, viewport, "lvCellContainer");
  auto* rt = content->AddComponent<engine::RectTransform>();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, 0};
  auto* grid = content->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {180, 190};
  grid->spacing = {26, 30};
  grid->padding = {20, 30, 20, 30};
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  grid->fitContent = true;
  auto* list = viewport->AddComponent<engine::ScrollRect>();
  list->content = content->ref();
}

}  // namespace app
