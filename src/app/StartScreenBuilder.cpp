// The start screen: the title hanging from the top edge with the rate
// button, and at the bottom the Play button (showing the level it
// continues at), the level select button and the sound, music and skins
// buttons.
#include <string>

#include "app/LayoutKit.h"
#include "app/UiBuilders.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/render/Pictures.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/StartScene.h"

namespace app {

using engine::GameObject;
using layout::AddButton;
using layout::AddIcon;
using layout::AddLabel;
using layout::AddPicture;
using layout::AddSwitch;
using layout::AddText;
using layout::Child;
using layout::Tr;
namespace palette = layout::palette;

namespace {

// The title: three tiles of the game above the name, gently bobbing.
void BuildTitle(engine::Scene& scene, GameObject* top) {
  GameObject* tiles = Child(scene, top, "TitleTiles", {0, -330});
  const int kinds[3] = {1, 12, 7};
  for (int i = 0; i < 3; ++i) {
    GameObject* t =
        Child(scene, tiles, "tile" + std::to_string(i), {(i - 1) * 150.f, i == 1 ? 24.f : 0.f});
    t->localRotation = (i - 1) * -8.f;
    AddPicture(t, "tile_" + std::to_string(kinds[i]), {150, 156});
    auto* bob = t->AddComponent<engine::TweenAnimation>();
    bob->kind = engine::TweenAnimation::Kind::LocalMove;
    bob->endValue = {t->localPosition.x, t->localPosition.y + 18, 0};
    bob->duration = 1.2f + 0.2f * static_cast<float>(i);
    bob->ease = engine::Ease::InOutSine;
    bob->loops = -1;
    bob->loopType = engine::LoopType::Yoyo;
  }
  engine::Text* name = AddText(Child(scene, top, "Title", {0, -520}), Tr("App_Name"), 132,
                               {1000, 190}, palette::kCream);
  // Both stand on the skin itself: light letters in a dark outline read over
  // every scene, from the clear sky to the night.
  constexpr engine::Color kEdge{0.42f, 0.2f, 0.07f, 1};
  name->bold = true;
  name->outline = true;
  name->outlineColor = kEdge;
  name->outlineWidth = 7;
  engine::Text* sub = AddText(Child(scene, top, "Subtitle", {0, -640}),
                              Tr("Match three. Clear the stack."), 46, {1000, 76}, palette::kCream);
  sub->bold = true;
  sub->shrinkToFit = true;
  sub->outline = true;
  sub->outlineColor = kEdge;
  sub->outlineWidth = 4;
}

}  // namespace

void BuildStartScreen(engine::Scene& scene, UiLayers& ui) {
  game::GamePlay& gp = *ui.gamePlay;
  game::GameUI& gui = *ui.gui;
  GameObject* screen = gp.startScene;
  screen->AddComponent<game::StartScene>()->levelScene = gp.levelScene;

  GameObject* topAnchor = layout::Pinned(scene, screen, "TopAnchor", {0.5f, 1});
  GameObject* bottomAnchor = layout::Pinned(scene, screen, "BottomAnchor", {0.5f, 0});

  gp.startSceneTopPart = Child(scene, topAnchor, "startSceneTopPart");
  BuildTitle(scene, gp.startSceneTopPart);
  engine::Button* rate =
      AddButton(scene, gp.startSceneTopPart, "RateGameBtn", {420, -110}, {130, 130},
                "button_round_orange", "ShowRatePanel", [&gp] { gp.ShowRatePanel(); });
  AddIcon(scene, &rate->gameObject(), "rate", 74);
  gui.rateGameBtn = &rate->gameObject();
  gui.rateGameBtn->SetActive(false);  // shown once the UI root is initialised

  gp.startSceneBottomPart = Child(scene, bottomAnchor, "startSceneBottomPart");
  GameObject* bottom = gp.startSceneBottomPart;
  engine::Button* play = AddButton(scene, bottom, "PlayBtn", {0, 650}, {600, 220}, "button_green",
                                   "PlayBtnClick", [&gp] { gp.PlayBtnClick(); });
  play->isKeyDefault = true;
  AddLabel(scene, &play->gameObject(), Tr("Play"), 92, {0, 28})->size = {520, 110};
  engine::Text* lv =
      AddLabel(scene, &play->gameObject(), game::GameUI::LevelLabelText(1), 42, {0, -56});
  lv->size = {520, 60};
  lv->gameObject().name = "playBtnLvTx";
  gui.playBtnLvTx = lv;
  auto* pulse = play->gameObject().AddComponent<engine::TweenAnimation>();
  pulse->kind = engine::TweenAnimation::Kind::Scale;
  pulse->endValue = {1.05f, 1.05f, 1};
  pulse->duration = 0.8f;
  pulse->ease = engine::Ease::InOutSine;
  pulse->loops = -1;
  pulse->loopType = engine::LoopType::Yoyo;

  engine::Button* levels =
      AddButton(scene, bottom, "LevelSceneBtn", {0, 420}, {460, 140}, "button_blue",
                "LevelSceneBtnClick", [&gp] { gp.LevelSceneBtnClick(); });
  AddIcon(scene, &levels->gameObject(), "map", 70, {-150, 4});
  AddLabel(scene, &levels->gameObject(), Tr("Levels"), 58, {40, 0})->size = {300, 100};

  gui.soundBtnImg = AddSwitch(scene, bottom, "SoundBtn", {-340, 180}, "sound",
                              "StartSceneSoundBtnClick", [&gui] { gui.StartSceneSoundBtnClick(); });
  gui.musicBtnImg = AddSwitch(scene, bottom, "MusicBtn", {-160, 180}, "music",
                              "StartSceneMusicBtnClick", [&gui] { gui.StartSceneMusicBtnClick(); });

  // The skins panel binds this button; the alert reminds of skins not yet looked at.
  engine::Button* skins = AddButton(scene, bottom, "SkinBtn", {340, 180}, {150, 150},
                                    "button_round_purple", "", nullptr);
  AddIcon(scene, &skins->gameObject(), "skins", 84);
  GameObject* alert = Child(scene, &skins->gameObject(), "skinBtnAlert", {54, 54});
  AddPicture(alert, "badge", {56, 56});
  AddText(Child(scene, alert, "mark"), "!", 38, {56, 56})->bold = true;
  alert->SetActive(false);
  gui.skinBtnAlert = alert;
  // Shown with the rest of the interface once the UI root is initialised.
  skins->gameObject().SetActive(false);
  gui.uiArr.push_back(&skins->gameObject());
}

}  // namespace app
