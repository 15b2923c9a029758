#include "ShippedLevels.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "LevelGenerator.h"
#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "game/Cript.h"
#include "game/GameData.h"

namespace tools {

namespace {

// A folder of our own under the system's temporary folder, gone with this object.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    std::string templ =
        (std::filesystem::temp_directory_path(ec) / "stackmatch-levels-XXXXXX").string();
    if (!ec && ::mkdtemp(templ.data())) path_ = templ;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::optional<game::LevelData> BuildShippedLevelData(std::string* error) {
  auto data = std::make_shared<game::LevelData>(LevelGenerator().GenerateLevelData());
  ScratchFolder scratch;
  if (scratch.path().empty()) {
    if (error) *error = "cannot make a temporary folder for the additional-level generator";
    return std::nullopt;
  }
  {
    // The game's generator runs on a root of its own (outside any scene, so
    // nothing of the game starts) in an application whose data folder is the
    // scratch folder.
    engine::Application host;
    if (!host.storage().SetDataPath(scratch.path(), error)) return std::nullopt;
    auto holder = std::make_shared<engine::GameObject>("GameData");
    auto* root = holder->AddComponent<game::GameData>();
    root->levelData = data;
    engine::Random::Seed(kAdditionalLevelSeed);
    root->AddAdditionnalLevels();
    engine::Random::Reseed();  // the game's generator is unseeded unless asked otherwise
  }
  // The additional levels replay a ninth (a peak) on their own ninth places;
  // one kind more than the default 12 keeps those places the peaks they are
  // among the authored levels, whose peaks climb in kinds too.
  for (const auto& [n, target] : data->tileDataAdditional)
    if ((n - 1) % 10 == 8) data->tileTypeMaxCnt[n] = kAdditionalPeakKindBase;
  return *data;
}

std::string EncodeShippedLevelData(const game::LevelData& data) {
  return game::Crypt::Encrypt(data.ToJson());
}

}  // namespace tools
