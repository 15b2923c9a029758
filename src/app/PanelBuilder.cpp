// The panels: each one a hidden child of the panels holder with its
// background, its title and an empty "Content" child that the panel's
// owner fills; the rating and share panels with their buttons; the new-skin
// panel's close; and the dark backdrop that lies behind the current panel.
// The rating and share panels block the presses around them themselves.
#include <string>
#include <vector>

#include "app/LayoutKit.h"
#include "app/PicturesWhileOpen.h"
#include "app/Settings.h"
#include "app/UiBuilders.h"
#include "engine/Scene.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/NewSkinPanel.h"
#include "game/RatePanel.h"
#include "game/SharePanel.h"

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

// A panel shell: its frame (background, header ribbon, "Title"), and "Content".
GameObject* Shell(engine::Scene& scene, GameObject* panels, const std::string& name,
                  const std::string& title,
                  engine::Vec2 size = {UiLayout::kPanelWidth, UiLayout::kPanelHeight}) {
  GameObject* panel = layout::AddPanelFrame(scene, panels, name, title, size);
  Child(scene, panel, "Content");
  panel->SetActive(false);
  return panel;
}

}  // namespace

GameObject* ContentOf(GameObject* panel) {
  return panel ? panel->Find("Content") : nullptr;
}

engine::Text* Message(engine::Scene& scene, GameObject* content, const std::string& picture,
                      const std::string& text, const MessagePlace& place) {
  AddPicture(Child(scene, content, "icon", {0, place.iconY}), picture,
             {place.iconSize, place.iconSize})
      ->preserveAspect = true;
  engine::Text* tx = AddText(Child(scene, content, "message", {0, place.textY}), Tr(text),
                             place.fontSize, place.textSize, palette::kDarkText);
  tx->wrap = true;
  return tx;
}

void BuildPanels(engine::Scene& scene, UiLayers& ui) {
  game::GamePlay& gp = *ui.gamePlay;
  game::GameUI& gui = *ui.gui;
  GameObject* panels = ui.panels;

  // The backdrop covers any screen shape and takes the presses meant for the
  // screen behind; ShowDarkBG moves it behind the panel.
  GameObject* dark = Child(scene, panels, "darkBg");
  gui.darkBg =
      layout::AddImage(dark, {UiLayout::kCoverSize, UiLayout::kCoverSize}, engine::Color::Clear());
  gui.darkBg->raycastTarget = true;
  dark->SetActive(false);

  gp.winPanel = Shell(scene, panels, "WinPanel", "Level Complete!");
  gp.levelFailedPanel = Shell(scene, panels, "LevelFailedPanel", "Level Failed");
  gp.outOfBoxPanel = Shell(scene, panels, "OutOfBoxPanel", "Out of Room");
  gp.pausePanel = Shell(scene, panels, "PausePanel", "Paused", {820, 1040});
  gp.boosterShop = Shell(scene, panels, "BoosterShop", "Boosters", {820, 900});
  gp.howToPlayPanel = Shell(scene, panels, "HowToPlayPanel", "How to Play");

  GameObject* skin = Shell(scene, panels, "NewSkinPanel", "New Skin!");
  auto* newSkin = skin->AddComponent<game::NewSkinPanel>();
  newSkin->links = ui.Links();
  KeepSkinBackgrounds(*skin->AddComponent<PicturesWhileOpen>(), [] {
    const int k = game::NewSkinPanel::AnnouncedSkin();
    return k >= 0 ? std::vector<int>{k} : std::vector<int>{};
  });
  // The rays shine from behind the card: drawn first, the thumbnail stays clear.
  AddPicture(Child(scene, ContentOf(skin), "glow", {0, 90}), "rays", {720, 720});
  GameObject* card = Child(scene, ContentOf(skin), "skinCard", {0, 90});
  newSkin->skinCard = AddPicture(card, "skin_icon_2", {440, 440});
  engine::Text* newSkinTx =
      AddText(Child(scene, ContentOf(skin), "message", {0, -230}), Tr("A new background is yours!"),
              46, {800, 80}, palette::kDarkText);
  newSkinTx->bold = true;
  newSkinTx->shrinkToFit = true;
  engine::Button* apply =
      AddButton(scene, skin, "ApplyBtn", {180, -440}, {340, 136}, "button_green", "ApplyBtnClick",
                [newSkin] { newSkin->ApplyBtnClick(); });
  AddLabel(scene, &apply->gameObject(), Tr("Apply"), 56);
  apply->isKeyDefault = true;
  engine::Button* skinClose =
      AddButton(scene, skin, "CloseBtn", {-180, -440}, {340, 136}, "button_blue", "CloseBtnClick",
                [newSkin] { newSkin->CloseBtnClick(); });
  AddLabel(scene, &skinClose->gameObject(), Tr("Later"), 56);
  gp.newSkinPanel = skin;

  // The rating panel slides in over whatever is shown, with a dimmed sheet
  // of its own behind it (the backdrop belongs to the panel stack).
  gp.ratePanel = Shell(scene, panels, "RatePanel", "Enjoying the game?", {840, 760});
  layout::AddDimSheet(scene, gp.ratePanel);
  GameObject* rateContent = ContentOf(gp.ratePanel);
  Message(scene, rateContent, "rate", "A few stars on the store help us a lot!", kCentredMessage);
  const Settings& settings = Settings::Shared();
  auto* ratePanel = gp.ratePanel->AddComponent<game::RatePanel>();
  ratePanel->links = ui.Links();
  ratePanel->storeURL = settings.GetString("rateStoreURL").value_or("");
  engine::Button* rate =
      AddButton(scene, rateContent, "RateBtn", {180, -250}, {340, 130}, "button_green",
                "RateBtnClick", [ratePanel] { ratePanel->RateBtnClick(); });
  AddLabel(scene, &rate->gameObject(), Tr("Rate"), 50);
  engine::Button* later =
      AddButton(scene, rateContent, "LaterBtn", {-180, -250}, {340, 130}, "button_blue",
                "RatePanelLaterBtnClick", [&gp] { gp.RatePanelLaterBtnClick(); });
  AddLabel(scene, &later->gameObject(), Tr("Later"), 50);

  // The share panel stands beside the win panel.
  gp.sharePanel = Shell(scene, panels, "SharePanel", "Share the Fun", {840, 760});
  layout::AddDimSheet(scene, gp.sharePanel);
  auto* share = gp.sharePanel->AddComponent<game::SharePanel>();
  share->links = ui.Links();
  share->playStoreURL = settings.GetString("sharePlayStoreURL").value_or("");
  share->appStoreURL = settings.GetString("shareAppStoreURL").value_or("");
  GameObject* shareContent = ContentOf(gp.sharePanel);
  Message(scene, shareContent, "party", "Fifty more levels done! Tell your friends.",
          kCentredMessage);
  engine::Button* shareBtn =
      AddButton(scene, shareContent, "ShareBtn", {180, -250}, {340, 130}, "button_green",
                "ShareContentShareBtnClick", [share] { share->ShareContentShareBtnClick(); });
  AddLabel(scene, &shareBtn->gameObject(), Tr("Share"), 50);
  engine::Button* no = AddButton(scene, shareContent, "NoBtn", {-180, -250}, {340, 130},
                                 "button_blue", "NoBtnClick", [share] { share->NoBtnClick(); });
  AddLabel(scene, &no->gameObject(), Tr("No"), 50);
}

}  // namespace app
