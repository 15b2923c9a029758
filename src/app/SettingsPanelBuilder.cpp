// The settings panel: a card of rows over its own dimmed backdrop, opened by
// a round button on the start screen and one on the pause panel. Each row is
// a name on the left and its control on the right: switches for sound,
// music and animations, buttons naming the text size, the language (with a
// note while the next start will change it) and the window mode.
#include <string>

#include "app/LayoutKit.h"
#include "app/UiBuilders.h"
#include "engine/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/GamePlay.h"
#include "game/SettingsPanel.h"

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

constexpr engine::Vec2 kCardSize{900, 1460};
constexpr float kFirstRowY = 440, kRowStep = 170, kNameX = -190, kControlX = 215;

float RowY(int row) {
  return kFirstRowY - kRowStep * static_cast<float>(row);
}

void RowName(engine::Scene& scene, GameObject* card, float y, const std::string& term) {
  engine::Text* tx = AddText(Child(scene, card, term + "Name", {kNameX, y}), Tr(term), 48,
                             {420, 80}, palette::kDarkText);
  tx->bold = true;
  tx->align = engine::Text::Align::Left;
  tx->shrinkToFit = true;
}

GameObject* Switch(engine::Scene& scene, GameObject* card, int row, const std::string& name,
                   const std::string& picture, const std::string& handler,
                   std::function<void()> fn) {
  engine::Image* img = layout::AddSwitch(scene, card, name, {kControlX + 105, RowY(row)}, picture,
                                         handler, std::move(fn));
  return img->gameObject().parent();
}

engine::Text* Choice(engine::Scene& scene, GameObject* parent, const std::string& name,
                     engine::Vec2 pos, const std::string& handler, std::function<void()> fn) {
  engine::Button* b =
      AddButton(scene, parent, name, pos, {420, 120}, "button_blue", handler, std::move(fn));
  engine::Text* tx = AddLabel(scene, &b->gameObject(), "", 38);
  tx->size = {380, 90};
  tx->shrinkToFit = true;
  return tx;
}

}  // namespace

void BuildSettingsPanel(engine::Scene& scene, UiLayers& ui) {
  game::GamePlay& gp = *ui.gamePlay;
  GameObject* panel = Child(scene, ui.panels, "SettingsPanel");
  // Its own backdrop dims whatever lies behind and takes the presses there.
  layout::AddImage(Child(scene, panel, "backdrop"), {UiLayout::kCoverSize, UiLayout::kCoverSize},
                   {0, 0, 0, 0.55f})
      ->raycastTarget = true;
  GameObject* card = Child(scene, panel, "card");
  AddPicture(Child(scene, card, "bg"), "panel", kCardSize)->raycastTarget = true;
  const engine::Vec2 headerPos{0, kCardSize.y / 2 - 20};
  AddPicture(Child(scene, card, "header", headerPos), "panel_header", {680, 140});
  engine::Text* title =
      AddText(Child(scene, card, "Title", {0, headerPos.y + 6}), Tr("Settings"), 62, {620, 100});
  title->bold = true;
  title->shrinkToFit = true;
  title->outline = true;
  title->outlineColor = palette::kShadow;

  auto* settings = panel->AddComponent<game::SettingsPanel>();
  settings->links = ui.Links();
  RowName(scene, card, RowY(0), "Sound");
  settings->soundBtn = Switch(scene, card, 0, "SoundBtn", "sound", "SettingsSoundBtnClick",
                              [settings] { settings->SettingsSoundBtnClick(); });
  RowName(scene, card, RowY(1), "Music");
  settings->musicBtn = Switch(scene, card, 1, "MusicBtn", "music", "SettingsMusicBtnClick",
                              [settings] { settings->SettingsMusicBtnClick(); });
  RowName(scene, card, RowY(2), "Animations");
  settings->motionBtn = Switch(scene, card, 2, "MotionBtn", "sparkles", "ReducedMotionBtnClick",
                               [settings] { settings->ReducedMotionBtnClick(); });
  RowName(scene, card, RowY(3), "Text size");
  settings->textSizeTx = Choice(scene, card, "TextSizeBtn", {kControlX, RowY(3)},
                                "TextSizeBtnClick", [settings] { settings->TextSizeBtnClick(); });
  RowName(scene, card, RowY(4), "Language");
  settings->languageTx = Choice(scene, card, "LanguageBtn", {kControlX, RowY(4)},
                                "LanguageBtnClick", [settings] { settings->LanguageBtnClick(); });
  settings->languageNoteTx = AddText(Child(scene, card, "languageNote", {0, RowY(4) - 95}),
                                     Tr("From the next start"), 34, {780, 50}, palette::kDarkText);
  settings->languageNoteTx->shrinkToFit = true;
  // Below the language's note; a run without a window hides the row.
  settings->windowRow = Child(scene, card, "windowRow", {0, RowY(5) - 50});
  RowName(scene, settings->windowRow, 0, "Window");
  settings->windowTx = Choice(scene, settings->windowRow, "WindowBtn", {kControlX, 0},
                              "WindowModeBtnClick", [settings] { settings->WindowModeBtnClick(); });

  engine::Button* close =
      AddButton(scene, card, "CloseBtn", {0, -kCardSize.y / 2 + 110}, {400, 136}, "button_red",
                "SettingsCloseBtnClick", [settings] { settings->SettingsCloseBtnClick(); });
  AddLabel(scene, &close->gameObject(), Tr("Close"), 56);
  close->isKeyDefault = true;
  panel->SetActive(false);

  // The round buttons that open it: on the start screen beside the music
  // switch, on the pause panel beside its switches.
  const auto opener = [&](GameObject* parent, engine::Vec2 pos, float size) {
    if (!parent) return;
    engine::Button* b =
        AddButton(scene, parent, "SettingsBtn", pos, {size, size}, "button_round_yellow",
                  "SettingsBtnClick", [settings] { settings->SettingsBtnClick(); });
    layout::AddIcon(scene, &b->gameObject(), "settings", size * 0.56f);
  };
  opener(gp.startSceneBottomPart, {160, 180}, 150);
  if (gp.pausePanel)
    if (GameObject* content = gp.pausePanel->Find("Content")) opener(content, {340, 225}, 120);
}

}  // namespace app
