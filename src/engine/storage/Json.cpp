/*
 * Parses JSON text and reads single values out of it strictly, without converting between types:
 * 1.0 or "1" is refused where an integer is expected. The readers take a description of the value,
 * which heads the JsonError message they throw.
 */
#include "engine/storage/Json.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

std::string_view StripTrailingNuls(std::string_view text) {
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  return text;
}

nlohmann::json ParseJson(std::string_view text) {
  // Decrypted text still carries its zero fill, which the parser would reject as content after the
  // document.
  text = StripTrailingNuls(text);
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(std::string("not JSON: ") + e.what());
  }
}

int32_t ParseIntKey(std::string_view name) {
  int32_t v = 0;
  const char* b = name.data();
  const char* e = name.data() + name.size();
  auto [p, ec] = std::from_chars(b, e, v);
  // from_chars stops at the first character it cannot use, so "12a" leaves p short of e;
  // "2147483648" sets ec instead.
  if (b == e || ec != std::errc() || p != e)
    throw JsonError("member name \"" + std::string(name) + "\" is not a 32-bit integer");
  return v;
}

int32_t ReadInt32(const nlohmann::json& v, const std::string& what) {
  if (v.is_number_integer()) {
    // The parser stores non-negative integers as unsigned and negative ones as signed. Comparing
    // each in its own 64-bit type before narrowing keeps 4294967297 from wrapping to 1.
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return static_cast<int32_t>(u);
    } else {
      const auto i = v.get<int64_t>();
      if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(i);
    }
    throw JsonError(what + ": " + v.dump() + " is out of the 32-bit range");
  }
  throw JsonError(what + ": expected an integer, found " + std::string(v.type_name()));
}

uint32_t ReadUInt32(const nlohmann::json& v, const std::string& what) {
  if (v.is_number_integer()) {
    // A parsed -1 is stored as signed and so refused, rather than becoming 4294967295.
    if (v.is_number_unsigned() && v.get<uint64_t>() <= std::numeric_limits<uint32_t>::max())
      return static_cast<uint32_t>(v.get<uint64_t>());
    throw JsonError(what + ": " + v.dump() + " is out of the unsigned 32-bit range");
  }
  throw JsonError(what + ": expected an integer, found " + std::string(v.type_name()));
}

bool ReadBool(const nlohmann::json& v, const std::string& what) {
  if (!v.is_boolean())
    throw JsonError(what + ": expected true or false, found " + std::string(v.type_name()));
  return v.get<bool>();
}

const nlohmann::json& ExpectObject(const nlohmann::json& v, const std::string& what) {
  if (!v.is_object())
    throw JsonError(what + ": expected an object, found " + std::string(v.type_name()));
  return v;
}

void AppendMember(nlohmann::ordered_json& object, std::string key, nlohmann::ordered_json value) {
  // An ordered object is a vector of pairs, so this appends without looking for the key: adding
  // the same key twice leaves two members. The value must already be an object, since get_ref
  // throws on null.
  object.get_ref<nlohmann::ordered_json::object_t&>().emplace_back(std::move(key),
                                                                   std::move(value));
}

}  // namespace engine
