// The level editor's controls: entering and leaving edit mode, the level and
// kinds fields, next and previous, the mode switch, save and playtest, the
// keys and the live line; and the facades of GameUI and GamePlay that the
// scene and scripts know the editor by.
#include "game/editor/LevelEditor.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/KeyboardPlay.h"
#include "game/Tutorial.h"
#include "game/editor/EditAlert.h"
#include "game/editor/EditPrompt.h"
#include "game/levels/LevelChecks.h"
#include "game/levels/LevelPlayer.h"

namespace game {

namespace {

// A whole decimal integer and nothing else.
std::optional<int> ParseInt(const std::string& text) {
  int v = 0;
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
  return v;
}

void ShowGroup(engine::GameObject* group, bool isShown) {
  if (group) group->SetActive(isShown);
}

}  // namespace

bool LevelEditor::IsEditing() {
  return GameData::isEditMode;
}

bool LevelEditor::IsAddMode() {
  return GameData::isAddMode;
}

bool LevelEditor::IsEditorBuild() {
  return GameData::isOpenEditMode;
}

void LevelEditor::OpenEditorBuild() {
  GameData::isOpenEditMode = true;
}

const char* LevelEditor::ModeLabel() {
  return GameData::isAddMode ? "Add" : "Delete";
}

const char* LevelEditor::ModeActionLabel() {
  return GameData::isAddMode ? "press for Delete" : "press for Add";
}

void LevelEditor::EnterEditMode() {
  if (!IsEditorBuild()) return;
  GamePlay* gp = gamePlay;
  GameData* gd = Helper::GD();
  // Whatever the play screen had going ends here: a panel that is down goes
  // up, the overlays go, and no play step waits to act on the editor's board.
  if (gp) {
    if (gp->currentBringDownPanelType) gp->BringUpPanel();
    gp->CloseOverlayPanels();
    if (gp->tutorial) gp->tutorial->Abandon();
    // A play step still waiting for that attempt (the opening's start, the
    // win or loss panel) stays away from the editor's board.
    gp->AbandonRun();
  }
  // The play keys rest while the editor has the keys.
  if (keyboardPlay) keyboardPlay->Rest(true);
  if (gd) gd->gameState = GameState::prepare;
  GameData::isEditMode = true;
  if (GameUI* gui = gameUI) {
    ShowGroup(gui->levelEditUI, true);
    ShowGroup(gui->playingUI, false);
  }
  // Back from a playtest the tested board is there again, unsaved as it was.
  if (playtest_)
    EndPlaytest();
  else
    ChangeEditMode();
  if (editModeTx) editModeTx->text = engine::Localization::Term(ModeLabel());
  if (modeActionTx) modeActionTx->text = engine::Localization::Term(ModeActionLabel());
  RefreshEditInfo();
}

void LevelEditor::Awake() {
  // Closing the window asks first when work would be lost.
  engine::App().onCloseRequest = [alive = weak_from_this(), this] {
    return alive.expired() || AllowClose();
  };
}

void LevelEditor::OnDestroy() {
  engine::App().onCloseRequest = nullptr;
}

void LevelEditor::EnterPlayMode() {
  GameData::isEditMode = false;
  isPressing_ = false;
  if (GameUI* gui = gameUI) {
    ShowGroup(gui->levelEditUI, false);
    ShowGroup(gui->playingUI, true);
  }
  if (keyboardPlay) keyboardPlay->Rest(false);
  // Play sees the board as it was fitted, every layer shown.
  ResetView();
  SetTool(Tool::paint);
  hiddenLayers_.clear();
  ChangeEditMode();
}

void LevelEditor::CreateModeBtnClick(engine::Text* buttonLabel) {
  GameData::isAddMode = !GameData::isAddMode;
  if (buttonLabel) buttonLabel->text = engine::Localization::Term(ModeLabel());
  if (modeActionTx) modeActionTx->text = engine::Localization::Term(ModeActionLabel());
  // The mode belongs to the paint tool.
  if (tool_ != Tool::paint) SetTool(Tool::paint);
}

void LevelEditor::LvSaveBtnClick() {
  SaveTileData();
  RefreshEditInfo();
}

void LevelEditor::NextLvBtnClick() {
  if (const GameData* gd = Helper::GD()) AskThenGoToLv(gd->currentLv + 1);
}

void LevelEditor::PreviousBtnClick() {
  if (const GameData* gd = Helper::GD(); gd && gd->currentLv > 1) AskThenGoToLv(gd->currentLv - 1);
}

void LevelEditor::LevelNumEditComplete() {
  if (!gameUI || !gameUI->lvInputField) return;
  const auto lv = ParseInt(gameUI->lvInputField->text);
  if (!lv || *lv <= 0) return;
  AskThenGoToLv(*lv);
}

void LevelEditor::LevelTileMaxTypeEditComplete() {
  GameData* gd = Helper::GD();
  if (!gameUI || !gameUI->lvTileMaxCntInputField || !gd || !gd->levelData) return;
  if (const auto kinds = ParseInt(gameUI->lvTileMaxCntInputField->text)) {
    const BoardState before = CurrentState();
    gd->levelData->tileTypeMaxCnt[gd->currentLv] = *kinds;
    RecordEdit(before);
  }
}

void LevelEditor::EditorKeyWork() {
  engine::Input& input = engine::App().input();
  const bool add = input.GetKeyDown("a"), del = input.GetKeyDown("d");
  const bool previous = input.GetKeyDown("left"), next = input.GetKeyDown("right");
  const bool save = input.GetKeyDown("ctrl+s");
  const bool undo = input.GetKeyDown("ctrl+z");
  const bool redo = input.GetKeyDown("ctrl+shift+z") || input.GetKeyDown("ctrl+y");
  const bool escape = input.GetKeyDown("escape");
  const std::vector<std::string> keys = input.keysDown();
  auto pressed = [&keys](const char* name) {
    return std::find(keys.begin(), keys.end(), name) != keys.end();
  };
  // Nothing else acts on the editor's keys in this frame.
  input.ConsumeKeys();
  // An open question takes no key but Esc, its Cancel.
  if (prompt && prompt->IsOpen()) {
    if (escape) prompt->Dismiss();
    return;
  }
  if (escape) {
    // Esc ends the running press and leaves the tool for plain painting.
    if (isPressing_) EditReleaseWork();
    isPressing_ = false;
    SetTool(Tool::paint);
  }
  for (int l = 0; l < kMaxLayers; ++l)
    if (pressed(std::to_string(l + 1).c_str())) SetActiveLayer(l);
  if (pressed("0")) SetActiveLayer(-1);
  if (pressed("h")) LayerVisibleBtnClick();
  if (pressed("l")) LayerLockBtnClick();
  if (pressed("f")) SetTool(Tool::fill);
  if (pressed("s")) SetTool(Tool::select);
  if (pressed("p")) SetTool(Tool::paint);
  if (pressed("m")) MirrorBtnClick();
  if (pressed("ctrl+c")) CopySelection();
  if (pressed("ctrl+x")) CutSelection();
  if (pressed("ctrl+v")) PasteAtPointer();
  if (pressed("delete") || pressed("backspace")) DeleteSelection();
  const engine::Vec2 middle{static_cast<float>(engine::App().screen().width) / 2,
                            static_cast<float>(engine::App().screen().height) / 2};
  if (pressed("=") || pressed("+") || pressed("keypad_+")) ZoomBy(1.25f, middle);
  if (pressed("-") || pressed("keypad_-")) ZoomBy(0.8f, middle);
  if (pressed("ctrl+0")) ResetView();
  constexpr float kPanStep = 60;
  if (pressed("ctrl+left")) PanBy({kPanStep, 0});
  if (pressed("ctrl+right")) PanBy({-kPanStep, 0});
  if (pressed("ctrl+up")) PanBy({0, kPanStep});
  if (pressed("ctrl+down")) PanBy({0, -kPanStep});
  if ((add && !GameData::isAddMode) || (del && GameData::isAddMode)) CreateModeBtnClick(editModeTx);
  if (previous) PreviousBtnClick();
  if (next) NextLvBtnClick();
  if (save) LvSaveBtnClick();
  if (undo) UndoBtnClick();
  if (redo) RedoBtnClick();
}

std::string LevelEditor::EditInfoText() const {
  using engine::Localization;
  const GamePlay* gp = gamePlay;
  const GameData* gd = Helper::GD();
  if (!gp || !gd || !gd->levelData) return {};
  const int lv = gd->currentLv;
  std::set<int> layers;
  for (const auto& [key, ref] : gp->gameTileDic)
    if (const GameTile* t = ref.get()) layers.insert(t->layer);
  std::string line = Localization::Plural("{0} layers", static_cast<long long>(layers.size()));
  const std::string sep = " \xC2\xB7 ";
  line.append(sep).append(Localization::Plural("{0} kinds", gd->levelData->GetKindBase(lv)));
  if (!gd->levelData->tileData.count(lv))
    if (auto add = gd->levelData->tileDataAdditional.find(lv);
        add != gd->levelData->tileDataAdditional.end())
      line.append(sep).append(
          Localization::Format("replays level {0}", std::to_string(add->second)));
  const std::vector<std::string> problems = BoardProblems();
  if (problems.empty()) {
    line.append("\n").append(Localization::Term("passes the level checks"));
    return line;
  }
  // Every broken rule, each on a line of its own.
  line.append("\n").append(Localization::Format("fails: {0}", problems.front()));
  for (size_t i = 1; i < problems.size(); ++i) line.append("\n\xC2\xB7 ").append(problems[i]);
  return line;
}

std::vector<std::string> LevelEditor::BoardProblems() const {
  GameData* gd = Helper::GD();
  if (!gamePlay || !gd || !gd->levelData) return {};
  LevelData& record = *gd->levelData;
  const int lv = gd->currentLv;
  // Judged on the layer kinds it is painted on (a replayed level's, else its own),
  // by the level rules the designer tools check a whole set with.
  const int layoutLevel = record.GetLayoutLevel(lv) > 0 ? record.GetLayoutLevel(lv) : lv;
  // A level without a kind count of its own is judged with the one its
  // field shows, which a save stores.
  const bool isBorrowed = !record.tileTypeMaxCnt.count(layoutLevel);
  if (isBorrowed) record.tileTypeMaxCnt[layoutLevel] = FieldKinds();
  std::vector<std::string> problems =
      levels::LocalizedChecks(&record, layoutLevel, gamePlay->ConvertGameTilesToData());
  if (isBorrowed) record.tileTypeMaxCnt.erase(layoutLevel);
  // "level 7: top layer: ..." reads as the rule and what breaks it.
  for (std::string& p : problems)
    if (const size_t colon = p.find(": "); p.rfind("level ", 0) == 0 && colon != std::string::npos)
      p = p.substr(colon + 2);
  return problems;
}

void LevelEditor::RefreshEditInfo() {
  const GamePlay* gp = gamePlay;
  if (unsavedMarkTx) unsavedMarkTx->text = IsUnsaved() ? "\xE2\x80\xA2" : "";
  if (const GameData* gd = Helper::GD(); dealtKindsTx && gd) {
    const int kinds = FieldKinds();
    dealtKindsTx->text = engine::Localization::Format(
        "players get {0}", std::to_string(DealtKinds(gd->currentLv, kinds)));
  }
  if (editLayerTx && gp) {
    const int layer = ShownEditLayer();
    editLayerTx->text =
        layer >= 0 ? engine::Localization::Format("Layer {0}", std::to_string(layer)) : "";
  }
  if (!editInfoTx) return;
  // The checks run again only when the board or the level changed.
  const GameData* gd = Helper::GD();
  std::string key;
  if (gp && gd) {
    std::vector<std::string> entries = gp->ConvertGameTilesToData();
    std::sort(entries.begin(), entries.end());
    key = std::to_string(gd->currentLv) + "|" + std::to_string(FieldKinds()) + "|" +
          std::to_string(gd->levelData ? gd->levelData->GetKindBase(gd->currentLv) : 0);
    for (const std::string& e : entries) key += "|" + e;
  }
  EstimateWork(key);
  if (key == editInfoKey_ && !key.empty()) return;
  editInfoKey_ = key;
  editInfoTx->text = EditInfoText();
}

std::optional<LevelEditor::WinRates> LevelEditor::EstimateWinRates(const LevelData& record,
                                                                   int lv) {
  const auto level = levels::PlayableLevel::From(record, lv);
  if (!level) return std::nullopt;
  int greedy = 0, lookahead = 0;
  for (int i = 0; i < kEstimatePlays; ++i) {
    // Both players play the same deals, as in the difficulty report.
    const std::uint64_t seed = levels::PlaySeed(1, lv, i);
    greedy += level->Play(levels::PlayerStrength::greedy, seed).won ? 1 : 0;
    lookahead += level->Play(levels::PlayerStrength::lookahead, seed).won ? 1 : 0;
  }
  return WinRates{(greedy * 100 + kEstimatePlays / 2) / kEstimatePlays,
                  (lookahead * 100 + kEstimatePlays / 2) / kEstimatePlays};
}

void LevelEditor::EstimateWork(const std::string& key) {
  using engine::Localization;
  if (estimate_.valid() &&
      estimate_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    const std::optional<WinRates> rates = estimate_.get();
    estimate_ = {};
    if (rates)
      estimateText_ =
          Localization::Format("win rates: greedy {0} % \xC2\xB7 look-ahead {1} %",
                               {std::to_string(rates->greedy), std::to_string(rates->lookahead)});
    else
      estimateText_.clear();
    if (estimateTx) estimateTx->text = estimateText_;
  }
  const GameData* gd = Helper::GD();
  if (estimate_.valid() || key == estimateKey_ || !gd || !gd->levelData || !gamePlay) return;
  estimateKey_ = key;
  // The worker gets a record of this one level: the board, its kind count,
  // and the level it replays when it is an additional one (its layer kinds).
  LevelData mini;
  const int lv = gd->currentLv;
  const int layoutLevel =
      gd->levelData->GetLayoutLevel(lv) > 0 ? gd->levelData->GetLayoutLevel(lv) : lv;
  mini.tileData[layoutLevel] = gamePlay->ConvertGameTilesToData();
  if (layoutLevel != lv) mini.tileDataAdditional[lv] = layoutLevel;
  mini.tileTypeMaxCnt[lv] = FieldKinds();
  estimateText_ = Localization::Term("win rates: \xE2\x80\xA6");
  if (estimateTx) estimateTx->text = estimateText_;
  estimate_ = std::async(std::launch::async, [mini = std::move(mini), lv] {
                return EstimateWinRates(mini, lv);
              }).share();
}

void LevelEditor::FinishEstimate() {
  for (int i = 0; i < 3; ++i) {
    if (estimate_.valid()) estimate_.wait();
    RefreshEditInfo();
  }
}

// --- the facades the scene, the scripts and the design know the editor by ---

void GameUI::SetTileCntTx(int count) {
  tileCnt = count;
  if (!tileCntTx) return;
  tileCntTx->text = std::to_string(count);
  tileCntTx->color = count % 3 != 0 ? kTileCntBad : kTileCntGood;
}

void GameUI::EnterEditMode() {
  if (levelEditor) levelEditor->EnterEditMode();
}

void GameUI::EnterPlayMode() {
  if (levelEditor) levelEditor->EnterPlayMode();
}

void GameUI::CreateModeBtnClick(engine::Text* buttonLabel) {
  if (levelEditor) levelEditor->CreateModeBtnClick(buttonLabel);
}

void GameUI::LvSaveBtnClick() {
  if (levelEditor) levelEditor->LvSaveBtnClick();
}

void GameUI::NextLvBtnClick() {
  if (levelEditor) levelEditor->NextLvBtnClick();
}

void GameUI::PreviousBtnClick() {
  if (levelEditor) levelEditor->PreviousBtnClick();
}

void GameUI::LevelNumEditComplete() {
  if (levelEditor) levelEditor->LevelNumEditComplete();
}

void GameUI::LevelTileMaxTypeEditComplete() {
  if (levelEditor) levelEditor->LevelTileMaxTypeEditComplete();
}

void GamePlay::ChangeEditMode() {
  if (levelEditor) levelEditor->ChangeEditMode();
}

void GamePlay::SaveTileData() {
  if (levelEditor) levelEditor->SaveTileData();
}

void GamePlay::GoToLv(int lv) {
  if (levelEditor) levelEditor->GoToLv(lv);
}

void GamePlay::InitTileData() {
  if (levelEditor) levelEditor->InitTileData();
}

void GamePlay::CombineBtnClick() {
  if (levelEditor) levelEditor->CombineBtnClick();
}

}  // namespace game
