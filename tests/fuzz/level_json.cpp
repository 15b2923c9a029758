// The level reader on any text as the level file's JSON.
#include "LevelRecordChecks.h"
#include "engine/storage/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    fuzz::CheckLevelRecord(game::LevelData::FromJson(fuzz::Text(data, size)));
  } catch (const engine::JsonError&) {
  }
  return 0;
}
