// The level select screen: a cell for every level of the level data in a
// scrolling map, and the stars earned out of three per level. The first
// showing builds all cells in one frame; later showings refresh the cells up
// to the last level when a star record improved. Page Up / Page Down, the
// arrow keys, Home and End glide the map while it is shown.
#pragma once

#include <map>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "game/play/PlayLinks.h"

namespace engine {
class ScrollRect;
}

namespace game {

class LevelCell;

class LevelScene : public engine::ComponentOf<LevelScene> {
 public:
  // Wired by its builder: the root (the levels, the record, the cells to
  // refresh) and the play controller, which a cell's press opens its level with.
  PlayLinks links;
  engine::GameObject* lvCellContainer = nullptr;        // receives the cells
  engine::Text* starTx = nullptr;                       // "earned/3N"
  engine::GameObject* ViewportRectTransform = nullptr;  // the scrolling list's viewport
  std::map<int, engine::Ref<LevelCell>> lvCellDic;
  int lvNum = 0;
  // One bobbing pointer over the cell of the level Play continues at (it
  // moves into that cell, so it scrolls and hides with it).
  engine::GameObject* currentPointer = nullptr;

  // The map opens at the level Play continues at on its first showing.
  bool isFocusOnFirstShow = true;

  LevelScene() = default;
  LevelScene(const LevelScene&) = default;

  // The screen is shown: the first time it builds the cells (Init), later it
  // refreshes them when needUpdateLvCells is set.
  void OnEnable() override;
  // The map's keys.
  void Update() override;

  // Waits until the container exists, then builds every cell.
  void Init();
  // Destroys the cells and builds all of them again, in this frame.
  void InitLevelCells();
  // Refreshes cells 1 to the last level and the star total; clears the flag.
  void UpdateLvCell();
  // The cell of a level, or nullptr.
  LevelCell* GetCell(int lv) const;
  // Glides the map so that level lv's cell comes to the middle, or puts it
  // there at once.
  void ScrollToLevel(int lv, bool isInstant);
  // The map's button that brings it back to the level Play continues at.
  void CurrentLevelBtnClick();

  static constexpr float kPageShare = 0.85f;  // of the view height per page key
  static constexpr float kRowStep = 240.f;    // design units per arrow key
  static constexpr float kJumpTime = 0.6f;    // Home, End and a jump to a level

 private:
  engine::ScrollRect* Scroll() const;
  void BuildCells();
  void MarkCurrent(int lv);
  void ParkPointer(engine::GameObject* cellBody);
  void SetStarTx(int sum, int levelCount);

  bool isBuilt_ = false;
  int currentMarkLv_ = 0;
};

}  // namespace game
