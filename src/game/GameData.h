// The application root: exists for the whole run, loads the level layouts and
// the player's record at start-up, holds the state every other part reads, and
// hosts the deferred actions. Reached as GameData::instance / Helper::GD(). It
// is built on the attempt under way (play/LevelRun.h: currentLv, gameState and
// the score counters), which it hands out as run().
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Scheduler.h"
#include "game/BoardGrid.h"
#include "game/GameConstants.h"
#include "game/GameSaveData.h"
#include "game/GameState.h"
#include "game/LevelData.h"
#include "game/PropType.h"
#include "game/play/LevelRun.h"

namespace game {

class AudioSourcePlayer;
class ApplovinManager;
class RequestReviewModule;

// A wait-then-act routine built but not yet started.
struct DelayRoutine {
  bool isRealTime = false;
  float delay = 0;
  std::function<void()> act;
  std::string actName;
};

// A condition routine built but not yet started.
struct ConditionRoutine {
  std::function<bool()> exist;
  std::function<void()> act;
};

class GameData : public engine::ComponentOf<GameData>, public LevelRun {
 public:
  // --- class-wide values ---
  static inline GameData* instance = nullptr;
  // The level editor's state; only src/game/editor reads or writes these
  // (LevelEditor::IsEditorBuild, IsEditing, IsAddMode).
  static inline bool isOpenEditMode = false;  // the editor-enabled build
  static inline const engine::Vec2 LayerOffset{62.5f, 65.f};
  static inline const engine::Vec2 TileSize{125.f, 130.f};
  static inline bool isEditMode = false;
  static inline bool isAddMode = false;
  static inline const int collectFrameHoldNum = 7;
  static inline const std::array<int, kSkinCount> SkinUnlockLevelArr{0,   0,   12,  50,  100, 150,
                                                                     200, 250, 300, 350, 400, 888};
  // The aligned grid's highest column and row.
  static inline const engine::Vec2 TileMaxRowAndColumn{static_cast<float>(GridColumns(true) - 1),
                                                       static_cast<float>(GridRows(true) - 1)};
  static inline bool isShowingAd = false;
  // Stored files larger than these are not read: a save record is a few KB,
  // the level file a few MB.
  static constexpr size_t kMaxSaveFileBytes = size_t{4} << 20;
  static constexpr size_t kMaxLevelFileBytes = size_t{64} << 20;

  // --- instance fields ---
  std::map<int, std::vector<int>> boosterInfoDic{
      {PropType::Undo, {1}}, {PropType::Hint, {1}}, {PropType::Shuffle, {1}}};
  bool needUpdateLvCells = false;
  std::shared_ptr<LevelData> levelData;        // none until loaded
  std::shared_ptr<GameSaveData> gameSaveData;  // none until loaded
  int totalWinCnt = 0;
  RequestReviewModule* requestReviewModule = nullptr;
  ApplovinManager* applovinManager = nullptr;
  AudioSourcePlayer* audioSourcePlayer = nullptr;
  bool isApplySafeArea = false;
  std::string levelDataTextAsset;  // the shipped level data text

  GameData() = default;
  GameData(const GameData&) = default;
  ~GameData() override;

  // The attempt under way.
  LevelRun& run() { return *this; }
  const LevelRun& run() const { return *this; }

  // Start-up: the single-instance guard, device set-up, level data, save record.
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Runs act after `delay` seconds (game time unless isRealTime). No handle,
  // and no run, when the root no longer exists.
  engine::RoutineHandle DoActionWithDelay(float delay, std::function<void()> act, bool isRealTime,
                                          const std::string& actName);
  DelayRoutine ActionWithDelay(float delay, std::function<void()> act, bool isRealTime,
                               const std::string& actName) const;
  // Runs act in the first frame in which exist() holds.
  engine::RoutineHandle DoActionAfterExist(std::function<bool()> exist, std::function<void()> act);
  ConditionRoutine ActionAfterExist(std::function<bool()> exist, std::function<void()> act) const;
  engine::RoutineHandle StartRoutine(const DelayRoutine& r);
  engine::RoutineHandle StartRoutine(const ConditionRoutine& r);
  // Cancels a routine; its action never runs.
  void StopCoroutine(engine::RoutineHandle h);

  // Writes the save record (file and mirror).
  void SaveGameData();
  // The dataVersion of the newest record that reached both the save file and
  // the committed mirror (0 before the first).
  int32_t savedDataVersion() const { return savedDataVersion_; }
  // Writes the in-memory level record to the working level file (atomically:
  // a failed write leaves the old file). False when it could not be written.
  bool SaveTileData();
  // The additional-level generator: maps 1456..2888 onto authored levels.
  void AddAdditionnalLevels();

  // Start-up loading (Awake): the level data, then the save record.
  void LoadLevelData();
  void LoadSaveData();

 private:
  static inline bool isInited = false;
  bool ownsGuard_ = false;
  // The save file could not be read nor kept aside: it must not be replaced.
  bool keepSaveFile_ = false;
  int32_t savedDataVersion_ = 0;
};

}  // namespace game
