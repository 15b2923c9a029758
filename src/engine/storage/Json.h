// Helpers for the stored JSON and BSON records: tolerant of the cipher's zero
// fill, strict about shapes, with integer-keyed maps as objects whose member
// names are decimal integers.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A stored record that does not have the expected shape.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text without the NUL characters at its end.
std::string_view StripTrailingNuls(std::string_view text);
// Parses one JSON value, ignoring trailing NULs; throws JsonError.
nlohmann::json ParseJson(std::string_view text);
// A member name read as a decimal 32-bit integer ("7" -> 7); throws JsonError.
int32_t ParseIntKey(std::string_view name);
// A JSON integer within the 32-bit range; throws JsonError naming `what`.
int32_t ReadInt32(const nlohmann::json& v, const std::string& what);
// A JSON integer from 0 to 2^32 - 1.
uint32_t ReadUInt32(const nlohmann::json& v, const std::string& what);
bool ReadBool(const nlohmann::json& v, const std::string& what);
// The value, checked to be an object; throws JsonError.
const nlohmann::json& ExpectObject(const nlohmann::json& v, const std::string& what);
// Appends a member to an ordered object whose keys the caller knows to be
// unique (they come from a map): no search for an existing member, so writing
// a map of n entries costs O(n), not O(n^2).
void AppendMember(nlohmann::ordered_json& object, std::string key, nlohmann::ordered_json value);
// An ordered object of decimal member names from an integer-keyed map. (The
// document type is a parameter so that only a caller, which includes
// <nlohmann/json.hpp>, needs the whole library.)
template <class Map, class Json = nlohmann::ordered_json>
Json IntKeyedObject(const Map& map) {
  Json out = Json::object();
  out.template get_ref<typename Json::object_t&>().reserve(map.size());
  for (const auto& [k, v] : map) AppendMember(out, std::to_string(k), Json(v));
  return out;
}

}  // namespace engine
