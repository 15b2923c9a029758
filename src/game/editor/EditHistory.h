// The level editor's undo and redo for one level: the states of the board
// (its tile entries and the level's kind count) before each edit, a few
// hundred steps deep. The editor keeps one per level it has edited, across
// playtests, until the window closes.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace game {

// What one edit changes: the board's tile entries (sorted) and the kind
// count the level keeps (none: the level has no entry of its own).
struct BoardState {
  std::vector<std::string> entries;
  std::optional<int> kinds;
  bool operator==(const BoardState&) const = default;
};

class EditHistory {
 public:
  static constexpr size_t kMaxSteps = 500;

  // An edit changed the board from `before`: it can be undone; what was
  // undone before can no longer be redone. The oldest step goes beyond kMaxSteps.
  void Record(BoardState before);
  // The state to go back to from `now`, which redo then returns to; nullopt
  // when there is nothing to undo.
  std::optional<BoardState> Undo(BoardState now);
  std::optional<BoardState> Redo(BoardState now);
  size_t UndoCount() const { return undo_.size(); }
  size_t RedoCount() const { return redo_.size(); }

 private:
  std::deque<BoardState> undo_, redo_;
};

}  // namespace game
