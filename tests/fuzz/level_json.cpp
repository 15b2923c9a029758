// The level reader on any text as the level file's JSON. Besides the
// properties of every record read, its two readers are held to each other:
// the fast document reader must read exactly what the event reader reads.
// The event reader is reached through BSON: the same document, converted by
// an independent JSON parser. The one-pass reader of the form the game
// writes is held to the general reader on its own.
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LevelRecordChecks.h"
#include "engine/storage/Json.h"
#include "game/LevelJsonReaders.h"

namespace {

// A member name as the level reader reads a level number, else as it is.
std::string Normalised(const std::string& key) {
  int v = 0;
  const char* e = key.data() + key.size();
  auto [p, ec] = std::from_chars(key.data(), e, v);
  return !key.empty() && ec == std::errc() && p == e ? std::to_string(v) : "\"" + key;
}

// Whether an object of the document names a member twice ("1" and "01" name
// one level): the conversion keeps the first place of a repeated member where
// the readers take the last, so such documents are not compared.
struct KeyCounter : nlohmann::json_sax<nlohmann::ordered_json> {
  std::vector<std::set<std::string>> open;
  bool repeated = false;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    open.emplace_back();
    return true;
  }
  bool key(string_t& k) override {
    repeated |= !open.back().insert(Normalised(k)).second;
    return true;
  }
  bool end_object() override {
    open.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  std::optional<game::LevelData> read;
  try {
    read = game::LevelData::FromJson(text);
    fuzz::CheckLevelRecord(*read);
  } catch (const engine::JsonError&) {
  }

  const std::string_view json = engine::StripTrailingNuls(text);
  // What the one-pass reader takes, the general reader reads to the same record.
  game::LevelData compact;
  if (game::level_json::ReadCompact(json, compact)) {
    std::optional<game::LevelData> general;
    try {
      general = game::level_json::ReadGeneral(json, json.size());
    } catch (const engine::JsonError&) {
    }
    FUZZ_CHECK(general && general->ToJson() == compact.ToJson());
  }
  nlohmann::ordered_json doc;
  try {
    doc = nlohmann::ordered_json::parse(json);
  } catch (const nlohmann::ordered_json::exception&) {
    FUZZ_CHECK(!read);  // what no JSON parser takes, the level reader does not take
    return 0;
  }
  if (!doc.is_object()) {
    FUZZ_CHECK(!read);
    return 0;
  }
  KeyCounter keys;
  nlohmann::ordered_json::sax_parse(json, &keys);
  if (keys.repeated) return 0;
  std::vector<uint8_t> bson;
  try {
    bson = nlohmann::ordered_json::to_bson(doc);
  } catch (const nlohmann::ordered_json::exception&) {
    return 0;  // a number BSON cannot hold
  }
  std::optional<game::LevelData> viaEvents;
  try {
    viaEvents = game::LevelData::FromBson(fuzz::Text(bson.data(), bson.size()));
  } catch (const engine::JsonError&) {
  }
  FUZZ_CHECK(read.has_value() == viaEvents.has_value());
  if (read) FUZZ_CHECK(read->ToJson() == viaEvents->ToJson());
  return 0;
}
