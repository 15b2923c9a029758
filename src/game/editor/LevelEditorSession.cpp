// The level editor's care for the designer's work: what is unsaved, undo and
// redo, the questions before work could be lost (another level, closing the
// window), the save with the set's rules, removing a level, and the playtest
// that plays a copy of the board and brings it back.
#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <utility>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "game/GameData.h"
#include "game/GamePlay.h"
#include "game/GameUI.h"
#include "game/Helper.h"
#include "game/PlayRules.h"
#include "game/editor/EditAlert.h"
#include "game/editor/EditPrompt.h"
#include "game/editor/LevelEditor.h"
#include "game/levels/LevelChecks.h"
#include "game/levels/LevelSetEdit.h"

namespace game {

namespace {

using engine::Localization;

const char* kNotMultipleOf3 = "the tile number is not multiple of 3";

// Takes its list by value, so the caller's order stays as it was. Two layouts with the same
// entries in a different order compare equal once both have passed through here.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// An empty result means the record holds no count for the level, which differs from any stored
// number. SetKinds turns it back into an erased entry, so a state that is read and later put back
// leaves no made-up count behind.
std::optional<int> KindsOf(const LevelData& record, int lv) {
  auto it = record.tileTypeMaxCnt.find(lv);
  if (it == record.tileTypeMaxCnt.end()) return std::nullopt;
  return it->second;
}

void SetKinds(LevelData& record, int lv, std::optional<int> kinds) {
  if (kinds)
    record.tileTypeMaxCnt[lv] = *kinds;
  else
    record.tileTypeMaxCnt.erase(lv);
}

// The level named at the start of a check's message ("level 7: ..."), or 0.
int NamedLevel(const std::string& message) {
  // rfind with start position 0 can match only at the very beginning, so a message that mentions a
  // level further on gives 0.
  if (message.rfind("level ", 0) != 0) return 0;
  try {
    // stoi stops at the first character that is no digit: from "level 7: rhythm" it gets "7:
    // rhythm" and returns 7.
    return std::stoi(message.substr(6));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// --- what is unsaved ---

BoardState LevelEditor::CurrentState() const {
  // The tiles come from the board but the kind count comes from the record, because edits to the
  // count are kept there even before a save. The entries are sorted so that erasing a tile and
  // painting it again in the same place doesn't count as a change.
  BoardState s;
  const GameData* gd = Helper::GD();
  if (gamePlay) s.entries = Sorted(gamePlay->ConvertGameTilesToData());
  if (gd && gd->levelData) s.kinds = KindsOf(*gd->levelData, gd->currentLv);
  return s;
}

bool LevelEditor::IsUnsaved() const {
  const GameData* gd = Helper::GD();
  // During a playtest the board shows the game being played, so the copy taken at its start is
  // compared instead.
  if (playtest_) return playtest_->board != savedState_;
  // The saved state describes level savedLv_ only. If another level is current, the comparison
  // would mean nothing, so the answer is no.
  return gd && savedLv_ == gd->currentLv && CurrentState() != savedState_;
}

void LevelEditor::MarkSaved() {
  // The board itself becomes the point of comparison, so call this only when it shows what is
  // stored, as after a load or a successful write.
  if (const GameData* gd = Helper::GD()) savedLv_ = gd->currentLv;
  savedState_ = CurrentState();
}

void LevelEditor::RevertKinds() {
  GameData* gd = Helper::GD();
  // Clearing the board drops unsaved tiles but not an unsaved kind count, which already sits in
  // the record and would go out with the next write of the file. The level check keeps one level's
  // count from being written to another.
  if (!gd || !gd->levelData || savedLv_ != gd->currentLv) return;
  SetKinds(*gd->levelData, gd->currentLv, savedState_.kinds);
}

int LevelEditor::FieldKinds() const {
  const GameData* gd = Helper::GD();
  const int stored =
      gd && gd->levelData ? gd->levelData->GetKindBase(gd->currentLv) : LevelData::kDefaultKindBase;
  if (!gameUI || !gameUI->lvTileMaxCntInputField) return stored;
  try {
    size_t used = 0;
    const std::string& text = gameUI->lvTileMaxCntInputField->text;
    const int v = std::stoi(text, &used);
    // The whole text has to be a number: for "12a" stoi reads 2 of 3 characters, so the stored
    // count is used. Empty text makes stoi throw and ends the same way.
    return used == text.size() ? v : stored;
  } catch (const std::exception&) {
    return stored;
  }
}

int LevelEditor::DealtKinds(int lv, int kindBase) {
  return PlayRules::KindLimit(lv, kindBase, 0, 0, 0) - 1;
}

void LevelEditor::Tell(const std::string& text, bool isError) {
  // With no alert in existence the message is dropped, so callers must not rely on it having been
  // seen.
  if (EditAlert* alert = EditAlert::instance)
    alert->ShowText(text, isError ? EditAlert::Tone::error : EditAlert::Tone::success);
}

// --- undo and redo ---

void LevelEditor::RecordEdit(const BoardState& before) {
  const GameData* gd = Helper::GD();
  // The caller takes its snapshot before the edit and calls this after it. A press that changed
  // nothing leaves both states equal and adds no step to undo.
  if (!gd || before == CurrentState()) return;
  History(gd->currentLv).Record(before);
}

// Rebuilds the board from a snapshot. It neither records history nor moves the saved state, so
// undoing back to the saved layout makes the level count as saved again. Entries that cannot be
// read are skipped.
void LevelEditor::ApplyState(const BoardState& state) {
  GameData* gd = Helper::GD();
  if (!gd || !gd->levelData || !gamePlay) return;
  gamePlay->ClearLv();
  for (const std::string& entry : state.entries)
    if (const auto t = PlayRules::ReadTileEntry(entry))
      gamePlay->CreateATile(t->layer, t->column, t->row, 0, t->pileCnt);
  // Tiles left in this list count as made by the current press, and EditTileWork refuses to stack
  // on those.
  gamePlay->currentAddGameTile.clear();
  // The record has to be set first, because ShowLevelKinds fills the field from it.
  SetKinds(*gd->levelData, gd->currentLv, state.kinds);
  ShowLevelKinds();
}

void LevelEditor::UndoBtnClick() {
  const GameData* gd = Helper::GD();
  if (!gd || !IsEditing()) return;
  if (auto back = History(gd->currentLv).Undo(CurrentState()))
    ApplyState(*back);
  else
    Tell(Localization::Term("Nothing to undo"), true);
}

void LevelEditor::RedoBtnClick() {
  const GameData* gd = Helper::GD();
  if (!gd || !IsEditing()) return;
  if (auto forward = History(gd->currentLv).Redo(CurrentState()))
    ApplyState(*forward);
  else
    Tell(Localization::Term("Nothing to redo"), true);
}

void LevelEditor::ClearBoardBtnClick() {
  if (!IsEditing() || !gamePlay || gamePlay->gameTileDic.empty()) return;
  const BoardState before = CurrentState();
  // Only the tiles go. The kind count is kept, and the whole clearing becomes a single step to
  // undo.
  BoardState cleared = before;
  cleared.entries.clear();
  ApplyState(cleared);
  RecordEdit(before);
}

// --- questions before work is lost ---

void LevelEditor::AskBeforeLeaving(const std::function<void()>& next,
                                   const std::function<void()>& onCancel) {
  const GameData* gd = Helper::GD();
  // With nothing unsaved, or no prompt to ask with, the caller's step runs at once.
  if (!IsUnsaved() || !prompt || !gd) {
    if (next) next();
    return;
  }
  const std::string lv = std::to_string(playtest_ ? playtest_->level : gd->currentLv);
  // The answer comes after this call has returned, so the lambdas hold their own copies of next. A
  // reference would no longer be valid by then.
  prompt->Ask(Localization::Format("Level {0} has unsaved changes", lv),
              {{Localization::Term("Save"),
                [this, next] {
                  // A save that fails or is refused returns false, so the designer stays with the
                  // unsaved board.
                  if (SaveBeforeLeaving() && next) next();
                }},
               {Localization::Term("Discard"),
                [this, next] {
                  // This must come before next, while the current level is still the one the saved
                  // count belongs to.
                  RevertKinds();
                  if (next) next();
                }},
               {Localization::Term("Cancel"), onCancel}});
}

void LevelEditor::AskThenGoToLv(int lv) {
  const GameData* gd = Helper::GD();
  if (!gd || lv == gd->currentLv) return;
  AskBeforeLeaving([this, lv] { GoToLv(lv); },
                   [this] {
                     // The level field shows the level still open.
                     const GameData* g = Helper::GD();
                     // The field may still show the number that was typed. Setting it without
                     // notifying keeps this correction from being taken as another request to
                     // change level.
                     if (g && gameUI && gameUI->lvInputField)
                       gameUI->lvInputField->SetTextWithoutNotify(std::to_string(g->currentLv));
                   });
}

bool LevelEditor::AllowClose() {
  // False holds the window open while the question is up; saving or discarding then calls Quit
  // from the answer.
  if (!IsUnsaved()) return true;
  AskBeforeLeaving([] { engine::App().Quit(); });
  return false;
}

// --- saving ---

std::vector<std::string> LevelEditor::SaveBreaks(int lv,
                                                 const std::vector<std::string>& entries) const {
  const GameData* gd = Helper::GD();
  if (!gd || !gd->levelData) return {};
  const LevelData& record = *gd->levelData;
  std::vector<std::string> out;
  const int count = record.LevelCount();
  const int authored = static_cast<int>(record.tileData.size());
  const bool isAuthored = record.tileData.count(lv) > 0;
  const auto add = record.tileDataAdditional.find(lv);
  // The numbering (authored levels 1 to A, additional levels after them)
  // in the designer's terms, about the level being saved.
  if (!isAuthored) {
    // With authored levels 1 to 10 and additional ones 11 to 14, the count is 14. Saving 16 leaves
    // a gap, 12 gives a replay its own layout, and 15 puts an authored level after the additional
    // ones. With no additional levels, 11 would simply be the next level and gives no message.
    if (lv > count + 1)
      out.push_back(Localization::Format(
          "level {0} lies beyond the last level {1}: levels run without gaps, the next new one "
          "is {2}",
          {std::to_string(lv), std::to_string(count), std::to_string(count + 1)}));
    else if (add != record.tileDataAdditional.end())
      out.push_back(Localization::Format(
          "level {0} replays level {1}: a layout of its own breaks the numbering (authored "
          "levels are 1 to {2}, the additional ones follow)",
          {std::to_string(lv), std::to_string(add->second), std::to_string(authored)}));
    else if (lv == count + 1 && authored < count)
      out.push_back(Localization::Format(
          "level {0} follows the additional levels: an authored level there breaks the "
          "numbering (authored levels are 1 to {1})",
          {std::to_string(lv), std::to_string(authored)}));
  }
  // The rules between levels that this save changes (the rhythm of the
  // breathers, an additional level left without a layout), naming the level
  // each concerns; the level's own rules are the live line's.
  LevelData candidate = record;
  // The checks run on a copy, so asking about a save changes nothing in the record.
  candidate.tileData[lv] = entries;
  candidate.tileTypeMaxCnt[lv] = FieldKinds();
  std::map<std::string, int> before;
  for (const std::string& m : levels::CheckLevelSet(record)) ++before[m];
  for (const std::string& m : levels::CheckLevelSet(candidate)) {
    // Messages are counted, not just looked up. One that stood once before and appears twice after
    // the save is passed over the first time and reported the second.
    if (before[m]-- > 0) continue;
    if (m.find(": numbering: ") != std::string::npos) continue;  // said above
    const bool isBetween = m.find(": rhythm: ") != std::string::npos ||
                           m.find(": additional level: ") != std::string::npos;
    if (NamedLevel(m) == lv && !isBetween) continue;
    // A message that names no level gives 0 and so also gets the note that it concerns the state
    // after this save.
    out.push_back(NamedLevel(m) == lv
                      ? m
                      : m + " " +
                            Localization::Format("(after saving level {0})", std::to_string(lv)));
  }
  return out;
}

bool LevelEditor::StoreLayout(int lv, std::vector<std::string> entries, int kinds) {
  GameData* gd = Helper::GD();
  if (!gd || !gd->levelData) return false;
  // The record changes before the file is written. If the write fails it keeps the new layout, but
  // the saved state isn't moved, so an edited level still counts as unsaved.
  gd->levelData->tileData[lv] = std::move(entries);
  gd->levelData->tileTypeMaxCnt[lv] = kinds;
  // EndPlaytest puts this layout back into the record. Left as it was, it would replace the one
  // just saved with the older one.
  if (playtest_ && playtest_->level == lv) playtest_->stored = gd->levelData->tileData[lv];
  // A designer must know when the work did not reach the disk.
  if (!gd->SaveTileData()) {
    Tell(Localization::Term("The level file could not be written"), true);
    return false;
  }
  if (playtest_ && playtest_->level == lv) {
    // MarkSaved would take the tiles of the running game as the saved layout, so the tested copy
    // is used here.
    savedState_ = playtest_->board;
    savedState_.kinds = kinds;
  } else {
    MarkSaved();
  }
  gd->needUpdateLvCells = true;
  const std::vector<std::string> problems =
      playtest_ ? std::vector<std::string>{} : BoardProblems();
  if (problems.empty())
    Tell(Localization::Format("Level {0} saved", std::to_string(lv)), false);
  else
    Tell(Localization::Format("Level {0} saved, but level checks fail: {1}",
                              {std::to_string(lv), std::to_string(problems.size())}),
         true);
  return true;
}

bool LevelEditor::SaveBeforeLeaving() {
  // From a playtest the tested board is what is saved.
  if (playtest_) {
    // The copy has no count if the record held none when the playtest began, and then the default
    // is stored.
    const int kinds = playtest_->board.kinds.value_or(LevelData::kDefaultKindBase);
    return StoreLayout(playtest_->level, playtest_->board.entries, kinds);
  }
  return SaveThen(nullptr);
}

void LevelEditor::SaveTileData() {
  SaveThen(nullptr);
}

// False does not always mean failure: when rules would be broken the question is still open, and
// the save follows only if the designer picks "Save anyway".
bool LevelEditor::SaveThen(const std::function<void()>& next) {
  GameData* gd = Helper::GD();
  GameUI* gui = gameUI;
  if (!gd || !gd->levelData || !gamePlay) return false;
  // The count as the designer sees it.
  int count = gui ? gui->GetTileCnt() : static_cast<int>(gamePlay->gameTileDic.size());
  if (gui && gui->tileCntTx) {
    try {
      // The number shown on screen overrides the computed one. A count of 8 leaves 2 and is
      // refused, while 0 passes this test, which is why the empty board has its own check below.
      count = std::stoi(gui->tileCntTx->text);
    } catch (const std::exception&) {
      count = 1;  // a text that is no number is not a multiple of 3
    }
  }
  if (count % 3 != 0) {
    Tell(Localization::Term(kNotMultipleOf3), true);
    return false;
  }
  const int lv = gd->currentLv;
  std::vector<std::string> entries = gamePlay->ConvertGameTilesToData();
  if (entries.empty()) {
    Tell(Localization::Term("An empty board is not saved: Remove level takes a level out"), true);
    return false;
  }
  const int kinds = FieldKinds();
  // An additional level saved as it is stays a replay of its level.
  if (auto add = gd->levelData->tileDataAdditional.find(lv);
      add != gd->levelData->tileDataAdditional.end() && !gd->levelData->tileData.count(lv)) {
    const std::vector<std::string>* replayed = gd->levelData->GetLayout(lv);
    // Storing the layout would turn the replay into an authored level in the middle of the
    // additional ones. With the tiles unchanged, only the kind count is written.
    if (replayed && Sorted(*replayed) == Sorted(entries)) {
      gd->levelData->tileTypeMaxCnt[lv] = kinds;
      if (!gd->SaveTileData()) {
        Tell(Localization::Term("The level file could not be written"), true);
        return false;
      }
      MarkSaved();
      Tell(Localization::Format("Level {0} saved, still replaying level {1}",
                                {std::to_string(lv), std::to_string(add->second)}),
           false);
      if (next) next();
      return true;
    }
  }
  const std::vector<std::string> breaks = SaveBreaks(lv, entries);
  if (breaks.empty() || !prompt) {
    const bool ok = StoreLayout(lv, std::move(entries), kinds);
    if (ok && next) next();
    return ok;
  }
  std::string text =
      Localization::Format("Saving level {0} breaks rules of the level set:", std::to_string(lv));
  for (const std::string& b : breaks) text += "\n" + b;
  prompt->Ask(text, {{Localization::Term("Save anyway"),
                      [this, lv, entries, kinds, next] {
                        if (StoreLayout(lv, entries, kinds) && next) next();
                      }},
                     {Localization::Term("Cancel"), nullptr}});
  return false;
}

// --- removing a level ---

void LevelEditor::RemoveLevelBtnClick() {
  GameData* gd = Helper::GD();
  if (!gd || !gd->levelData || !IsEditing()) return;
  const int lv = gd->currentLv;
  const levels::LevelRemoval plan = levels::PlanRemoval(*gd->levelData, lv);
  // Level 0 in the plan means the set has no such level. Up to here nothing has been changed.
  if (plan.level == 0) {
    Tell(Localization::Format("Level {0} is not in the set: nothing to remove", std::to_string(lv)),
         true);
    return;
  }
  if (!prompt) return;
  prompt->Ask(levels::DescribeRemoval(plan),
              {{Localization::Term("Remove"),
                [this, lv] {
                  GameData* g = Helper::GD();
                  // Time passes before the answer, so the data is fetched and checked again, and a
                  // removal that does not succeed leaves board and histories alone.
                  if (!g || !g->levelData || !levels::RemoveLevel(*g->levelData, lv)) return;
                  // The histories of the levels that moved no longer fit them.
                  histories_.erase(histories_.lower_bound(lv), histories_.end());
                  const bool written = g->SaveTileData();
                  g->needUpdateLvCells = true;
                  if (gamePlay) gamePlay->ClearLv();
                  // The current number stays the same, so this loads whatever level now has it. If
                  // none does, the loader returns before showing the count, hence the separate
                  // call after it.
                  InitTileData();
                  ShowLevelKinds();
                  if (written)
                    Tell(Localization::Format(
                             "Level {0} removed; levels in the set: {1}",
                             {std::to_string(lv), std::to_string(g->levelData->LevelCount())}),
                         false);
                  else
                    Tell(Localization::Term("The level file could not be written"), true);
                }},
               {Localization::Term("Cancel"), nullptr}});
}

// --- the playtest ---

void LevelEditor::TestLvBtnClick() {
  GameData* gd = Helper::GD();
  if (!gamePlay || !gd || !gd->levelData || !IsEditing()) return;
  const int lv = gd->currentLv;
  std::vector<std::string> entries = gamePlay->ConvertGameTilesToData();
  Playtest test;
  test.level = lv;
  test.board = CurrentState();
  // Coming back from play reloads the level and marks it saved, so the earlier saved state has to
  // be carried along.
  test.saved = savedState_;
  // Stays empty for a level without a layout of its own, which tells the way back to erase the
  // entry and not restore one.
  if (auto it = gd->levelData->tileData.find(lv); it != gd->levelData->tileData.end())
    test.stored = it->second;
  // The copy is dealt from the record for the length of the playtest only.
  gd->levelData->tileData[lv] = std::move(entries);
  // The check reads the layout from the record, so the board's copy must already be there, and it
  // has to be taken out again when a problem is found.
  if (std::string problem = gd->levelData->FindLayoutProblem(lv); !problem.empty()) {
    if (test.stored)
      gd->levelData->tileData[lv] = *test.stored;
    else
      gd->levelData->tileData.erase(lv);
    // A level that cannot be dealt stays in the editor, with the reason.
    Tell(problem, true);
    return;
  }
  playtest_ = std::move(test);
  gamePlay->isFreshPlayerDeal = true;
  EnterPlayMode();
}

void LevelEditor::EndPlaytest() {
  GameData* gd = Helper::GD();
  if (!playtest_ || !gd || !gd->levelData) return;
  // The playtest is moved out and ended first, so that IsUnsaved and the calls below work with the
  // editor's board again.
  const Playtest test = std::move(*playtest_);
  playtest_.reset();
  if (gamePlay) gamePlay->isFreshPlayerDeal = false;
  if (test.stored)
    gd->levelData->tileData[test.level] = *test.stored;
  else
    gd->levelData->tileData.erase(test.level);
  // Play may have moved on to another level, and the reload below goes by the current number.
  gd->currentLv = test.level;
  ChangeEditMode();
  // ChangeEditMode loads the stored layout, so the edited board has to be put back after it. The
  // saved state comes last because that load marks the level as saved: with 30 tiles stored and 33
  // on the tested board, the 33 return and still count as unsaved.
  ApplyState(test.board);
  savedLv_ = test.level;
  savedState_ = test.saved;
}

}  // namespace game
