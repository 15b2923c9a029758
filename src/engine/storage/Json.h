// Helpers for the stored JSON and BSON records: tolerant of the cipher's zero
// fill, strict about shapes, with integer-keyed maps as objects whose member
// names are decimal integers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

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
// The member names of an object, checked to be an object; throws JsonError.
const nlohmann::json& ExpectObject(const nlohmann::json& v, const std::string& what);

}  // namespace engine
