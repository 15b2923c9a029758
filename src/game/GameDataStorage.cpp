// Start-up loading and the save moments of the root. The encrypted file
// formats come with the storage layer; until then the root starts from a
// fresh record and no level data.
#include "game/GameData.h"

namespace game {

void GameData::LoadLevelData() {}

void GameData::LoadSaveData() {
  if (!gameSaveData) gameSaveData = std::make_shared<GameSaveData>();
}

void GameData::SaveGameData() {
  if (!gameSaveData) return;
  gameSaveData->dataVersion += 1;
}

void GameData::SaveTileData() {}

void GameData::AddAdditionnalLevels() {}

}  // namespace game
