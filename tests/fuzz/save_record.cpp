// The save record reader on any text: a record it reads writes back to a text
// it reads to the same record, and the stored form (encrypted, zero-filled)
// reads exactly as the plain text does.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "engine/storage/Cipher.h"
#include "engine/storage/Json.h"
#include "game/Cript.h"
#include "game/GameSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool keyed = (game::Crypt::SetKey("FuzzKey000000000", "FuzzIv0000000000"), true);
  (void)keyed;
  const std::string_view text = fuzz::Text(data, size);

  std::optional<std::string> direct, stored;
  try {
    const game::GameSaveData record = game::GameSaveData::FromJson(text);
    direct = record.ToJson();
    FUZZ_CHECK(game::GameSaveData::FromJson(*direct).ToJson() == *direct);
    FUZZ_CHECK(record.ToTree().dump() == *direct);
  } catch (const engine::JsonError&) {
  }
  try {
    stored = game::GameSaveData::FromStoredText(game::Crypt::Encrypt(std::string(text))).ToJson();
  } catch (const engine::JsonError&) {
  }
  FUZZ_CHECK(direct == stored);
  return 0;
}
