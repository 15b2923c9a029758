// The start screen: the title hanging from the top edge with the rate
// button, and at the bottom the Play button (showing the level it
// continues at), the level select button and the sound, music and skins
// buttons.
#include <string>

#include "app/LayoutKit.h"
#include "app/UiBuilders.h"
#include "engine/Localization.h"
#include "engine/Scene.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/StartScene.h"

namespace app {

using engine::GameObject;
using layout::AddButton;
using layout::AddImage;
using layout::AddLabel;
using layout::AddText;
using layout::Child;
namespace palette = layout::palette;

namespace {

// A round switch with its picture and the "offLine" mark shown while it is off.
engine::Image* AddSwitch(engine::Scene& scene, GameObject* parent, const std::string& name,
                         engine::Vec2 pos, const std::string& handler, std::function<void()> fn) {
  engine::Button* b =
      AddButton(scene, parent, name, pos, {150, 150}, palette::kBlue, handler, std::move(fn));
  engine::Image* img = AddImage(Child(scene, &b->gameObject(), "img"), {100, 100});
  GameObject* off = Child(scene, &b->gameObject(), "offLine");
  AddImage(off, {120, 14}, palette::kRed)->gameObject().localRotation = 45;
  off->SetActive(false);
  return img;
}

}  // namespace

void BuildStartScreen(engine::Scene& scene, UiLayers& ui) {
  game::GamePlay& gp = *ui.gamePlay;
  game::GameUI& gui = *ui.gui;
  GameObject* screen = gp.startScene;
  screen->AddComponent<game::StartScene>()->levelScene = gp.levelScene;

  GameObject* topAnchor = Child(scene, screen, "TopAnchor", {0, UiLayout::kTop});
  GameObject* bottomAnchor = Child(scene, screen, "BottomAnchor", {0, UiLayout::kBottom});

  gp.startSceneTopPart = Child(scene, topAnchor, "startSceneTopPart");
  GameObject* title = Child(scene, gp.startSceneTopPart, "Title", {0, -420});
  AddText(title, engine::Localization::Term("App_Name"), 130, {1000, 200}, palette::kCream)
      ->outline = true;
  AddText(Child(scene, gp.startSceneTopPart, "Subtitle", {0, -560}), "match three, clear the stack",
          46, {900, 80}, palette::kCream);
  engine::Button* rate =
      AddButton(scene, gp.startSceneTopPart, "RateGameBtn", {420, -110}, {130, 130},
                palette::kOrange, "ShowRatePanel", [&gp] { gp.ShowRatePanel(); });
  gui.rateGameBtn = &rate->gameObject();
  gui.rateGameBtn->SetActive(false);  // shown once the UI root is initialised

  gp.startSceneBottomPart = Child(scene, bottomAnchor, "startSceneBottomPart");
  GameObject* bottom = gp.startSceneBottomPart;
  engine::Button* play = AddButton(scene, bottom, "PlayBtn", {0, 620}, {560, 200}, palette::kGreen,
                                   "PlayBtnClick", [&gp] { gp.PlayBtnClick(); });
  AddText(Child(scene, &play->gameObject(), "Label", {0, 25}), "Play", 84, {520, 110});
  gui.playBtnLvTx = AddText(Child(scene, &play->gameObject(), "playBtnLvTx", {0, -55}), "Level 01",
                            40, {520, 60});

  engine::Button* levels =
      AddButton(scene, bottom, "LevelSceneBtn", {0, 400}, {440, 130}, palette::kBlue,
                "LevelSceneBtnClick", [&gp] { gp.LevelSceneBtnClick(); });
  AddLabel(scene, &levels->gameObject(), "Levels", 56);

  gui.soundBtnImg = AddSwitch(scene, bottom, "SoundBtn", {-330, 180}, "StartSceneSoundBtnClick",
                              [&gui] { gui.StartSceneSoundBtnClick(); });
  gui.musicBtnImg = AddSwitch(scene, bottom, "MusicBtn", {-150, 180}, "StartSceneMusicBtnClick",
                              [&gui] { gui.StartSceneMusicBtnClick(); });

  // The skins panel binds this button; the alert reminds of skins not yet looked at.
  engine::Button* skins =
      AddButton(scene, bottom, "SkinBtn", {330, 180}, {150, 150}, palette::kPurple, "", nullptr);
  GameObject* alert = Child(scene, &skins->gameObject(), "skinBtnAlert", {55, 55});
  AddImage(alert, {44, 44}, palette::kRed);
  AddText(Child(scene, alert, "mark"), "!", 34, {44, 44});
  alert->SetActive(false);
  gui.skinBtnAlert = alert;
  // Shown with the rest of the interface once the UI root is initialised.
  skins->gameObject().SetActive(false);
  gui.uiArr.push_back(&skins->gameObject());
}

}  // namespace app
