// The properties every level record read from outside keeps, shared by the
// JSON and the BSON level reader targets.
#pragma once

#include <string>

#include "FuzzCheck.h"
#include "game/LevelData.h"

namespace fuzz {

// The record writes back as JSON and as BSON that read to the same record,
// and every question the game asks of it has an answer.
inline void CheckLevelRecord(const game::LevelData& d) {
  const std::string json = d.ToJson();
  FUZZ_CHECK(game::LevelData::FromJson(json).ToJson() == json);
  const std::vector<uint8_t> bson = d.ToBson();
  FUZZ_CHECK(game::LevelData::FromBson(Text(bson.data(), bson.size())).ToJson() == json);
  const auto ask = [&](int level) {
    const std::string problem = d.FindLayoutProblem(level);
    FUZZ_CHECK(problem.size() < 400);  // a message quotes a bounded part of an entry
    const auto* layout = d.GetLayout(level);
    if (problem.empty()) FUZZ_CHECK(layout && !layout->empty() && layout->size() % 3 == 0);
    (void)d.GetLayoutLevel(level);
    (void)d.GetKindBase(level);
    (void)d.NextLevel(level);
    (void)d.ClampLastLevel(level);
  };
  for (const auto& [level, entries] : d.tileData) ask(level);
  for (const auto& [level, target] : d.tileDataAdditional) ask(level);
}

}  // namespace fuzz
