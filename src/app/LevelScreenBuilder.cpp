// The level select screen's frame: its title, the star total, the back
// button and the scrolling area whose container receives the level cells.
#include "app/LayoutKit.h"
#include "app/UiBuilders.h"
#include "engine/Scene.h"
#include "game/GamePlay.h"

namespace app {

using engine::GameObject;
using layout::AddButton;
using layout::AddImage;
using layout::AddText;
using layout::Child;
namespace palette = layout::palette;

void BuildLevelScreen(engine::Scene& scene, UiLayers& ui) {
  game::GamePlay& gp = *ui.gamePlay;
  GameObject* screen = gp.levelScene;
  GameObject* top = Child(scene, screen, "TopAnchor", {0, UiLayout::kTop});
  AddImage(Child(scene, top, "Header", {0, -110}), {1040, 170}, {1, 1, 1, 0.85f});
  AddText(Child(scene, top, "Title", {0, -110}), "Levels", 72, {600, 110}, palette::kDarkText);
  AddText(Child(scene, top, "starTx", {360, -110}), "0/0", 44, {240, 80}, palette::kDarkText);
  engine::Button* back =
      AddButton(scene, top, "BackBtn", {-430, -110}, {130, 130}, palette::kOrange,
                "LevelSceneBackBtnClick", [&gp] { gp.LevelSceneBackBtnClick(); });
  layout::AddLabel(scene, &back->gameObject(), "<", 72);

  // The scrolling list fills the screen below the header; the cells come with the level map.
  GameObject* scroll = Child(scene, screen, "ScrollView", {0, -110});
  AddImage(scroll, {1000, 1600}, {1, 1, 1, 0.25f});
  GameObject* viewport = Child(scene, scroll, "Viewport");
  Child(scene, viewport, "lvCellContainer", {0, 760});
}

}  // namespace app
