// The level reader on any bytes as the editor's BSON combine file.
#include "LevelRecordChecks.h"
#include "engine/storage/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    fuzz::CheckLevelRecord(game::LevelData::FromBson(fuzz::Text(data, size)));
  } catch (const engine::JsonError&) {
  }
  return 0;
}
