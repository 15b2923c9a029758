// The two readers of the level record's JSON, apart, for the tests that hold
// them to the same results: the one-pass reader of the form the game writes,
// and the general one (simdjson's document reader, then the event reader that
// names faults). LevelData::FromJson and FromStoredText run the first and
// fall back to the second.
#pragma once

#include <string_view>

#include "game/LevelData.h"

namespace game::level_json {

// Reads text in exactly the form LevelData::ToJson writes (no white space, no
// escapes, text of printable ASCII, no unknown members); false on anything
// else, leaving `out` to be dropped.
bool ReadCompact(std::string_view text, LevelData& out);
// Reads any JSON text of the record's shape; throws engine::JsonError naming
// the fault. `capacity` is how many bytes from text.data() may be read.
LevelData ReadGeneral(std::string_view text, size_t capacity);

}  // namespace game::level_json
