// The stored form of the level record: compact JSON (inside the encrypted
// level files) and BSON (the editor's combine files).
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/storage/Json.h"
#include "game/LevelData.h"

namespace game {

namespace {

nlohmann::ordered_json ToTree(const LevelData& d) {
  nlohmann::ordered_json tiles = nlohmann::ordered_json::object();
  for (const auto& [level, entries] : d.tileData) tiles[std::to_string(level)] = entries;
  nlohmann::ordered_json kinds = nlohmann::ordered_json::object();
  for (const auto& [level, cnt] : d.tileTypeMaxCnt) kinds[std::to_string(level)] = cnt;
  nlohmann::ordered_json additional = nlohmann::ordered_json::object();
  for (const auto& [level, authored] : d.tileDataAdditional)
    additional[std::to_string(level)] = authored;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["tileData"] = std::move(tiles);
  out["tileTypeMaxCnt"] = std::move(kinds);
  out["tileDataAdditional"] = std::move(additional);
  return out;
}

void ReadIntMap(const nlohmann::json& in, const char* name, std::map<int, int>& out) {
  auto it = in.find(name);
  if (it == in.end()) return;
  for (const auto& [key, value] : engine::ExpectObject(*it, name).items())
    out[engine::ParseIntKey(key)] = engine::ReadInt32(value, std::string(name) + "." + key);
}

LevelData FromTree(const nlohmann::json& in) {
  engine::ExpectObject(in, "level record");
  LevelData d;
  if (auto it = in.find("tileData"); it != in.end()) {
    for (const auto& [key, value] : engine::ExpectObject(*it, "tileData").items()) {
      const std::string what = "tileData." + key;
      if (!value.is_array())
        throw engine::JsonError(what + ": expected a list of tile entries, found " +
                                std::string(value.type_name()));
      std::vector<std::string> entries;
      entries.reserve(value.size());
      for (const auto& e : value) {
        if (!e.is_string())
          throw engine::JsonError(what + ": a tile entry is " + std::string(e.type_name()) +
                                  ", not text");
        entries.push_back(e.get<std::string>());
      }
      d.tileData[engine::ParseIntKey(key)] = std::move(entries);
    }
  }
  ReadIntMap(in, "tileTypeMaxCnt", d.tileTypeMaxCnt);
  ReadIntMap(in, "tileDataAdditional", d.tileDataAdditional);
  return d;
}

}  // namespace

std::string LevelData::ToJson() const { return ToTree(*this).dump(); }

LevelData LevelData::FromJson(std::string_view text) { return FromTree(engine::ParseJson(text)); }

std::vector<uint8_t> LevelData::ToBson() const { return nlohmann::ordered_json::to_bson(ToTree(*this)); }

LevelData LevelData::FromBson(std::string_view bytes) {
  nlohmann::json tree;
  try {
    tree = nlohmann::json::from_bson(bytes.begin(), bytes.end());
  } catch (const nlohmann::json::exception& e) {
    throw engine::JsonError(std::string("not BSON: ") + e.what());
  }
  return FromTree(tree);
}

bool LevelData::IsWellFormedEntry(const std::string& entry) {
  const char* p = entry.data();
  const char* end = entry.data() + entry.size();
  for (int piece = 0; piece < 4; ++piece) {
    if (piece > 0) {
      if (p == end || *p != ',') return false;
      ++p;
    }
    if (p != end && *p == '+') ++p;  // the entry parser reads a leading plus too
    int32_t v = 0;
    auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc() || next == p) return false;
    p = next;
  }
  return p == end;
}

std::vector<int> LevelData::ClearMalformedLayouts() {
  std::vector<int> cleared;
  for (auto& [level, entries] : tileData) {
    for (const auto& e : entries) {
      if (!IsWellFormedEntry(e)) {
        entries.clear();
        cleared.push_back(level);
        break;
      }
    }
  }
  return cleared;
}

}  // namespace game
