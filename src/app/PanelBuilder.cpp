// The panels: each one a hidden child of the panels holder with its
// background, its title and an empty "Content" child that the panel's
// owner fills; the rating and share panels with their buttons; the new-skin
// panel's close; and the dark backdrop that lies behind the current panel.
#include <string>

#include "app/LayoutKit.h"
#include "app/UiBuilders.h"
#include "engine/Scene.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/NewSkinPanel.h"
#include "game/SharePanel.h"

namespace app {

using engine::GameObject;
using layout::AddButton;
using layout::AddImage;
using layout::AddLabel;
using layout::AddText;
using layout::Child;
namespace palette = layout::palette;

namespace {

// A panel shell: background, header with the title, and "Content".
GameObject* Shell(engine::Scene& scene, GameObject* panels, const std::string& name,
                  const std::string& title,
                  engine::Vec2 size = {UiLayout::kPanelWidth, UiLayout::kPanelHeight}) {
  GameObject* panel = Child(scene, panels, name);
  AddImage(Child(scene, panel, "bg"), size, palette::kCream);
  GameObject* header = Child(scene, panel, "header", {0, size.y / 2 - 60});
  AddImage(header, {size.x - 80, 130}, palette::kOrange);
  AddText(Child(scene, header, "title"), title, 64, {size.x - 120, 110});
  Child(scene, panel, "Content");
  panel->SetActive(false);
  return panel;
}

}  // namespace

void BuildPanels(engine::Scene& scene, UiLayers& ui) {
  game::GamePlay& gp = *ui.gamePlay;
  game::GameUI& gui = *ui.gui;
  GameObject* panels = ui.panels;

  // The backdrop covers any screen shape; ShowDarkBG moves it behind the panel.
  GameObject* dark = Child(scene, panels, "darkBg");
  gui.darkBg = AddImage(dark, {UiLayout::kCanvasHeight * 3, UiLayout::kCanvasHeight * 3},
                        engine::Color::Clear());
  dark->SetActive(false);

  gp.winPanel = Shell(scene, panels, "WinPanel", "Level Complete!");
  gp.levelFailedPanel = Shell(scene, panels, "LevelFailedPanel", "Level Failed");
  gp.outOfBoxPanel = Shell(scene, panels, "OutOfBoxPanel", "Out of Room");
  gp.pausePanel = Shell(scene, panels, "PausePanel", "Paused", {820, 900});
  gp.boosterShop = Shell(scene, panels, "BoosterShop", "Boosters", {820, 900});
  gp.howToPlayPanel = Shell(scene, panels, "HowToPlayPanel", "How to Play");

  GameObject* skin = Shell(scene, panels, "NewSkinPanel", "New Skin!");
  auto* newSkin = skin->AddComponent<game::NewSkinPanel>();
  newSkin->skinCard = Child(scene, skin->Find("Content"), "skinCard");
  AddImage(newSkin->skinCard, {420, 640});
  engine::Button* skinClose =
      AddButton(scene, skin, "CloseBtn", {0, -470}, {340, 130}, palette::kGreen, "CloseBtnClick",
                [newSkin] { newSkin->CloseBtnClick(); });
  AddLabel(scene, &skinClose->gameObject(), "Great!", 56);
  gp.newSkinPanel = skin;

  // The rating panel slides in over whatever is shown, without the backdrop.
  gp.ratePanel = Shell(scene, panels, "RatePanel", "Enjoying the game?", {820, 700});
  GameObject* rateContent = gp.ratePanel->Find("Content");
  AddText(Child(scene, rateContent, "message", {0, 80}), "Tell us on the store!", 48, {700, 200},
          palette::kDarkText);
  engine::Button* rate = AddButton(scene, rateContent, "RateBtn", {160, -200}, {280, 120},
                                   palette::kGreen, "", nullptr);
  AddLabel(scene, &rate->gameObject(), "Rate", 52);
  engine::Button* later =
      AddButton(scene, rateContent, "LaterBtn", {-160, -200}, {280, 120}, palette::kBlue,
                "RatePanelLaterBtnClick", [&gp] { gp.RatePanelLaterBtnClick(); });
  AddLabel(scene, &later->gameObject(), "Later", 52);

  // The share panel stands beside the win panel.
  gp.sharePanel = Shell(scene, panels, "SharePanel", "Share the fun", {820, 700});
  auto* share = gp.sharePanel->AddComponent<game::SharePanel>();
  GameObject* shareContent = gp.sharePanel->Find("Content");
  AddText(Child(scene, shareContent, "message", {0, 80}), "Invite your friends to play!", 48,
          {700, 200}, palette::kDarkText);
  engine::Button* shareBtn = AddButton(scene, shareContent, "ShareBtn", {160, -200}, {280, 120},
                                       palette::kGreen, "", nullptr);
  AddLabel(scene, &shareBtn->gameObject(), "Share", 52);
  engine::Button* no = AddButton(scene, shareContent, "NoBtn", {-160, -200}, {280, 120},
                                 palette::kBlue, "NoBtnClick", [share] { share->NoBtnClick(); });
  AddLabel(scene, &no->gameObject(), "No", 52);
}

}  // namespace app
