/*
 * Looks for a save record in two places, the save file and the preference mirror, and reports the
 * state of each separately. A path that is not a folder ends the inspection early with only the
 * error set.
 */
#include "SaveInspect.h"

#include <exception>
#include <filesystem>

#include "engine/storage/Files.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/Storage.h"
#include "game/GameData.h"

namespace tools {

namespace {

// Decoding reports bad text by throwing. Turning that into the source's problem lets the
// inspection go on to the other source.
void ReadInto(SaveSource& s, const std::string& text) {
  try {
    s.record = std::make_shared<game::GameSaveData>(game::GameSaveData::FromStoredText(text));
  } catch (const std::exception& e) {
    s.problem = e.what();
  }
}

}  // namespace

SaveInspection InspectSave(const std::string& dataDir) {
  SaveInspection out;
  std::error_code ec;
  if (!std::filesystem::is_directory(dataDir, ec)) {
    out.error = dataDir + " is not a folder";
    return out;
  }
  engine::PrefStore prefs;
  const std::string prefsPath = dataDir + "/" + engine::Storage::kPrefsFile;
  std::string prefsError;
  const bool havePrefs =
      engine::Files::Exists(prefsPath) && prefs.OpenReadOnly(prefsPath, &prefsError);

  // The game reads the save file of the folder itself, whatever path the
  // preferences remember.
  const std::string savePath = dataDir + "/sav";
  SaveSource file{"save file " + savePath, false, "", nullptr};
  if (engine::Files::Exists(savePath)) {
    file.present = true;
    std::string why;
    if (auto text = engine::Files::ReadAll(savePath, &why, game::GameData::kMaxSaveFileBytes))
      ReadInto(file, *text);
    else
      file.problem = why;
  }
  out.sources.push_back(std::move(file));

  SaveSource mirror{"save mirror (preference \"sav\" in " + prefsPath + ")", false, "", nullptr};
  // A preference store that exists but cannot be opened counts as a present, unreadable mirror. A
  // missing store or an empty value leaves the mirror absent.
  if (!prefsError.empty()) {
    mirror.present = true;
    mirror.problem = prefsError;
  } else if (havePrefs) {
    const std::string text = prefs.GetString("sav");
    if (!text.empty()) {
      mirror.present = true;
      ReadInto(mirror, text);
    }
  }
  out.sources.push_back(std::move(mirror));

  // The pointer refers to an element of the vector, so it is taken only after both pushes, which
  // could move the elements.
  for (const auto& s : out.sources)
    if (s.record) {
      out.used = &s;
      break;
    }
  return out;
}

}  // namespace tools
