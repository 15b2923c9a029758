// The static facade of the game: short ways to the single instances and the
// shared operations (tile keys, deferred actions, events, paths).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scheduler.h"
#include "game/GameData.h"

namespace game {

class GameUI;
class GamePlay;
class Res;

class Helper {
 public:
  static inline GameUI* GUI = nullptr;   // registered by the UI root
  static inline GamePlay* GP = nullptr;  // registered by the play controller

  static GameData* GD() { return GameData::instance; }
  static GameSaveData* SV() {
    return GameData::instance ? GameData::instance->gameSaveData.get() : nullptr;
  }
  static GameSaveData* PD() { return SV(); }
  static Res* RS();

  // "layer,column,row"
  static std::string GetTileKey(int layer, int column, int row);
  // Splits at every comma and reads each piece as a signed 32-bit decimal
  // integer (spaces around it allowed); throws std::invalid_argument on a
  // piece that is not one.
  static std::vector<int> GetTileValue(const std::string& rawStr);
  // True when the layer is aligned, false when it is shifted, for the level in play.
  static bool GetLayerType(int layer);
  // The same rule for a given layout level.
  static bool IsAlignedLayer(int layer, int layoutLevel) {
    return ((layer + layoutLevel) % 2 + 2) % 2 == 1;
  }

  // Deferred actions; note the name comes before the time flag here.
  static engine::RoutineHandle DW(float delay, std::function<void()> act,
                                  const std::string& actName = "", bool isRealTime = false);
  static engine::RoutineHandle DE(std::function<bool()> exist, std::function<void()> act);

  // Paths in the persistent data folder (which has no trailing separator).
  // The path of a stored file name such as "/sav": always the data folder +
  // name. It is remembered in the preference name + "-location" (replacing,
  // and flushed at once, whatever else that held).
  static std::string GetSaveFilePath(const std::string& name);
  static std::string GetSaveDataPath();         // the save file
  static std::string GetTileDataPath();         // the working level file
  static std::string GetNewTileDataPath();      // the editor's combine input
  static std::string GetCombineTileDataPath();  // the editor's combine output

  // Runs act at once; the restart, resume, home and next-level buttons pass
  // their follow-up work through it.
  static void ShowAdWork(const std::function<void()>& act);

  // A level below 2 is never locked; level n is locked while n - 1 has no star record.
  static bool GetLvIsLock(int lvNum);
  static bool IsLvLockedIn(const GameSaveData& save, int lvNum);
  // The level the Play button continues at: the record's lastLv as the rule
  // below gives it. 1 without a record; without level data the stored value
  // (at least 1). Reads only: the record is settled when it is loaded.
  static int GetLastLv();
  // The rule of the player's place: a lastLv below 1 is undetermined and
  // becomes the level before the first locked one (N when none is locked);
  // then a value past N - 2 becomes 50 (LevelData::ClampLastLevel).
  static int SettledLastLv(const GameSaveData& save, const LevelData& levels);
  // Shows the container's child "offLine" when isOn is false, hides it when true.
  static void RefreshBtnImg(bool isOn, engine::GameObject* container);
  // The sound and music switches (start screen and pause panel): flip the
  // setting and show the switch's mark; music on starts the music, off stops it.
  static void FlipSoundSetting(engine::GameObject* container);
  static void FlipMusicSetting(engine::GameObject* container);

  // Sends a parameterless event to the analytics service, the engine
  // analytics service and, when it reports itself initialised, the social
  // analytics service, in that order; never fails.
  static void LogCustomEvent(const std::string& evt);
  // The same three services with the social one first (the booster panel's
  // free row and the chest); never fails.
  static void LogSocialFirstEvent(const std::string& evt);
  // A line of the local play log (kept in the data folder's event store for
  // the designers' report, never sent anywhere); never fails.
  static void LogPlayRecord(const std::string& name,
                            const std::map<std::string, std::string>& params);

  // Opens a store or web address through the system; a refusal or failure is dropped.
  static void OpenAddress(const std::string& address);

  // Whether the device reports any network; a failing report counts as none.
  static bool IsNetworkReachable();
};

}  // namespace game
