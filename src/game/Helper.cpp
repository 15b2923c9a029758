#include "game/Helper.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Application.h"
#include "game/AudioSourcePlayer.h"
#include "game/Res.h"

namespace game {

Res* Helper::RS() {
  return Res::instance;
}

// The order is fixed: GetTileValue splits "2,5,7" back into layer 2, column 5, row 7.
std::string Helper::GetTileKey(int layer, int column, int row) {
  std::string k = std::to_string(layer);
  k += ',';
  k += std::to_string(column);
  k += ',';
  k += std::to_string(row);
  return k;
}

bool Helper::GetLayerType(int layer) {
  const GameData* gd = GameData::instance;
  if (!gd || !gd->levelData) throw std::logic_error("GetLayerType needs the level data");
  int layoutLevel = gd->levelData->GetLayoutLevel(gd->currentLv);
  // A level with no layout is never dealt; the one a designer paints in the
  // editor takes the layer kinds of its own number, under which it will be saved.
  if (layoutLevel < 0) layoutLevel = gd->currentLv;
  return IsAlignedLayer(layer, layoutLevel);
}

engine::RoutineHandle Helper::DW(float delay, std::function<void()> act, const std::string& actName,
                                 bool isRealTime) {
  // Without GameData the action is dropped and never runs, and the caller gets an empty handle.
  if (!GameData::instance) return {};
  return GameData::instance->DoActionWithDelay(delay, std::move(act), isRealTime, actName);
}

engine::RoutineHandle Helper::DE(std::function<bool()> exist, std::function<void()> act) {
  if (!GameData::instance) return {};
  return GameData::instance->DoActionAfterExist(std::move(exist), std::move(act));
}

std::string Helper::GetSaveFilePath(const std::string& name) {
  auto& app = engine::App();
  auto& prefs = app.prefs();
  const std::string locationKey = name + "-location";
  // The file belongs to the data folder in use: a remembered path from a
  // folder this one was copied from, or one naming anything else, would make
  // the game read and write a file that is not this folder's.
  std::string path = app.dataPath() + name;
  // Writing only on a difference keeps repeated calls from flushing the preferences again. For
  // "/sav" the key is "/sav-location".
  if (prefs.GetString(locationKey) != path) {
    prefs.SetString(locationKey, path);
    prefs.Flush();
  }
  return path;
}

std::string Helper::GetSaveDataPath() {
  return GetSaveFilePath("/sav");
}

std::string Helper::GetTileDataPath() {
  return engine::App().dataPath() + "/levelData.txt";
}

std::string Helper::GetNewTileDataPath() {
  return engine::App().dataPath() + "/levelData2.txt";
}

std::string Helper::GetCombineTileDataPath() {
  return engine::App().dataPath() + "/levelDataCombine.txt";
}

void Helper::ShowAdWork(const std::function<void()>& act) {
  // Calling an empty std::function would throw, so an absent follow-up is skipped.
  if (act) act();
}

bool Helper::GetLvIsLock(int lvNum) {
  if (lvNum < 2) return false;
  const GameSaveData* save = SV();
  return !save || IsLvLockedIn(*save, lvNum);
}

bool Helper::IsLvLockedIn(const GameSaveData& save, int lvNum) {
  return lvNum >= 2 && !save.lvStarNumDic.contains(lvNum - 1);
}

int Helper::SettledLastLv(const GameSaveData& save, const LevelData& levels) {
  int last = save.lastLv;
  // Below 1 no level exists: such a value is as undetermined as -1.
  if (last < 1) {
    const int n = levels.LevelCount();
    last = n;
    for (int lv = 1; lv <= n; ++lv)
      if (IsLvLockedIn(save, lv)) {
        last = lv - 1;
        break;
      }
  }
  return levels.ClampLastLevel(last);
}

int Helper::GetLastLv() {
  const GameData* gd = GD();
  const GameSaveData* save = SV();
  if (!gd || !save) return 1;
  // Without level data nothing is known about the levels: the player's place
  // is left as it is.
  if (!gd->levelData) return std::max(save->lastLv, 1);
  // A win since the record was loaded may have moved the place past N - 2.
  return SettledLastLv(*save, *gd->levelData);
}

void Helper::RefreshBtnImg(bool isOn, engine::GameObject* container) {
  if (!container) return;
  for (const auto& child : container->children())
    if (child->name == "offLine") {
      child->SetActive(!isOn);
      return;
    }
}

void Helper::FlipSoundSetting(engine::GameObject* container) {
  GameSaveData* save = SV();
  if (!save) return;
  save->isSoundOn = !save->isSoundOn;
  RefreshBtnImg(save->isSoundOn, container);
}

void Helper::FlipMusicSetting(engine::GameObject* container) {
  GameSaveData* save = SV();
  if (!save) return;
  save->isMusicOn = !save->isMusicOn;
  RefreshBtnImg(save->isMusicOn, container);
  // The setting is flipped even when no player is registered; only the playback change is left
  // out.
  if (AudioSourcePlayer* player = AudioSourcePlayer::Registered()) {
    if (save->isMusicOn)
      player->PlayBG();
    else
      player->StopBG();
  }
}

void Helper::LogCustomEvent(const std::string& evt) {
  // An exception from one service is swallowed and ends the sending, so services later in the
  // order do not get the event.
  try {
    engine::Application* app = engine::Application::Current();
    if (!app) return;
    app->analytics().LogEvent(evt);
    app->engineAnalytics().CustomEvent(evt);
    if (app->socialAnalytics().IsInitialized()) app->socialAnalytics().LogAppEvent(evt);
  } catch (...) {
  }
}

void Helper::LogPlayRecord(const std::string& name,
                           const std::map<std::string, std::string>& params) {
  try {
    if (engine::Application* app = engine::Application::Current())
      app->eventSink().Record({engine::kServicePlay, name, params}, true);
  } catch (...) {
  }
}

void Helper::LogSocialFirstEvent(const std::string& evt) {
  try {
    engine::Application* app = engine::Application::Current();
    if (!app) return;
    if (app->socialAnalytics().IsInitialized()) app->socialAnalytics().LogAppEvent(evt);
    app->analytics().LogEvent(evt);
    app->engineAnalytics().CustomEvent(evt);
  } catch (...) {
  }
}

void Helper::OpenAddress(const std::string& address) {
  try {
    if (engine::Application* app = engine::Application::Current())
      app->addressOpener().OpenAddress(address);
  } catch (...) {
  }
}

bool Helper::IsNetworkReachable() {
  try {
    auto* app = engine::Application::Current();
    return app && app->network().IsReachable();
  } catch (...) {
    return false;
  }
}

}  // namespace game
