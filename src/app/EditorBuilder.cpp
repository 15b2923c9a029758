// The level editor's controls on the play screen. At the top: previous, the
// level number field and next, the kinds field and the tile count, with the
// live line under them. At the bottom: the layer being painted, the mode
// switch, save and playtest, the two level-file operations and a line of
// keys. The message strip hangs under the top bar. In the editor build the
// play controls get the Edit button that leads here.
#include <string>

#include "app/LayoutKit.h"
#include "app/PlayScreenBuilder.h"
#include "app/PlayShapeLayout.h"
#include "app/UiBuilders.h"
#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Scene.h"
#include "engine/ui/InputField.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/KeyboardPlay.h"
#include "game/Tutorial.h"
#include "game/editor/EditAlert.h"
#include "game/editor/EditPrompt.h"
#include "game/editor/LevelEditor.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vec2;
using layout::AddButton;
using layout::AddIcon;
using layout::AddLabel;
using layout::AddPicture;
using layout::AddText;
using layout::Child;
namespace palette = layout::palette;

std::string Term(const char* term) {
  return engine::Localization::Term(term);
}

// A caption above a number field; the field shows its text through a child Text.
engine::InputField* AddField(engine::Scene& scene, GameObject* parent, const std::string& name,
                             Vec2 pos, float width, const std::string& caption,
                             std::function<void()> onEnd) {
  engine::Text* cap = AddText(Child(scene, parent, name + "Caption", {pos.x, pos.y + 58}), caption,
                              28, {width + 40, 40}, palette::kDarkText);
  cap->bold = true;
  GameObject* o = Child(scene, parent, name, pos);
  AddPicture(o, "round_rect", {width, 78}, {1, 1, 1, 0.95f})->type = engine::Image::Type::Sliced;
  auto* field = o->AddComponent<engine::InputField>();
  field->size = {width, 78};
  field->contentType = engine::InputField::ContentType::IntegerNumber;
  field->characterLimit = 5;
  engine::Text* shown =
      AddText(Child(scene, o, "Text"), "", 46, {width - 16, 70}, palette::kDarkText);
  shown->bold = true;
  field->textComponent = shown->gameObject().RefOf(shown);
  field->onEndEdit = [onEnd = std::move(onEnd)](const std::string&) { onEnd(); };
  return field;
}

engine::Button* AddWideButton(engine::Scene& scene, GameObject* parent, const std::string& name,
                              Vec2 pos, Vec2 size, const std::string& picture,
                              const std::string& handler, std::function<void()> fn,
                              const std::string& label, int fontSize) {
  engine::Button* b = AddButton(scene, parent, name, pos, size, picture, handler, std::move(fn));
  AddLabel(scene, &b->gameObject(), label, fontSize)->size = {size.x - 30, size.y - 20};
  return b;
}

void BuildEditorTop(engine::Scene& scene, GameObject* top, game::GameUI& gui,
                    game::LevelEditor& editor) {
  AddPicture(Child(scene, top, "TopBar", {0, -150 + PlayLayout::kBarRise}), "topbar",
             {1600, 300 + 2 * PlayLayout::kBarRise})
      ->type = engine::Image::Type::Sliced;
  constexpr float rowY = -100;
  engine::Button* prev =
      AddButton(scene, top, "PreviousBtn", {-465, rowY}, {100, 100}, "button_round_blue",
                "PreviousBtnClick", [&gui] { gui.PreviousBtnClick(); });
  AddIcon(scene, &prev->gameObject(), "back", 56);
  gui.lvInputField = AddField(scene, top, "lvInputField", {-315, rowY}, 170, Term("Editor level"),
                              [&gui] { gui.LevelNumEditComplete(); });
  // The unsaved mark sits in the field's corner.
  editor.unsavedMarkTx =
      AddText(Child(scene, &gui.lvInputField->gameObject(), "unsavedMark", {70, 22}), "", 64,
              {40, 50}, {0.85f, 0.3f, 0.05f, 1});
  editor.unsavedMarkTx->bold = true;
  editor.unsavedMarkTx->richText = false;
  engine::Button* next =
      AddButton(scene, top, "NextLvBtn", {-165, rowY}, {100, 100}, "button_round_blue",
                "NextLvBtnClick", [&gui] { gui.NextLvBtnClick(); });
  AddIcon(scene, &next->gameObject(), "next", 56);
  gui.lvTileMaxCntInputField =
      AddField(scene, top, "lvTileMaxCntInputField", {30, rowY}, 130, Term("Kinds"),
               [&gui] { gui.LevelTileMaxTypeEditComplete(); });
  // The layer a press works on, under the level.
  editor.editLayerTx = AddText(Child(scene, top, "editLayerTx", {-315, rowY - 56}), "", 26,
                               {240, 32}, palette::kDarkText);
  editor.editLayerTx->bold = true;
  // What a player who has just started is dealt with that kind count.
  editor.dealtKindsTx = AddText(Child(scene, top, "dealtKindsTx", {30, rowY - 56}), "", 24,
                                {200, 30}, palette::kDarkText);
  editor.dealtKindsTx->shrinkToFit = true;
  editor.dealtKindsTx->richText = false;
  engine::Text* cap = AddText(Child(scene, top, "tileCntCaption", {330, rowY + 58}), Term("Tiles"),
                              28, {220, 40}, palette::kDarkText);
  cap->bold = true;
  GameObject* count = Child(scene, top, "tileCnt", {330, rowY});
  AddPicture(count, "round_rect", {220, 78}, {1, 1, 1, 0.6f})->type = engine::Image::Type::Sliced;
  gui.tileCntTx = AddText(Child(scene, count, "tileCntTx"), "0", 52, {200, 74}, {0, 0, 0, 1});
  gui.tileCntTx->bold = true;
  editor.editInfoTx =
      AddText(Child(scene, top, "editInfoTx", {0, -222}), "", 32, {1020, 96}, palette::kDarkText);
  editor.editInfoTx->shrinkToFit = true;
  editor.editInfoTx->richText = false;
  // The difficulty estimate under it, over the grid's empty top.
  editor.estimateTx =
      AddText(Child(scene, top, "estimateTx", {0, -296}), "", 28, {1000, 36}, palette::kDarkText);
  editor.estimateTx->shrinkToFit = true;
  editor.estimateTx->richText = false;
}

void BuildEditorBottom(engine::Scene& scene, GameObject* bottom, game::GameUI& gui,
                       game::LevelEditor& editor) {
  constexpr float rowY = 290;
  constexpr Vec2 big{320, 120};
  engine::Button* mode =
      AddButton(scene, bottom, "CreateModeBtn", {-350, rowY}, big, "button_orange", "", nullptr);
  engine::Text* modeTx =
      AddLabel(scene, &mode->gameObject(), Term(game::LevelEditor::ModeLabel()), 50);
  modeTx->size = {big.x - 30, big.y - 20};
  mode->AddHandler("CreateModeBtnClick", [&gui, modeTx] { gui.CreateModeBtnClick(modeTx); });
  editor.editModeTx = modeTx;
  modeTx->size = {big.x - 30, 64};
  modeTx->gameObject().localPosition = {0, 12, 0};
  // Under the mode, what a press of the button does.
  editor.modeActionTx =
      AddText(Child(scene, &mode->gameObject(), "modeActionTx", {0, -36}),
              Term(game::LevelEditor::ModeActionLabel()), 24, {big.x - 40, 30}, palette::kCream);
  editor.modeActionTx->shrinkToFit = true;
  editor.modeActionTx->richText = false;
  AddWideButton(
      scene, bottom, "LvSaveBtn", {0, rowY}, big, "button_green", "LvSaveBtnClick",
      [&gui] { gui.LvSaveBtnClick(); }, Term("Save"), 50);
  AddWideButton(
      scene, bottom, "TestLvBtn", {350, rowY}, big, "button_blue", "TestLvBtnClick",
      [&editor] { editor.TestLvBtnClick(); }, Term("Test"), 50);

  // The history and the level's own commands.
  constexpr Vec2 tool{235, 96};
  const struct {
    const char* name;
    const char* handler;
    void (game::LevelEditor::*act)();
    const char* label;
    const char* picture;
  } tools[] = {
      {"UndoBtn", "UndoBtnClick", &game::LevelEditor::UndoBtnClick, "Undo", "button_blue"},
      {"RedoBtn", "RedoBtnClick", &game::LevelEditor::RedoBtnClick, "Redo", "button_blue"},
      {"ClearBoardBtn", "ClearBoardBtnClick", &game::LevelEditor::ClearBoardBtnClick, "Clear",
       "button_orange"},
      {"RemoveLevelBtn", "RemoveLevelBtnClick", &game::LevelEditor::RemoveLevelBtnClick,
       "Remove level", "button_orange"},
  };
  float x = -382.5f;
  for (const auto& t : tools) {
    AddWideButton(
        scene, bottom, t.name, {x, 160}, tool, t.picture, t.handler,
        [&editor, act = t.act] { (editor.*act)(); }, Term(t.label), 30);
    x += 255;
  }
  constexpr Vec2 small{480, 80};
  AddWideButton(
      scene, bottom, "CombineBtn", {-255, 58}, small, "button_purple", "CombineBtnClick",
      [&editor] { editor.CombineBtnClick(); }, Term("Combine files"), 32);
  AddWideButton(
      scene, bottom, "AddLevelsBtn", {255, 58}, small, "button_purple", "AddLevelsBtnClick",
      [&editor] { editor.AddLevelsBtnClick(); }, Term("Make additional levels"), 32);

  engine::Text* help = AddText(Child(scene, bottom, "editHelpTx", {0, 412}), Term("Editor keys"),
                               26, {1000, 84}, palette::kCream);
  help->wrap = true;  // two lines where a language needs them
  help->shrinkToFit = true;
  help->richText = false;
  help->outline = true;
  help->outlineColor = palette::kShadow;
}

// The strip above the editor's bottom controls, clear of the board, over
// the line of keys while it shows; it takes no press.
void BuildEditAlert(engine::Scene& scene, GameObject* bottom) {
  GameObject* holder = Child(scene, bottom, "EditAlert", {0, 412});
  auto* alert = holder->AddComponent<game::EditAlert>();
  alert->content = Child(scene, holder, "content");
  alert->backImg =
      AddPicture(alert->content, "round_rect", {1000, 100}, game::EditAlert::kErrorColor);
  alert->backImg->type = engine::Image::Type::Sliced;
  alert->alertTx = AddText(Child(scene, alert->content, "alertTx"), "", 40, {960, 90});
  alert->alertTx->bold = true;
  alert->alertTx->shrinkToFit = true;
  alert->alertTx->richText = false;
  alert->content->SetActive(false);
  // Over the board's tiles and the grid, which reach up to the top bar.
  layout::DrawOn(holder, "UI", game::GamePlay::kLiftedBtnOrder);
}

// The margins beside the board: the layer list on the left (a button per
// layer, then hide and lock of the active one), the tools on the right.
void BuildEditorSides(engine::Scene& scene, GameObject* editUI, game::LevelEditor& editor) {
  GameObject* left = layout::Pinned(scene, editUI, "LeftAnchor", {0, 0.5f});
  GameObject* right = layout::Pinned(scene, editUI, "RightAnchor", {1, 0.5f});
  constexpr Vec2 size{112, 62};
  constexpr float step = 70, top = 390;
  for (int l = 0; l < game::LevelEditor::kMaxLayers; ++l) {
    engine::Button* b =
        AddButton(scene, left, "LayerBtn" + std::to_string(l),
                  {62, top - step * static_cast<float>(l)}, size, "button_blue", "", nullptr);
    b->AddHandler("LayerBtnClick", l, [&editor, l] { editor.LayerBtnClick(l); });
    editor.layerImgArr[l] = b->GetComponent<engine::Image>();
    editor.layerTxArr[l] = AddLabel(scene, &b->gameObject(), std::to_string(l), 34);
    editor.layerTxArr[l]->size = {size.x - 16, size.y - 12};
  }
  const float below = top - step * game::LevelEditor::kMaxLayers - 8;
  AddWideButton(
      scene, left, "LayerVisibleBtn", {62, below}, size, "button_orange", "LayerVisibleBtnClick",
      [&editor] { editor.LayerVisibleBtnClick(); }, Term("Hide"), 20);
  AddWideButton(
      scene, left, "LayerLockBtn", {62, below - step}, size, "button_orange", "LayerLockBtnClick",
      [&editor] { editor.LayerLockBtnClick(); }, Term("Lock"), 20);

  const struct {
    const char* name;
    const char* handler;
    void (game::LevelEditor::*act)();
    const char* label;
  } tools[] = {
      {"PaintToolBtn", "PaintToolBtnClick", &game::LevelEditor::PaintToolBtnClick, "Paint"},
      {"FillToolBtn", "FillToolBtnClick", &game::LevelEditor::FillToolBtnClick, "Fill"},
      {"SelectToolBtn", "SelectToolBtnClick", &game::LevelEditor::SelectToolBtnClick, "Select"},
      {"MirrorBtn", "MirrorBtnClick", &game::LevelEditor::MirrorBtnClick, "Mirror"},
      {"CopyBtn", "CopySelection", &game::LevelEditor::CopySelection, "Copy"},
      {"PasteBtn", "PasteAtPointer", &game::LevelEditor::PasteAtPointer, "Paste"},
  };
  float y = top;
  for (const auto& t : tools) {
    AddWideButton(
        scene, right, t.name, {-62, y}, size, "button_purple", t.handler,
        [&editor, act = t.act] { (editor.*act)(); }, Term(t.label), 20);
    y -= step;
  }
  const struct {
    const char* name;
    float factor;
    const char* label;
  } zooms[] = {{"ZoomInBtn", 1.25f, "+"}, {"ZoomOutBtn", 0.8f, "-"}};
  for (const auto& z : zooms) {
    AddWideButton(
        scene, right, z.name, {-62, y}, size, "button_blue", z.name,
        [&editor, f = z.factor] {
          const engine::Screen& screen = engine::App().screen();
          editor.ZoomBy(
              f, {static_cast<float>(screen.width) / 2, static_cast<float>(screen.height) / 2});
        },
        z.label, 40);
    y -= step;
  }
  AddWideButton(
      scene, right, "ResetViewBtn", {-62, y}, size, "button_blue", "ResetViewBtnClick",
      [&editor] { editor.ResetView(); }, "1:1", 30);
}

// The question panel over the whole play screen (edit mode and playtest alike):
// a backdrop that takes every press, the message and three answers.
void BuildEditPrompt(engine::Scene& scene, GameObject* screen, game::LevelEditor& editor) {
  GameObject* holder = layout::Stretched(scene, screen, "EditPrompt");
  auto* prompt = holder->AddComponent<game::EditPrompt>();
  editor.prompt = prompt;
  prompt->content = layout::Stretched(scene, holder, "content");
  engine::Image* shade = layout::AddImage(prompt->content, {4000, 4000}, {0, 0, 0, 0.55f});
  shade->raycastTarget = true;
  GameObject* card = Child(scene, prompt->content, "card", {0, 0});
  AddPicture(card, "round_rect", {980, 620}, {1, 0.98f, 0.93f, 1})->type =
      engine::Image::Type::Sliced;
  prompt->messageTx =
      AddText(Child(scene, card, "messageTx", {0, 110}), "", 38, {900, 340}, palette::kDarkText);
  prompt->messageTx->wrap = true;
  prompt->messageTx->shrinkToFit = true;
  prompt->messageTx->richText = false;
  const char* pictures[] = {"button_green", "button_orange", "button_blue"};
  for (int i = 0; i < game::EditPrompt::kMaxAnswers; ++i) {
    engine::Button* b = AddButton(scene, card, "answer" + std::to_string(i),
                                  {-310.f + 310.f * i, -200}, {290, 110}, pictures[i], "", nullptr);
    b->AddHandler("EditPromptBtnClick", i, [prompt, i] { prompt->EditPromptBtnClick(i); });
    prompt->answerBtnArr[i] = &b->gameObject();
    prompt->answerTxArr[i] = AddLabel(scene, &b->gameObject(), "", 40);
    prompt->answerTxArr[i]->size = {260, 90};
  }
  prompt->content->SetActive(false);
  layout::DrawOn(holder, "UI", game::GamePlay::kLiftedBtnOrder + 20);
}

}  // namespace

void BuildEditor(engine::Scene& scene, UiLayers& ui) {
  game::GamePlay& gp = *ui.gamePlay;
  game::GameUI& gui = *ui.gui;
  GameObject* screen = gp.gamePlayScene;
  game::LevelEditor& editor = *gp.gameObject().AddComponent<game::LevelEditor>();
  editor.gamePlay = &gp;
  editor.gameUI = &gui;
  editor.keyboardPlay = gp.GetComponent<game::KeyboardPlay>();
  gp.levelEditor = &editor;
  gui.levelEditor = &editor;

  // The grid overlay lies on the board's tiles, in board units, beside their container.
  editor.editGridContainer =
      Child(scene, gp.tileContainerForAdjust, "editGrid", gp.tileContainer->localPosition.xy());
  editor.editGridContainer->localScale = gp.tileContainer->localScale;
  editor.editGridContainer->SetActive(false);

  gui.levelEditUI = layout::Stretched(scene, screen, "levelEditUI");
  GameObject* top = layout::Pinned(scene, gui.levelEditUI, "TopAnchor", {0.5f, 1});
  GameObject* bottom = layout::Pinned(scene, gui.levelEditUI, "BottomAnchor", {0.5f, 0});
  BuildEditorTop(scene, top, gui, editor);
  BuildEditorBottom(scene, bottom, gui, editor);
  BuildEditAlert(scene, bottom);
  BuildEditorSides(scene, gui.levelEditUI, editor);
  // The tool, the mirror and the zoom, under the tile count.
  editor.toolTx =
      AddText(Child(scene, top, "toolTx", {330, -156}), "", 26, {240, 32}, palette::kDarkText);
  editor.toolTx->bold = true;
  editor.toolTx->shrinkToFit = true;
  BuildEditPrompt(scene, screen, editor);
  gui.levelEditUI->SetActive(false);

  if (!game::LevelEditor::IsEditorBuild() || !gp.playSceneBottomPart) return;
  // Beside the boosters, drawn over the panels and over a tutorial's mask: a
  // playtest can be left at any moment.
  engine::Button* edit =
      AddButton(scene, gp.playSceneBottomPart, "EditBtn", {462, 100}, {112, 112},
                "button_round_yellow", "EnterEditMode", [&gui] { gui.EnterEditMode(); });
  AddIcon(scene, &edit->gameObject(), "pencil", 62, {0, 8});
  // On a wide window it heads the boosters' column.
  if (auto* shape = ui.canvas ? ui.canvas->GetComponent<PlayShapeLayout>() : nullptr)
    shape->boosterButtons.insert(shape->boosterButtons.begin(), &edit->gameObject());
  AddLabel(scene, &edit->gameObject(), Term("Edit"), 26, {0, -38})->size = {100, 34};
  layout::DrawOn(&edit->gameObject(), game::Tutorial::kTutorialLayer,
                 game::GamePlay::kLiftedBtnOrder);
}

}  // namespace app
