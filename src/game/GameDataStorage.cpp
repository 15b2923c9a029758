// Start-up loading and the save moments of the root: the level data, the save
// record with its mirror in the preference store, and the working level file.
#include <algorithm>
#include <array>
#include <exception>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/storage/Files.h"
#include "game/Cript.h"
#include "game/GameData.h"
#include "game/Helper.h"
#include "game/editor/LevelEditor.h"

namespace game {

namespace {

constexpr const char* kSaveMirrorKey = "sav";

// Decrypts and reads a stored save text; nullptr (with the reason) when it cannot be read.
std::shared_ptr<GameSaveData> ReadSaveText(const std::string& text, std::string& why) {
  try {
    return std::make_shared<GameSaveData>(GameSaveData::FromStoredText(text));
  } catch (const std::exception& e) {
    why = e.what();
    return nullptr;
  }
}

// Renames an unreadable save file to a free name ending in ".corrupt".
bool KeepAside(const std::string& path) {
  std::string error;
  if (auto target = engine::Files::KeepAside(path, &error)) {
    engine::Log::Debug("unreadable save file kept as " + *target);
    return true;
  }
  engine::Log::Debug(error);
  return false;
}

// Whether a record holds anything the player has done: a won level or a place.
bool HasProgress(const GameSaveData& r) {
  return !r.lvStarNumDic.empty() || r.lastLv > 1;
}

// Writes the text of an unreadable save mirror beside the save file, under a
// name no older one has, before the mirror is replaced.
void KeepMirrorAside(const std::string& text) {
  const std::string path = engine::Files::AsideName(engine::App().dataPath() + "/sav-mirror");
  std::string error;
  if (engine::Files::WriteAtomic(path, text, &error))
    engine::Log::Debug("unreadable save mirror kept as " + path);
  else
    engine::Log::Debug(error);
}

}  // namespace

void GameData::LoadLevelData() {
  std::string working;
  if (LevelEditor::IsEditorBuild())
    working =
        engine::Files::ReadAll(Helper::GetTileDataPath(), nullptr, kMaxLevelFileBytes).value_or("");
  // The shipped text is read where it is (it is a few megabytes).
  const std::string& text = working.empty() ? levelDataTextAsset : working;
  if (text.empty()) {
    engine::Log::Error("no level data: the level file is missing or empty");
    return;
  }
  try {
    // A layout that cannot be played stays as stored: the level is refused
    // when it is about to open, with the reason (GamePlay::CanOpenLevel).
    levelData = std::make_shared<LevelData>(LevelData::FromStoredText(text));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("the level data cannot be read: ") + e.what());
  }
}

void GameData::LoadSaveData() {
  if (!Crypt::HasKey()) {
    // A build without its cipher settings cannot read or write the stored
    // record; play from a fresh record and leave every stored copy untouched.
    engine::Log::Error("no cipher key: the save file and the save mirror are left untouched");
    keepSaveFile_ = true;
    gameSaveData = std::make_shared<GameSaveData>();
    return;
  }
  const std::string path = Helper::GetSaveDataPath();
  bool anythingStored = false;
  if (engine::Files::Exists(path)) {
    anythingStored = true;
    std::string why;
    if (auto text = engine::Files::ReadAll(path, &why, kMaxSaveFileBytes))
      gameSaveData = ReadSaveText(*text, why);
    if (!gameSaveData) {
      engine::Log::Debug("save file " + path + " unreadable: " + why);
      // Keep the player's bytes before anything can replace them.
      if (!KeepAside(path)) keepSaveFile_ = true;
    }
  }
  auto& prefs = engine::App().prefs();
  if ((!gameSaveData || !HasProgress(*gameSaveData)) && !LevelEditor::IsEditorBuild()) {
    const std::string mirror = prefs.GetString(kSaveMirrorKey);
    if (!mirror.empty()) {
      anythingStored = true;
      std::string why;
      auto fromMirror = ReadSaveText(mirror, why);
      if (!fromMirror) {
        engine::Log::Debug("save mirror unreadable: " + why);
        // The next save replaces the mirror: keep its text as the file's is kept.
        KeepMirrorAside(mirror);
      } else if (!gameSaveData) {
        gameSaveData = std::move(fromMirror);
      } else if (HasProgress(*fromMirror)) {
        // A file without any progress beside a mirror with some is not the
        // player's newest record (a file replaced by hand or by another
        // program): play from the mirror, and keep the file.
        engine::Log::Debug("save file " + path + " has no progress; the mirror has");
        gameSaveData = std::move(fromMirror);
        if (!KeepAside(path)) keepSaveFile_ = true;
      }
    }
  }
  if (!gameSaveData) {
    gameSaveData = std::make_shared<GameSaveData>();
    // A store without any record starts empty; one whose records could not
    // be read keeps everything else it holds.
    if (!anythingStored) prefs.DeleteAll();
    SaveGameData();
  }
  // The win of the last level leaves the place one past it (N + 1); beyond
  // that the level file is shorter than the player's place.
  if (levelData && gameSaveData->lastLv > levelData->LevelCount() + 1) {
    // A level file shorter than the player's place is not the game's (a
    // damaged or foreign file): moving the player into it would be saved
    // over the place for good.
    engine::Log::Error("the level data holds " + std::to_string(levelData->LevelCount()) +
                       " levels, fewer than the player's level " +
                       std::to_string(gameSaveData->lastLv) + "; it is not used");
    levelData.reset();
  }
}

void GameData::SaveGameData() {
  if (!gameSaveData) return;
  engine::IncrementSaturating(gameSaveData->dataVersion);
  std::string text;
  try {
    text = Crypt::Encrypt(gameSaveData->ToJson());
  } catch (const std::exception& e) {
    engine::Log::Debug(std::string("save record not written: ") + e.what());
    return;
  }
  bool fileWritten = keepSaveFile_;  // a file that must stay as it is counts as done
  if (!keepSaveFile_) {
    std::string error;
    fileWritten = engine::Files::WriteAtomic(Helper::GetSaveDataPath(), text, &error);
    if (!fileWritten) engine::Log::Debug(error);
  }
  // The mirror follows every write attempt and is committed with it: a mirror
  // left in an open transaction is lost when the process is killed.
  auto& prefs = engine::App().prefs();
  prefs.SetString(kSaveMirrorKey, text);
  // Counted as saved only once the commit has returned: whatever reports a
  // save (the snapshot's savedVersion) then never runs ahead of the store.
  if (prefs.Flush() && fileWritten) savedDataVersion_ = gameSaveData->dataVersion;
}

bool GameData::SaveTileData() {
  if (!levelData) return false;
  try {
    const std::string text = Crypt::Encrypt(levelData->ToJson());
    std::string error;
    if (engine::Files::WriteAtomic(Helper::GetTileDataPath(), text, &error)) return true;
    engine::Log::Debug(error);
  } catch (const std::exception& e) {
    engine::Log::Debug(std::string("working level file not written: ") + e.what());
  }
  return false;
}

void GameData::AddAdditionnalLevels() {
  if (!levelData) return;
  constexpr int kFirstBlock = 23, kLastAuthored = 1455, kBlockSize = 50, kFirstAdditional = 1456;
  // The authored levels rise in blocks of ten with a peak on the ninth and a
  // breather on the tenth. Each block of fifty is still replayed as a random
  // order of itself, but an additional level on a ninth place replays a
  // ninth, one on a tenth place a tenth, so the rhythm carries on.
  auto beat = [](int level) {
    const int place = (level - 1) % 10;
    return place == 8 ? 1 : place == 9 ? 2 : 0;
  };
  int next = kFirstAdditional;
  for (int s = kFirstBlock; s <= kLastAuthored; s += kBlockSize) {
    std::array<std::vector<int>, 3> sources;
    const int last = std::min(s + kBlockSize - 1, kLastAuthored);
    for (int n = s; n <= last; ++n) sources[static_cast<size_t>(beat(n))].push_back(n);
    auto draw = [](std::vector<int>& from) {
      const int pick = engine::Random::Range(0, static_cast<int>(from.size()));
      const int n = from[static_cast<size_t>(pick)];
      from.erase(from.begin() + pick);
      return n;
    };
    std::vector<int> unfilled;
    for (int k = next; k <= next + (last - s); ++k) {
      std::vector<int>& same = sources[static_cast<size_t>(beat(k))];
      if (same.empty())
        unfilled.push_back(k);
      else
        levelData->tileDataAdditional[k] = draw(same);
    }
    // Places of a beat the block has too few of take what is left, at random.
    std::vector<int> rest;
    for (const auto& v : sources) rest.insert(rest.end(), v.begin(), v.end());
    for (int k : unfilled) levelData->tileDataAdditional[k] = draw(rest);
    next += last - s + 1;
  }
  SaveTileData();
}

}  // namespace game
