// The skins panel: twelve cells in a grid of three columns, each showing its
// skin's icon, greyed with a lock and the unlock level while locked; the
// frame that marks the chosen skin; the close button. It waits out of sight
// on the right until the start screen's skin button slides it in.
#include <string>

#include "app/LayoutKit.h"
#include "app/PicturesWhileOpen.h"
#include "app/UiBuilders.h"
#include "engine/Scene.h"
#include "game/GameConstants.h"
#include "game/GamePlay.h"
#include "game/SkinCell.h"
#include "game/SkinsPanel.h"

namespace app {

using engine::GameObject;
using layout::AddButton;
using layout::AddLabel;
using layout::AddPicture;
using layout::AddText;
using layout::Child;
using layout::Tr;
namespace palette = layout::palette;

namespace {

constexpr engine::Vec2 kPanelSize{1000, 1680};
constexpr engine::Vec2 kIconSize{230, 230};
constexpr float kColumnStep = 300, kRowStep = 310;
constexpr float kFirstRowY = 500;
constexpr int kColumns = 3;

game::SkinCell* Cell(engine::Scene& scene, GameObject* grid, game::SkinsPanel* panel, int i) {
  const int column = i % kColumns, row = i / kColumns;
  const engine::Vec2 pos{(static_cast<float>(column) - 1) * kColumnStep,
                         kFirstRowY - static_cast<float>(row) * kRowStep};
  engine::Button* b = AddButton(scene, grid, "SkinCell" + std::to_string(i), pos, kIconSize,
                                "skin_icon_" + std::to_string(i), "", nullptr);
  GameObject* o = &b->gameObject();
  auto* cell = o->AddComponent<game::SkinCell>();
  cell->index = i;
  cell->skinIcon = o->GetComponent<engine::Image>();
  b->AddHandler("CellBtnClick", i, [panel, cell] { panel->CellBtnClick(cell); });
  // The lock and the level that opens the skin, on a soft dark disc.
  cell->lockIcon = Child(scene, o, "lockIcon");
  AddPicture(Child(scene, cell->lockIcon, "disc"), "circle", {120, 120}, {0, 0, 0, 0.35f});
  AddPicture(Child(scene, cell->lockIcon, "lock"), "lock", {84, 84});
  GameObject* plate = Child(scene, cell->lockIcon, "plate", {0, -92});
  AddPicture(plate, "round_rect", {210, 56}, {0.2f, 0.12f, 0.3f, 0.72f});
  cell->unlockTx = AddText(Child(scene, plate, "unlockTx"), "", 32, {196, 52});
  cell->unlockTx->bold = true;
  cell->unlockTx->shrinkToFit = true;
  cell->lockIcon->SetActive(false);
  return cell;
}

}  // namespace

void BuildSkinsPanel(engine::Scene& scene, UiLayers& ui) {
  game::GamePlay& gp = *ui.gamePlay;
  // The panel takes the presses that land on it, so the start screen stays still.
  GameObject* panel = layout::AddPanelFrame(scene, ui.panels, "SkinsPanel", "Skins", kPanelSize);
  auto* skins = panel->AddComponent<game::SkinsPanel>();
  skins->links = ui.Links();
  KeepSkinBackgrounds(*panel->AddComponent<PicturesWhileOpen>(), UnlockedSkins);
  layout::AddDimSheet(scene, panel);
  const float headerY = kPanelSize.y / 2 - 20;
  engine::Text* hint = AddText(Child(scene, panel, "hint", {0, headerY - 130}),
                               Tr("Pick a background"), 42, {800, 70}, palette::kDarkText);
  hint->bold = true;

  GameObject* grid = Child(scene, panel, "Grid", {0, -40});
  for (int i = 0; i < game::kSkinCount; ++i)
    skins->skinCellArr.push_back(Cell(scene, grid, skins, i));
  // Drawn over the cells; it takes no press.
  skins->selectedFrame = Child(scene, grid, "selectedFrame");
  AddPicture(skins->selectedFrame, "select_frame", {kIconSize.x + 44, kIconSize.y + 44});

  engine::Button* close =
      AddButton(scene, panel, "CloseBtn", {0, -kPanelSize.y / 2 + 110}, {400, 136}, "button_red",
                "CloseBtnClick", [skins] { skins->CloseBtnClick(); });
  AddLabel(scene, &close->gameObject(), Tr("Close"), 56);
  panel->SetActive(false);
  gp.skinPanel = panel;

  if (GameObject* btn =
          gp.startSceneBottomPart ? gp.startSceneBottomPart->Find("SkinBtn") : nullptr)
    if (auto* b = btn->GetComponent<engine::Button>())
      b->AddHandler("SkinBtnClick", [&gp] { gp.SkinBtnClick(); });
}

}  // namespace app
