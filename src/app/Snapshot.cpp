#include "app/Snapshot.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "app/Game.h"
#include "engine/Application.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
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
#include "game/SkinCell.h"
#include "game/SkinsPanel.h"
#include "game/WinPanel.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Keeps the line short and stable: float noise below this many decimals says nothing.
double Round(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(v * scale) / scale;
}

template <class V>
Json IntKeyed(const std::map<int, V>& m) {
  Json o = Json::object();
  for (const auto& [k, v] : m) o[std::to_string(k)] = v;
  return o;
}

Json FrameJson(Game& game, const game::GamePlay* gp) {
  Json frame = Json::array();
  if (!gp) return frame;
  auto& app = game.app();
  for (const auto& ref : gp->collectTileList)
    if (const game::GameTile* t = ref.get()) {
      const engine::Vec2 px =
          app.camera().WorldToScreen(t->gameObject().position().xy(), app.screen());
      frame.push_back({{"type", t->Type()},
                       {"isCleaning", t->isCleaning},
                       {"x", Round(px.x, 2)},
                       {"y", Round(px.y, 2)}});
    }
  return frame;
}

Json BoardJson(Game& game, const game::GamePlay* gp) {
  Json board = Json::array();
  if (!gp) return board;
  std::vector<const game::GameTile*> tiles;
  for (const auto& [key, ref] : gp->gameTileDic)
    if (const game::GameTile* t = ref.get()) tiles.push_back(t);
  // Bottom layer first, then by column and row: the same board gives the same line.
  std::sort(tiles.begin(), tiles.end(), [](const game::GameTile* a, const game::GameTile* b) {
    return std::tie(a->layer, a->column, a->row) < std::tie(b->layer, b->column, b->row);
  });
  auto& app = game.app();
  for (const game::GameTile* t : tiles) {
    const engine::Vec2 px =
        app.camera().WorldToScreen(t->gameObject().position().xy(), app.screen());
    board.push_back({{"key", std::to_string(t->layer) + "," + std::to_string(t->column) + "," +
                                 std::to_string(t->row)},
                     {"type", t->Type()},
                     {"pileCnt", t->PileCnt()},
                     {"x", Round(px.x, 2)},
                     {"y", Round(px.y, 2)},
                     {"isSelected", t->IsSelected()}});
  }
  return board;
}

// The level map: its star text and the cells whose centres lie in the
// scrolling list's view, in level order, where a press would find them.
Json LevelSelectJson(Game& game, const game::GamePlay* gp) {
  Json out = Json::object();
  const game::LevelScene* ls =
      gp && gp->levelScene ? gp->levelScene->GetComponent<game::LevelScene>() : nullptr;
  out["starTx"] = ls && ls->starTx ? Json(ls->starTx->text) : Json(nullptr);
  out["lvNum"] = ls ? ls->lvNum : 0;
  Json cells = Json::array();
  const engine::GameObject* view = ls ? ls->ViewportRectTransform : nullptr;
  if (ls && view && ls->lvCellContainer && gp->levelScene->activeInHierarchy()) {
    auto& app = game.app();
    const engine::Rect r = engine::WidgetRect(*view, {0, 0});
    const engine::Vec2 a =
        app.camera().WorldToScreen(view->TransformPoint({r.x, r.y}), app.screen());
    const engine::Vec2 b = app.camera().WorldToScreen(
        view->TransformPoint({r.x + r.width, r.y + r.height}), app.screen());
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    for (const auto& [lv, ref] : ls->lvCellDic) {
      const game::LevelCell* cell = ref.get();
      if (!cell || !cell->gameObject().activeInHierarchy()) continue;
      const engine::Vec2 px =
          app.camera().WorldToScreen(cell->gameObject().position().xy(), app.screen());
      if (px.x < x0 || px.x > x1 || px.y < y0 || px.y > y1) continue;
      cells.push_back({{"level", lv},
                       {"isLock", cell->isLock},
                       {"stars", cell->ShownStarCnt()},
                       {"isCurrent", cell->currentMark && cell->currentMark->activeSelf()},
                       {"x", Round(px.x, 2)},
                       {"y", Round(px.y, 2)}});
    }
  }
  out["cells"] = std::move(cells);
  return out;
}

// The skins panel: shown or not, each cell as last filled, the cell the frame
// marks, and the skin the background shows.
Json SkinsJson(const game::GamePlay* gp) {
  Json out;
  const game::SkinsPanel* panel =
      gp && gp->skinPanel ? gp->skinPanel->GetComponent<game::SkinsPanel>() : nullptr;
  out["isOpen"] = panel && panel->gameObject().activeSelf();
  Json cells = Json::array();
  if (panel)
    for (const game::SkinCell* c : panel->skinCellArr)
      if (c)
        cells.push_back({{"index", c->index},
                         {"isLock", c->isLock},
                         {"unlockTx", c->lockIcon && c->lockIcon->activeSelf() && c->unlockTx
                                          ? Json(c->unlockTx->text)
                                          : Json(nullptr)}});
  out["cells"] = std::move(cells);
  out["framedCell"] = panel ? panel->FramedCell() : -1;
  const game::GameUI* gui = game::Helper::GUI;
  const game::Res* res = game::Helper::RS();
  int shown = -1;
  if (gui && gui->selectedBG && res)
    for (int i = 0; i < static_cast<int>(res->skinSpArr.size()); ++i)
      if (res->skinSpArr[i] == gui->selectedBG->sprite) shown = i;
  out["background"] = shown;
  return out;
}

Json TextOf(const engine::Text* t) {
  return t && t->gameObject().activeInHierarchy() ? Json(t->text) : Json(nullptr);
}

// The result panel that is down: its texts, the badge, and on the win panel
// the stars shown, the chest (with its screen centre) and the promotion shown.
Json ResultPanelJson(Game& game, const game::GamePlay* gp) {
  const engine::GameObject* panel = gp ? gp->currentBringDownPanel : nullptr;
  if (!panel || !gp->currentBringDownPanelType || !panel->activeInHierarchy()) return nullptr;
  auto& app = game.app();
  Json out = Json::object();
  if (const auto* win = panel->GetComponent<game::WinPanel>()) {
    out["lvTx"] = TextOf(win->lvTx);
    out["scoreTx"] = TextOf(win->scoreTx);
    out["highScoreTx"] = TextOf(win->highScoreTx);
    out["isNewRecord"] = win->newRecordBadge && win->newRecordBadge->activeSelf();
    int stars = 0;
    for (const engine::GameObject* st : win->starArr)
      if (st && st->activeSelf() && st->localScale.x > 0.01f) ++stars;
    out["starsShown"] = stars;
    Json chest = nullptr;
    if (win->IsChestShown()) {
      const engine::Vec2 px =
          app.camera().WorldToScreen(win->chest->gameObject().position().xy(), app.screen());
      chest = {{"isOpen", win->IsChestOpen()},
               {"isCharged", win->IsChestCharged()},
               {"isWhite", win->chest->color.r > 0.99f},
               {"x", Round(px.x, 2)},
               {"y", Round(px.y, 2)}};
    }
    out["chest"] = chest;
    out["scoreSpacing"] = win->scoreElement ? win->scoreElement->spacing : 0.f;
    if (win->linkPromotion && win->linkPromotion->activeSelf())
      out["promotion"] = "link";
    else if (win->tilePromotion && win->tilePromotion->activeSelf())
      out["promotion"] = "tile";
    else
      out["promotion"] = nullptr;
    return out;
  }
  for (const auto& c : panel->components())
    if (const auto* sp = dynamic_cast<const game::ScorePanel*>(c.get())) {
      out["lvTx"] = TextOf(sp->lvTx);
      out["scoreTx"] = TextOf(sp->scoreTx);
      out["highScoreTx"] = TextOf(sp->highScoreTx);
      out["isNewRecord"] = sp->newRecordBadge && sp->newRecordBadge->activeSelf();
      return out;
    }
  return nullptr;
}

}  // namespace

nlohmann::ordered_json Snapshot::SaveRecordJson(const game::GameSaveData& save) {
  // Exactly the stored form: the save writer's own text, member order kept.
  return save.ToTree();
}

namespace {
// The keyboard's highlight (the tile key, while it shows) and focus (the
// focused button's first handler, with its integer, while the ring shows).
Json KeyboardJson(const game::GamePlay* gp) {
  Json k;
  const auto* keys = gp ? gp->GetComponent<game::KeyboardPlay>() : nullptr;
  k["isKeyMode"] = keys && keys->isKeyMode();
  const game::GameTile* tile = keys ? keys->HighlightedTile() : nullptr;
  if (tile && keys->tileHighlight && keys->tileHighlight->activeInHierarchy())
    k["highlight"] = game::Helper::GetTileKey(tile->layer, tile->column, tile->row);
  else
    k["highlight"] = nullptr;
  const engine::Button* b = keys ? keys->FocusedButton() : nullptr;
  const engine::GameObject* ring = keys ? keys->FocusRing() : nullptr;
  if (b && ring && ring->activeInHierarchy() && !b->handlers.empty()) {
    const auto& h = b->handlers.front();
    std::string focus = h.name;
    if (h.arg) focus.append(" ").append(std::to_string(*h.arg));
    k["focus"] = focus;
  } else {
    k["focus"] = nullptr;
  }
  return k;
}
}  // namespace

nlohmann::ordered_json Snapshot::Take() {
  auto& app = game_.app();
  const game::GameData* gd = game::GameData::instance;
  const game::GamePlay* gp =
      game_.refs().gamePlay ? game_.refs().gamePlay->GetComponent<game::GamePlay>() : nullptr;
  const game::GameSaveData* save = gd ? gd->gameSaveData.get() : nullptr;

  Json s;
  s["time"] = Round(app.time().time(), 6);
  s["realTime"] = Round(app.time().realtimeSinceStartup(), 6);
  s["frameCount"] = app.time().frameCount();
  s["paused"] = app.applicationPaused();
  s["gameState"] = gd ? game::GameStateName(gd->gameState) : nullptr;
  s["currentLv"] = gd ? gd->currentLv : 0;
  s["currentScore"] = gd ? gd->currentScore : 0;
  s["currentScoreHitCnt"] = gd ? gd->currentScoreHitCnt : 0;
  s["currentLvStarNum"] = gd ? gd->currentLvStarNum : 0;
  s["currentThreeScore"] = gd ? gd->currentThreeScore : 0;
  if (gp && gp->currentDealCode)
    s["dealCode"] = gp->currentDealCode->ToText();
  else
    s["dealCode"] = nullptr;
  s["totalWinCnt"] = gd ? gd->totalWinCnt : 0;
  s["starProgress"] = game::Helper::GUI ? Round(game::Helper::GUI->StarProgress(), 6) : 0.0;
  s["board"] = BoardJson(game_, gp);
  s["frame"] = FrameJson(game_, gp);
  s["propRecDic"] = save ? IntKeyed(save->propRecDic) : Json::object();
  s["lastLv"] = save ? save->lastLv : -1;
  s["save"] = save ? SaveRecordJson(*save) : Json(nullptr);
  s["screen"] = gp ? gp->CurrentScreenName() : "start";
  if (const char* panel = gp ? gp->CurrentPanelName() : nullptr)
    s["panel"] = panel;
  else
    s["panel"] = nullptr;
  if (const std::string notice = game::Helper::GUI ? game::Helper::GUI->CurrentNotice() : "";
      !notice.empty())
    s["notice"] = notice;
  else
    s["notice"] = nullptr;
  s["overlays"] = gp ? Json(gp->OverlayNames()) : Json::array();
  s["keyboard"] = KeyboardJson(gp);
  s["skins"] = SkinsJson(gp);
  s["isUsedSecondChangce"] = gp ? gp->isUsedSecondChangce : false;
  s["levelSelect"] = LevelSelectJson(game_, gp);
  s["resultPanel"] = ResultPanelJson(game_, gp);
  Json opened = Json::array();
  if (auto* rec = dynamic_cast<engine::RecordingAddressOpener*>(&app.addressOpener()))
    for (const std::string& a : rec->opened) opened.push_back(a);
  s["openedAddresses"] = std::move(opened);
  Json shared = Json::array();
  if (auto* rec = dynamic_cast<engine::RecordingShareSheet*>(&app.shareSheet()))
    for (const engine::ShareContent& c : rec->shared) shared.push_back(c.text);
  s["sharedTexts"] = std::move(shared);
  s["network"] = app.network().IsReachable();
  const auto* ads = engine::LocalAdService::Of(app);
  s["ads"] = ads ? Json(engine::LocalAdService::ModeName(ads->mode())) : Json(nullptr);

  Json sounds = Json::array();
  if (auto* rec = dynamic_cast<engine::RecordingAudio*>(&app.audio())) {
    engine::ForEachRecordedSince(rec->sounds, rec->soundsDropped, soundsSeen_,
                                 [&](const std::string& name) { sounds.push_back(name); });
  }
  s["sounds"] = std::move(sounds);
  if (const auto mixed = app.audio().MixedSeconds())
    s["audioTime"] = Round(*mixed, 4);
  else
    s["audioTime"] = nullptr;
  // eventServices lists every service an event reached, as "A:name".
  Json eventServices = Json::array();
  uint64_t servicesSeen = eventsSeen_;
  app.eventJournal().ForEachSince(servicesSeen, [&](const engine::AnalyticsEvent& e) {
    eventServices.push_back(std::string(1, e.service) + ":" + e.name);
  });
  Json events = app.eventJournal().NamesSince(eventsSeen_);
  s["eventServices"] = std::move(eventServices);
  s["events"] = std::move(events);
  return s;
}

}  // namespace app
