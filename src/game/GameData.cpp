#include "game/GameData.h"

#include <exception>

#include "engine/Application.h"
#include "engine/Log.h"
#include "game/Helper.h"

namespace game {

GameData::~GameData() {
  if (instance == this) instance = nullptr;
  // A duplicate turned away in Awake does not own the guard, so its end leaves the first root's
  // guard set. When the owner goes, a later GameData can start up.
  if (ownsGuard_) isInited = false;
}

void GameData::Awake() {
  // A second GameData (a scene loaded again) removes itself: the first one stays the instance.
  if (isInited) {
    if (auto* s = gameObject().scene()) s->Destroy(&gameObject());
    return;
  }
  isInited = true;
  ownsGuard_ = true;
  auto& app = engine::App();
  // The engine's log stays quiet, frames follow the display, the screen never dims.
  engine::Log::SetEnabled(false);
  app.targetFrameRate = app.screen().refreshRate;
  app.screen().sleepTimeout = -1;
  // The level layouts, then the player's record.
  LoadLevelData();
  LoadSaveData();
  // The player's place is settled once, here; the getter only reads it.
  if (gameSaveData && levelData)
    gameSaveData->lastLv = Helper::SettledLastLv(*gameSaveData, *levelData);
  if (gameSaveData) engine::IncrementSaturating(gameSaveData->openCnt);
  // Published last, so nothing reaches a half-loaded instance.
  instance = this;
}

void GameData::OnApplicationPause(bool paused) {
  // Reset on pause and on resume alike; only a pause saves.
  totalWinCnt = 0;
  if (paused) SaveGameData();
}

void GameData::OnApplicationQuit() {
  SaveGameData();
}

DelayRoutine GameData::ActionWithDelay(float delay, std::function<void()> act, bool isRealTime,
                                       const std::string& actName) const {
  return {isRealTime, delay, std::move(act), actName};
}

ConditionRoutine GameData::ActionAfterExist(std::function<bool()> exist,
                                            std::function<void()> act) const {
  return {std::move(exist), std::move(act)};
}

engine::RoutineHandle GameData::StartRoutine(const DelayRoutine& r) {
  // A root marked for destruction may still exist for a while but takes no new work.
  if (!owner() || owner()->isDestroyPending()) return {};
  // Copied out of r, which is a temporary when DoActionWithDelay calls and is gone before the
  // delay ends.
  auto act = r.act;
  auto name = r.actName;
  return engine::App().scheduler().Wait(
      gameObject().weak_from_this(), r.delay, r.isRealTime, [act, name] {
        try {
          if (act) act();
        } catch (const std::exception& e) {
          // A standard exception from the action ends here and does not reach the scheduler. The
          // event carries the action's name: "editalert" is logged as "e_editalert".
          Helper::LogCustomEvent("e_" + name);
          // A failure while reporting is dropped, so it cannot escape in place of the first one.
          try {
            engine::App().crashReporter().RecordException(e.what());
          } catch (...) {
          }
        }
      });
}

engine::RoutineHandle GameData::StartRoutine(const ConditionRoutine& r) {
  if (!owner() || owner()->isDestroyPending()) return {};
  return engine::App().scheduler().WaitUntil(gameObject().weak_from_this(), r.exist, r.act);
}

engine::RoutineHandle GameData::DoActionWithDelay(float delay, std::function<void()> act,
                                                  bool isRealTime, const std::string& actName) {
  return StartRoutine(ActionWithDelay(delay, std::move(act), isRealTime, actName));
}

engine::RoutineHandle GameData::DoActionAfterExist(std::function<bool()> exist,
                                                   std::function<void()> act) {
  return StartRoutine(ActionAfterExist(std::move(exist), std::move(act)));
}

void GameData::StopCoroutine(engine::RoutineHandle h) {
  engine::App().scheduler().Stop(h);
}

}  // namespace game
