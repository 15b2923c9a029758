/*
 * Moves board states between two stacks: a step takes the newest state off one for the caller and
 * puts the caller's present state on the other.
 */
#include "game/editor/EditHistory.h"

#include <utility>

namespace game {

void EditHistory::Record(BoardState before) {
  undo_.push_back(std::move(before));
  // With 500 steps held, recording another drops the oldest.
  if (undo_.size() > kMaxSteps) undo_.pop_front();
  redo_.clear();
}

std::optional<BoardState> EditHistory::Undo(BoardState now) {
  if (undo_.empty()) return std::nullopt;
  BoardState back = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(std::move(now));
  return back;
}

std::optional<BoardState> EditHistory::Redo(BoardState now) {
  if (redo_.empty()) return std::nullopt;
  BoardState forward = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(std::move(now));
  return forward;
}

}  // namespace game
