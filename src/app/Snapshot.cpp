/*
 * Writes the state of the running game as one line of JSON. TakeLine looks up the game's main
 * objects, which may be null, and hands them to helpers that write into one shared JsonLine. Most
 * helpers write exactly one value after a key their caller has just written, so each of their
 * branches has to write something, if only null or an empty list; a few add members to an object
 * the caller holds open. Take parses that same line into a tree, so the two forms agree. The
 * places reached in the sounds and events are kept in members between calls.
 */
#include "app/Snapshot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/Game.h"
#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Tween.h"
#include "engine/render/DrawList.h"
#include "engine/services/LocalAdService.h"
#include "engine/storage/JsonLine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ComfortSettings.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameSaveData.h"
#include "game/GameState.h"
#include "game/GameTile.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/KeyboardPlay.h"
#include "game/LevelCell.h"
#include "game/LevelScene.h"
#include "game/Res.h"
#include "game/ScorePanel.h"
#include "game/SettingsPanel.h"
#include "game/SkinCell.h"
#include "game/SkinsPanel.h"
#include "game/Tutorial.h"
#include "game/WinPanel.h"
#include "game/editor/EditAlert.h"
#include "game/editor/EditPrompt.h"
#include "game/editor/LevelEditor.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Keeps the line short and stable: float noise below this many decimals says nothing.
double Round(double v, int decimals) {
  // Shifts the wanted decimals before the point, rounds to a whole number and shifts back: 1.23456
  // at 3 decimals becomes 1234.56, then 1235, then 1.235. Halves go away from zero.
  const double scale = std::pow(10.0, decimals);
  return std::round(v * scale) / scale;
}

// The UI root and the resource holder as the scene builder made them.
const game::GameUI* UiOf(Game& game) {
  // Null when the canvas is not there or carries no GameUI, so callers test the result before
  // reading from it.
  return game.refs().uiCanvas ? game.refs().uiCanvas->GetComponent<game::GameUI>() : nullptr;
}
const game::Res* ResOf(Game& game) {
  return game.refs().res ? game.refs().res->GetComponent<game::Res>() : nullptr;
}

// Writes a map as an object. JSON member names are text, so each number becomes its decimal
// digits; std::map walks in number order, so 2 comes before 10, which sorting by text would
// reverse.
template <class V>
void IntKeyed(engine::JsonLine& w, const std::map<int, V>& m) {
  w.BeginObject();
  for (const auto& [k, v] : m) {
    char name[16];
    // to_chars writes no terminating zero, so the length comes from the end pointer. Sixteen
    // characters hold any 32-bit int, which needs at most 11 with its sign.
    const auto r = std::to_chars(name, name + sizeof name, k);
    w.Key(std::string_view(name, static_cast<size_t>(r.ptr - name))).Int(v);
  }
  w.EndObject();
}

// A screen position in pixels from the top left, as "x" and "y".
void ScreenPoint(engine::JsonLine& w, Game& game, const engine::GameObject& o) {
  // The two members go into an object that the caller has already begun and still has to end.
  auto& app = game.app();
  const engine::Vec2 px = app.camera().WorldToScreen(o.position().xy(), app.screen());
  w.Key("x").Hundredths(px.x).Key("y").Hundredths(px.y);
}

// Writes the tiles of collectTileList in the list's own order. References that no longer lead to a
// tile are skipped, so an entry's place in the output can be lower than its place in the list.
// Without a GamePlay the list is empty, not null.
void FrameJson(engine::JsonLine& w, Game& game, const game::GamePlay* gp) {
  w.BeginArray();
  if (gp)
    for (const auto& ref : gp->collectTileList)
      if (const game::GameTile* t = ref.get()) {
        w.BeginObject().Key("type").Int(t->Type()).Key("isCleaning").Bool(t->isCleaning);
        ScreenPoint(w, game, t->gameObject());
        w.EndObject();
      }
  w.EndArray();
}

// Writes the tiles on the board in three steps: gather the ones whose reference still leads to a
// tile, sort them, then write each with its key, type, pile count, screen place and selection. The
// pointers are held only for the length of this call.
void BoardJson(engine::JsonLine& w, Game& game, const game::GamePlay* gp) {
  w.BeginArray();
  if (!gp) {
    w.EndArray();
    return;
  }
  std::vector<const game::GameTile*> tiles;
  tiles.reserve(gp->gameTileDic.size());
  for (const auto& [key, ref] : gp->gameTileDic)
    if (const game::GameTile* t = ref.get()) tiles.push_back(t);
  // Bottom layer first, then by column and row: the same board gives the same line.
  std::sort(tiles.begin(), tiles.end(), [](const game::GameTile* a, const game::GameTile* b) {
    // Layer decides first, then column, then row: (0, 5, 1) comes before (0, 5, 2), and both come
    // before (1, 0, 0).
    return std::tie(a->layer, a->column, a->row) < std::tie(b->layer, b->column, b->row);
  });
  // The tiles share a few parents: each parent's place is worked out once.
  auto& app = game.app();
  // The cached matrix is good only because nothing moves in this loop. Tiles that share a parent
  // but do not follow each other in the sorted order cause it to be worked out again, which costs
  // time but changes no result.
  const engine::GameObject* parent = nullptr;
  engine::Affine2 parentWorld;
  for (const game::GameTile* t : tiles) {
    // Three numbers of up to 15 characters and two commas take 47, so 48 is enough. Layer 2,
    // column -3, row 4 gives "2,-3,4". Raising one of the limits of 15 means raising the size too.
    char key[48];
    char* k = std::to_chars(key, key + 15, t->layer).ptr;
    *k++ = ',';
    k = std::to_chars(k, k + 15, t->column).ptr;
    *k++ = ',';
    k = std::to_chars(k, k + 15, t->row).ptr;
    w.BeginObject()
        .Key("key")
        .Str(std::string_view(key, static_cast<size_t>(k - key)))
        .Key("type")
        .Int(t->Type());
    w.Key("pileCnt").Int(t->PileCnt());
    const engine::GameObject& o = t->gameObject();
    // The second test covers the first tile, when the cache is still empty, and tiles without a
    // parent, whose local place is taken as their world place.
    if (o.parent() != parent || !parent) {
      parent = o.parent();
      parentWorld = parent ? parent->WorldMatrix() : engine::Affine2{};
    }
    // As position() has it: the parent's world matrix applied to the local place.
    const engine::Vec2 world =
        parent ? parentWorld.Apply(o.localPosition.xy()) : o.localPosition.xy();
    const engine::Vec2 px = app.camera().WorldToScreen(world, app.screen());
    w.Key("x").Hundredths(px.x).Key("y").Hundredths(px.y);
    w.Key("isSelected").Bool(t->IsSelected()).EndObject();
  }
  w.EndArray();
}

// The level map: its star text and the cells whose centres lie in the
// scrolling list's view, in level order, where a press would find them.
void LevelSelectJson(engine::JsonLine& w, Game& game, const game::GamePlay* gp) {
  // A null here stands for a missing GamePlay, a missing level scene or one without the component.
  // The code below tests only this pointer before it uses gp->levelScene again.
  const game::LevelScene* ls =
      gp && gp->levelScene ? gp->levelScene->GetComponent<game::LevelScene>() : nullptr;
  w.BeginObject().Key("starTx");
  if (ls && ls->starTx)
    w.Str(ls->starTx->text);
  else
    w.Null();
  w.Key("lvNum").Int(ls ? ls->lvNum : 0);
  w.Key("cells").BeginArray();
  const engine::GameObject* view = ls ? ls->ViewportRectTransform : nullptr;
  // Cells are listed only while the map is on show. Otherwise the list stays empty, though the
  // star text and lvNum above are still written.
  if (ls && view && ls->lvCellContainer && gp->levelScene->activeInHierarchy()) {
    auto& app = game.app();
    // The view's rectangle is in its own local units, so two opposite corners are carried through
    // its transform and the camera to get the same pixels the cells are measured in.
    const engine::Rect r = engine::WidgetRect(*view, {0, 0});
    const engine::Vec2 a =
        app.camera().WorldToScreen(view->TransformPoint({r.x, r.y}), app.screen());
    const engine::Vec2 b = app.camera().WorldToScreen(
        view->TransformPoint({r.x + r.width, r.y + r.height}), app.screen());
    // Screen y grows downwards, so the corner with the greater local y can come out with the
    // smaller screen y. Sorting each pair lets the test below work whichever way round they land.
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    for (const auto& [lv, ref] : ls->lvCellDic) {
      const game::LevelCell* cell = ref.get();
      if (!cell || !cell->gameObject().activeInHierarchy()) continue;
      const engine::Vec2 px =
          app.camera().WorldToScreen(cell->gameObject().position().xy(), app.screen());
      // The edges count as inside: for a view from x 100 to 980, a centre at 980 is listed and one
      // at 981 is not. A cell half in view is judged by its centre alone.
      if (px.x < x0 || px.x > x1 || px.y < y0 || px.y > y1) continue;
      w.BeginObject().Key("level").Int(lv).Key("isLock").Bool(cell->isLock);
      w.Key("stars").Int(cell->ShownStarCnt());
      w.Key("isCurrent").Bool(cell->currentMark && cell->currentMark->activeSelf());
      w.Key("x").Hundredths(px.x).Key("y").Hundredths(px.y).EndObject();
    }
  }
  w.EndArray().EndObject();
}

// The skins panel: shown or not, each cell as last filled, the cell the frame
// marks, and the skin the background shows.
void SkinsJson(engine::JsonLine& w, Game& game, const game::GamePlay* gp) {
  // The panel is looked up even while it is closed, so its cells are written then too; isOpen
  // tells the two cases apart.
  const game::SkinsPanel* panel =
      gp && gp->skinPanel ? gp->skinPanel->GetComponent<game::SkinsPanel>() : nullptr;
  w.BeginObject().Key("isOpen").Bool(panel && panel->gameObject().activeSelf());
  w.Key("cells").BeginArray();
  if (panel)
    for (const game::SkinCell* c : panel->skinCellArr)
      if (c) {
        // The unlock text counts only while the lock over the cell is active. An open skin gives
        // null, even if its label still holds text from before.
        w.BeginObject().Key("index").Int(c->index).Key("isLock").Bool(c->isLock).Key("unlockTx");
        if (c->lockIcon && c->lockIcon->activeSelf() && c->unlockTx)
          w.Str(c->unlockTx->text);
        else
          w.Null();
        w.EndObject();
      }
  w.EndArray();
  w.Key("framedCell").Int(panel ? panel->FramedCell() : -1);
  const game::GameUI* gui = UiOf(game);
  const game::Res* res = ResOf(game);
  // Stays -1 when the sprite on show matches no skin. A skin is recognised by either of its two
  // pictures at the same index, and the wide list may be shorter, so its length is checked before
  // it is read. The loop does not stop at a match, so the last one would count.
  int shown = -1;
  if (gui && gui->selectedBG && res)
    for (int i = 0; i < static_cast<int>(res->skinSpArr.size()); ++i)
      if (res->skinSpArr[i] == gui->selectedBG->sprite ||
          (i < static_cast<int>(res->skinWideSpArr.size()) &&
           res->skinWideSpArr[i] == gui->selectedBG->sprite))
        shown = i;
  w.Key("background").Int(shown).EndObject();
}

// Writes the text only if its object and every parent above it are active; a label inside a closed
// panel gives null although its string is still set.
void TextOf(engine::JsonLine& w, const engine::Text* t) {
  if (t && t->gameObject().activeInHierarchy())
    w.Str(t->text);
  else
    w.Null();
}

// The texts and the badge every result panel has.
template <class Panel>
void ScoreTexts(engine::JsonLine& w, const Panel& p) {
  // These members go into the object the caller has open. As a template it takes any panel type
  // with fields of these names, so the types need no common base for it.
  TextOf(w.Key("lvTx"), p.lvTx);
  TextOf(w.Key("scoreTx"), p.scoreTx);
  TextOf(w.Key("highScoreTx"), p.highScoreTx);
  w.Key("isNewRecord").Bool(p.newRecordBadge && p.newRecordBadge->activeSelf());
}

// The result panel that is down: its texts, the badge, and on the win panel
// the stars shown, the chest (with its screen centre) and the promotion shown.
void ResultPanelJson(engine::JsonLine& w, Game& game, const game::GamePlay* gp) {
  const engine::GameObject* panel = gp ? gp->currentBringDownPanel : nullptr;
  // A panel counts as down only when it is set, its type is set and it is active in the scene;
  // failing one of these, the whole result is null.
  if (!panel || !gp->currentBringDownPanelType || !panel->activeInHierarchy()) {
    w.Null();
    return;
  }
  if (const auto* win = panel->GetComponent<game::WinPanel>()) {
    w.BeginObject();
    ScoreTexts(w, *win);
    // A star counts once it is active and has grown past a hundredth of its size. Three active
    // stars at x scales 1, 0.4 and 0 give 2, so the number can rise while the stars are still
    // appearing.
    int stars = 0;
    for (const engine::GameObject* st : win->starArr)
      if (st && st->activeSelf() && st->localScale.x > 0.01f) ++stars;
    w.Key("starsShown").Int(stars).Key("chest");
    // The chest's colour and place are read only inside this branch, so they depend on
    // IsChestShown being true only when there is a chest.
    if (win->IsChestShown()) {
      w.BeginObject().Key("isOpen").Bool(win->IsChestOpen());
      w.Key("isCharged").Bool(win->IsChestCharged());
      // The red channel alone decides: 1.0 reads as white, 0.98 does not.
      w.Key("isWhite").Bool(win->chest->color.r > 0.99f);
      ScreenPoint(w, game, win->chest->gameObject());
      w.EndObject();
    } else {
      w.Null();
    }
    w.Key("scoreSpacing").Double(win->scoreElement ? win->scoreElement->spacing : 0.f);
    w.Key("promotion");
    // The link is asked first, so it is the one named if both promotions are active.
    if (win->linkPromotion && win->linkPromotion->activeSelf())
      w.Str("link");
    else if (win->tilePromotion && win->tilePromotion->activeSelf())
      w.Str("tile");
    else
      w.Null();
    w.EndObject();
    return;
  }
  // The cast over the component list also finds types derived from ScorePanel, and the first match
  // is the one written. A panel that has none ends in the null below.
  for (const auto& c : panel->components())
    if (const auto* sp = dynamic_cast<const game::ScorePanel*>(c.get())) {
      w.BeginObject();
      ScoreTexts(w, *sp);
      w.EndObject();
      return;
    }
  w.Null();
}

// A field of the editor: its text and where a press finds it.
void FieldJson(engine::JsonLine& w, Game& game, const engine::InputField* f) {
  // Null means there is no such field; a field left empty still gives an object, with an empty
  // text.
  if (!f) {
    w.Null();
    return;
  }
  w.BeginObject().Key("text").Str(f->text).Key("isFocused").Bool(f->isFocused());
  ScreenPoint(w, game, f->gameObject());
  w.EndObject();
}

// The level editor: the modes, the running press's layer, the tile count and
// its colour, the message strip, the fields, the live line, and where the
// board's cells are on the screen (cell (0, 0) of an aligned layer and the
// step from one cell to the next; a shifted layer adds half a step).
void EditorJson(engine::JsonLine& w, Game& game, const game::GamePlay* gp) {
  // This runs in every snapshot, with or without an editor. Members that need one fall back to
  // null, false, 0 or -1 here, while the group under the later test of editor is left out
  // altogether.
  const game::GameUI* gui = UiOf(game);
  const game::LevelEditor* editor = gp ? gp->levelEditor : nullptr;
  w.BeginObject();
  w.Key("isEditMode").Bool(game::LevelEditor::IsEditing());
  w.Key("isAddMode").Bool(game::LevelEditor::IsAddMode());
  w.Key("currentEditLayer").Int(gp ? gp->currentEditLayer : -1);
  w.Key("shownLayer").Int(editor ? editor->ShownEditLayer() : -1);
  w.Key("tileCnt").Int(gui ? gui->GetTileCnt() : 0);
  const engine::Text* count = gui ? gui->tileCntTx : nullptr;
  w.Key("tileCntTx").StrOrNull(count ? count->text.c_str() : nullptr);
  // The colour is compared with kTileCntBad itself; whatever else the label is painted with is
  // reported as "black".
  w.Key("tileCntColor")
      .StrOrNull(!count                                      ? nullptr
                 : count->color == game::GameUI::kTileCntBad ? "red"
                                                             : "black");
  const game::EditAlert* alert = game::EditAlert::instance;
  // Held in a local because the pointer passed on below must stay valid. An empty text also stands
  // for a missing alert, so wherever the text is not empty, alert is known not to be null; the
  // tone further down relies on that.
  const std::string alertText = alert ? alert->ShownText() : "";
  w.Key("alert").StrOrNull(alertText.empty() ? nullptr : alertText.c_str());
  w.Key("modeLabel")
      .StrOrNull(editor && editor->editModeTx ? editor->editModeTx->text.c_str() : nullptr);
  FieldJson(w.Key("lvInputField"), game, gui ? gui->lvInputField : nullptr);
  FieldJson(w.Key("lvTileMaxCntInputField"), game, gui ? gui->lvTileMaxCntInputField : nullptr);
  w.Key("info").StrOrNull(editor && editor->editInfoTx ? editor->editInfoTx->text.c_str()
                                                       : nullptr);
  w.Key("alertTone")
      .StrOrNull(alertText.empty()                                    ? nullptr
                 : alert->ShownTone() == game::EditAlert::Tone::error ? "error"
                                                                      : "success");
  // Gives a pointer into the label's own string, or null without a label. It is used up at once,
  // before the label's text can change.
  const auto text = [](const engine::Text* t) { return t ? t->text.c_str() : nullptr; };
  w.Key("unsavedMark").StrOrNull(editor ? text(editor->unsavedMarkTx) : nullptr);
  w.Key("dealtKinds").StrOrNull(editor ? text(editor->dealtKindsTx) : nullptr);
  w.Key("layerTx").StrOrNull(editor ? text(editor->editLayerTx) : nullptr);
  w.Key("isUnsaved").Bool(editor && editor->IsUnsaved());
  w.Key("isPlaytesting").Bool(editor && editor->IsPlaytesting());
  // The pointer is used within this one statement, so it would hold even if EstimateText returned
  // a temporary string.
  w.Key("estimate").StrOrNull(editor ? editor->EstimateText().c_str() : nullptr);
  if (editor) {
    // The tool's number is the index into these names, so their order has to follow the enum. A
    // tool added there needs a name here as well, or the index runs past the end.
    const char* tools[] = {"paint", "fill", "select"};
    w.Key("tool").Str(tools[static_cast<int>(editor->CurrentTool())]);
    w.Key("isMirror").Bool(editor->IsMirror());
    w.Key("activeLayer").Int(editor->ActiveLayer());
    w.Key("selected").Int(static_cast<int>(editor->Selection().size()));
    w.Key("zoom").Double(Round(editor->Zoom(), 3));
    w.Key("hiddenLayers").BeginArray();
    // Writes the numbers of the layers, not a flag for each: with layers 1 and 3 hidden the list
    // is [1, 3]. The locked layers below are written the same way.
    for (int l = 0; l < game::LevelEditor::kMaxLayers; ++l)
      if (editor->IsLayerHidden(l)) w.Int(l);
    w.EndArray().Key("lockedLayers").BeginArray();
    for (int l = 0; l < game::LevelEditor::kMaxLayers; ++l)
      if (editor->IsLayerLocked(l)) w.Int(l);
    w.EndArray();
  }
  // The step counts are asked for by level, so they need the current level from GameData as well
  // as the editor, and are left out if either is missing.
  if (const game::GameData* gd = game::GameData::instance; editor && gd) {
    w.Key("undoSteps").Int(static_cast<int>(editor->UndoCount(gd->currentLv)));
    w.Key("redoSteps").Int(static_cast<int>(editor->RedoCount(gd->currentLv)));
  }
  // The open question: its text and its answers, where a press finds each.
  const game::EditPrompt* prompt = editor ? editor->prompt : nullptr;
  w.Key("prompt");
  if (!prompt || !prompt->IsOpen()) {
    w.Null();
  } else {
    w.BeginObject().Key("text").Str(prompt->ShownText()).Key("answers").BeginArray();
    const std::vector<std::string> labels = prompt->AnswerLabels();
    // Label i belongs to button i, so answerBtnArr must hold at least as many buttons as there are
    // labels, none of them null.
    for (size_t i = 0; i < labels.size(); ++i) {
      w.BeginObject().Key("label").Str(labels[i]);
      ScreenPoint(w, game, *prompt->answerBtnArr[i]);
      w.EndObject();
    }
    w.EndArray().EndObject();
  }
  if (gp && gp->tileContainer) {
    auto& app = game.app();
    // Takes a place in the tile container's own units to screen pixels, so the container's
    // position and scale are already part of the result.
    auto at = [&](engine::Vec2 local) {
      return app.camera().WorldToScreen(gp->tileContainer->TransformPoint(local), app.screen());
    };
    const engine::Vec2 origin = at({0, 0});
    // Taking the difference of two screen points cancels the container's offset and leaves the
    // step alone. If (0, 0) lands at (540, 900) and one tile size further at (640, 800), the step
    // is (100, -100): y is negative where up in the container is up on the screen.
    const engine::Vec2 step = at({game::GameData::TileSize.x, game::GameData::TileSize.y}) - origin;
    w.Key("cellOrigin").BeginObject().Key("x").Double(Round(origin.x, 3));
    w.Key("y").Double(Round(origin.y, 3)).EndObject();
    w.Key("cellStep").BeginObject().Key("x").Double(Round(step.x, 3));
    w.Key("y").Double(Round(step.y, 3)).EndObject();
  }
  w.EndObject();
}

// A drawn box in screen pixels as [left, top, width, height], or null.
void BoxJson(engine::JsonLine& w, const std::optional<engine::Rect>& box) {
  if (!box) {
    w.Null();
    return;
  }
  // One decimal is kept, so a left edge of 10.04 is written as 10 and a top of 20.06 as 20.1.
  w.BeginArray().Double(Round(box->x, 1)).Double(Round(box->y, 1));
  w.Double(Round(box->width, 1)).Double(Round(box->height, 1)).EndArray();
}

// What the running tutorial points at, as `tap` and `call` name it: a tile's
// key, or a button's first handler with its integer; nulls while none runs.
void PointedJson(engine::JsonLine& w, const game::GamePlay* gp) {
  // Adds the two members "tile" and "button" to the object TutorialJson holds open. Both are
  // always written; an object that is neither a tile nor a button with a handler leaves both null.
  const engine::GameObject* obj = gp && gp->tutorial ? gp->tutorial->PointedObj() : nullptr;
  w.Key("tile");
  if (const auto* tile = obj ? obj->GetComponent<game::GameTile>() : nullptr)
    w.Str(game::Helper::GetTileKey(tile->layer, tile->column, tile->row));
  else
    w.Null();
  w.Key("button");
  const auto* b = obj ? obj->GetComponent<engine::Button>() : nullptr;
  if (b && !b->handlers.empty()) {
    const auto& h = b->handlers.front();
    // A handler with an integer is named with it after a space, such as "CellBtnClick 4"; one
    // without is its bare name, such as "CloseBtnClick".
    w.Str(h.arg ? h.name + " " + std::to_string(*h.arg) : h.name);
  } else {
    w.Null();
  }
}

// The running tutorial as a player sees it: the caption, the boxes the hand
// and its target are drawn in, and the hand's fingertip.
void TutorialJson(engine::JsonLine& w, Game& game, const game::GamePlay* gp) {
  const game::Tutorial* tut = gp ? gp->tutorial : nullptr;
  w.BeginObject().Key("isOnTutorialMode").Bool(tut && tut->isOnTutorialMode);
  w.Key("missedTaps").Int(tut ? tut->NudgeCnt() : 0);
  // The caption is judged by its own visibility and not by isOnTutorialMode, so it is reported for
  // as long as it can be seen.
  const bool isCaptionShown =
      tut && tut->tutorialCaption && tut->tutorialCaption->activeInHierarchy() && tut->captionTx;
  w.Key("caption");
  if (isCaptionShown)
    w.Str(tut->captionTx->text);
  else
    w.Null();
  PointedJson(w, gp);
  if (!tut || !tut->isOnTutorialMode || !tut->tutorialHand) {
    // The three keys are written as null so that the object has the same members whether or not a
    // hand is there. This branch also has to end the object, since it returns early.
    w.Key("hand").Null().Key("target").Null().Key("fingertip").Null().EndObject();
    return;
  }
  auto& app = game.app();
  // The layout is brought up to date before the list is built, so the boxes match where things
  // stand now. This is done only while a tutorial shows its hand, which spares other snapshots the
  // cost.
  engine::UpdateLayout(app.scene(), app.screen(), app.camera());
  engine::DrawList list;
  list.Build(app.scene(), app.screen(), app.camera());
  const engine::GameObject* target = tut->PointedObj();
  w.Key("hand");
  BoxJson(w, list.ScreenBox(*tut->tutorialHand));
  w.Key("target");
  BoxJson(w, target ? list.ScreenBox(*target) : std::nullopt);
  // Where the tip of the hand's finger is drawn, screen pixels.
  w.Key("fingertip");
  const engine::DrawItem* hand = nullptr;
  // Hit areas are passed over because they mark where a press lands, not what is drawn. If the
  // picture has several drawn items, the last one is kept.
  for (const engine::DrawItem& it : list.items)
    if (it.object == tut->handPicture && it.kind != engine::DrawItem::Kind::HitArea) hand = &it;
  if (hand) {
    // kFingertip is an offset from the picture's centre as a share of its size. With r.x -100,
    // width 200 and an offset of -0.25, x is -100 + 200 * 0.25 = -50. The product of matrices then
    // takes that point from the picture's own space to the world and on to the screen.
    const engine::Rect& r = hand->rect;
    const engine::Vec2 tip = (list.worldToScreen * hand->world)
                                 .Apply({r.x + r.width * (0.5f + game::Tutorial::kFingertip.x),
                                         r.y + r.height * (0.5f + game::Tutorial::kFingertip.y)});
    w.BeginArray().Double(Round(tip.x, 1)).Double(Round(tip.y, 1)).EndArray();
  } else {
    w.Null();
  }
  w.EndObject();
}

}  // namespace

nlohmann::ordered_json Snapshot::SaveRecordJson(const game::GameSaveData& save) {
  // Exactly the stored form: the save writer's own text, member order kept.
  return save.ToTree();
}

namespace {
// The keyboard's highlight (the tile key, while it shows), focus (the
// focused button's first handler, with its integer, while the ring shows)
// and the device the player used last.
void KeyboardJson(engine::JsonLine& w, const game::GamePlay* gp) {
  // The component sits on the same object as GamePlay. Without it the highlight and focus are null
  // and isKeyMode is false, but the device is still written, since it comes from the application's
  // input.
  const auto* keys = gp ? gp->GetComponent<game::KeyboardPlay>() : nullptr;
  w.BeginObject().Key("isKeyMode").Bool(keys && keys->isKeyMode()).Key("highlight");
  const game::GameTile* tile = keys ? keys->HighlightedTile() : nullptr;
  // A tile can still be remembered while its marker is hidden; only a marker that can be seen
  // counts. The focus ring below follows the same rule.
  if (tile && keys->tileHighlight && keys->tileHighlight->activeInHierarchy())
    w.Str(game::Helper::GetTileKey(tile->layer, tile->column, tile->row));
  else
    w.Null();
  w.Key("focus");
  const engine::Button* b = keys ? keys->FocusedButton() : nullptr;
  const engine::GameObject* ring = keys ? keys->FocusRing() : nullptr;
  if (b && ring && ring->activeInHierarchy() && !b->handlers.empty()) {
    const auto& h = b->handlers.front();
    std::string focus = h.name;
    if (h.arg) focus.append(" ").append(std::to_string(*h.arg));
    w.Str(focus);
  } else {
    w.Null();
  }
  // What the player used last, whose keys or buttons the hints show.
  static constexpr const char* kDevices[] = {"pointer", "keyboard", "pad"};
  // The device's number is the index, so the order of kDevices has to follow the enum behind
  // lastDevice, and a new device needs a name there.
  w.Key("device").Str(kDevices[static_cast<int>(engine::App().input().lastDevice())]);
  w.EndObject();
}

}  // namespace

// Goes through the text instead of building a second tree, so there is one place that decides what
// a snapshot holds. The ordered type keeps the members as written. Each call is a full TakeLine,
// with the same effect on the sounds and events that count as seen; text that is not valid JSON
// would throw.
nlohmann::ordered_json Snapshot::Take() {
  return nlohmann::ordered_json::parse(TakeLine());
}

// Writes the members in a fixed order. Whatever object is missing, its keys are still written,
// with 0, false, null or an empty list, so the top level has the same members each time.
std::string Snapshot::TakeLine() {
  auto& app = game_.app();
  const game::GameData* gd = game::GameData::instance;
  const game::GamePlay* gp =
      game_.refs().gamePlay ? game_.refs().gamePlay->GetComponent<game::GamePlay>() : nullptr;
  const game::GameSaveData* save = gd ? gd->gameSaveData.get() : nullptr;
  const game::GameUI* gui = UiOf(game_);

  engine::JsonLine w;
  // About the length of a busy board's line.
  w.Reserve(32 << 10);
  w.BeginObject();
  w.Key("time").Double(Round(app.time().time(), 6));
  w.Key("realTime").Double(Round(app.time().realtimeSinceStartup(), 6));
  w.Key("frameCount").Int(app.time().frameCount());
  w.Key("paused").Bool(app.applicationPaused());
  w.Key("gameState").StrOrNull(gd ? game::GameStateName(gd->gameState) : nullptr);
  w.Key("currentLv").Int(gd ? gd->currentLv : 0);
  w.Key("currentScore").Int(gd ? gd->currentScore : 0);
  w.Key("currentScoreHitCnt").Int(gd ? gd->currentScoreHitCnt : 0);
  w.Key("currentLvStarNum").Int(gd ? gd->currentLvStarNum : 0);
  w.Key("currentThreeScore").Int(gd ? gd->currentThreeScore : 0);
  w.Key("dealCode");
  if (gp && gp->currentDealCode)
    w.Str(gp->currentDealCode->ToText());
  else
    w.Null();
  w.Key("totalWinCnt").Int(gd ? gd->totalWinCnt : 0);
  w.Key("starProgress").Double(gui ? Round(gui->StarProgress(), 6) : 0.0);
  BoardJson(w.Key("board"), game_, gp);
  FrameJson(w.Key("frame"), game_, gp);
  w.Key("propRecDic");
  // With no save at hand the dictionary is an empty object, while lastLv becomes -1 and the record
  // itself null.
  if (save)
    IntKeyed(w, save->propRecDic);
  else
    w.BeginObject().EndObject();
  w.Key("lastLv").Int(save ? save->lastLv : -1);
  w.Key("save");
  if (save)
    w.Value(SaveRecordJson(*save));
  else
    w.Null();
  w.Key("savedVersion").Int(gd ? gd->savedDataVersion() : 0);
  w.Key("screen").Str(gp ? gp->CurrentScreenName() : "start");
  w.Key("panel").StrOrNull(gp ? gp->CurrentPanelName() : nullptr);
  w.Key("notice");
  // The notice lives only for this if and its else. An empty one is written as null, so a reader
  // has a single value for "no notice".
  if (const std::string notice = gui ? gui->CurrentNotice() : ""; !notice.empty())
    w.Str(notice);
  else
    w.Null();
  w.Key("overlays").BeginArray();
  if (gp)
    for (const std::string& name : gp->OverlayNames()) w.Str(name);
  w.EndArray();
  KeyboardJson(w.Key("keyboard"), gp);
  SkinsJson(w.Key("skins"), game_, gp);
  // The settings panel: shown, and what it holds that the record does not.
  {
    const game::SettingsPanel* settings = game::SettingsPanel::Shown();
    // The values below are written even while the panel is closed. The language is the one in use
    // now, whereas nextLanguage is read from the stored preferences, so the two can differ.
    w.Key("settings").BeginObject().Key("isOpen").Bool(settings != nullptr);
    w.Key("reducedMotion").Bool(engine::ReducedMotion());
    w.Key("textSize").Int(game::ComfortSettings::TextSize(app.prefs()));
    w.Key("language").Str(engine::Localization::CurrentLanguage());
    w.Key("nextLanguage").Str(app.prefs().GetString(game::SettingsPanel::kLanguageKey, ""));
    w.EndObject();
  }
  w.Key("tutorial");
  TutorialJson(w, game_, gp);
  w.Key("isUsedSecondChangce").Bool(gp ? gp->isUsedSecondChangce : false);
  LevelSelectJson(w.Key("levelSelect"), game_, gp);
  ResultPanelJson(w.Key("resultPanel"), game_, gp);
  EditorJson(w.Key("editor"), game_, gp);
  w.Key("openedAddresses").BeginArray();
  // Only the recording kind of opener keeps a list; with another kind the cast gives null and the
  // list stays empty. The whole list is written in each snapshot, unlike the sounds and events
  // further down, and the shared texts work the same way.
  if (auto* rec = dynamic_cast<engine::RecordingAddressOpener*>(&app.addressOpener()))
    for (const std::string& a : rec->opened) w.Str(a);
  w.EndArray();
  w.Key("sharedTexts").BeginArray();
  if (auto* rec = dynamic_cast<engine::RecordingShareSheet*>(&app.shareSheet()))
    for (const engine::ShareContent& c : rec->shared) w.Str(c.text);
  w.EndArray();
  w.Key("network").Bool(app.network().IsReachable());
  const auto* ads = engine::LocalAdService::Of(app);
  w.Key("ads").StrOrNull(ads ? engine::LocalAdService::ModeName(ads->mode()) : nullptr);
  w.Key("sounds").BeginArray();
  if (auto* rec = dynamic_cast<engine::RecordingAudio*>(&app.audio())) {
    // soundsSeen_ is a member, so the place reached outlasts this call and the walk starts from
    // there instead of from the first sound recorded.
    engine::ForEachRecordedSince(rec->sounds, rec->soundsDropped, soundsSeen_,
                                 [&](const std::string& name) { w.Str(name); });
  }
  w.EndArray();
  w.Key("audioTime");
  if (const auto mixed = app.audio().MixedSeconds())
    w.Double(Round(*mixed, 4));
  else
    w.Null();
  // eventServices lists every service an event reached, as "A:name".
  w.Key("eventServices").BeginArray();
  // The events are walked twice, here for their services and below for their names. This walk gets
  // a copy of the mark, so eventsSeen_ still stands at its old place when the second walk starts;
  // passing the member itself here could leave the names empty.
  uint64_t servicesSeen = eventsSeen_;
  app.eventJournal().ForEachSince(servicesSeen, [&](const engine::AnalyticsEvent& e) {
    w.Str(std::string(1, e.service) + ":" + e.name);
  });
  w.EndArray();
  w.Key("events").BeginArray();
  for (const std::string& name : app.eventJournal().NamesSince(eventsSeen_)) w.Str(name);
  w.EndArray();
  w.EndObject();
  return w.Take();
}

}  // namespace app
