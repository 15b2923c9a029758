#include "engine/storage/JsonLine.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

void JsonLine::Separate() {
  if (comma_) text_ += ',';
  comma_ = true;
}

JsonLine& JsonLine::Key(std::string_view name) {
  Str(name);
  text_ += ':';
  comma_ = false;
  return *this;
}

JsonLine& JsonLine::Int(int64_t v) {
  Separate();
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  text_.append(buf, static_cast<size_t>(r.ptr - buf));
  return *this;
}

JsonLine& JsonLine::Double(double v) {
  Separate();
  if (!std::isfinite(v)) {
    text_ += "null";
    return *this;
  }
  // nlohmann's own shortest round-trip form ("3.0", "0.25", "1e+20").
  char buf[64];
  const char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);
  text_.append(buf, static_cast<size_t>(end - buf));
  return *this;
}

JsonLine& JsonLine::Bool(bool v) {
  Separate();
  text_ += v ? "true" : "false";
  return *this;
}

JsonLine& JsonLine::Null() {
  Separate();
  text_ += "null";
  return *this;
}

JsonLine& JsonLine::Str(std::string_view v) {
  for (const char c : v)
    if (static_cast<unsigned char>(c) >= 0x80) {
      // Beyond ASCII the tree's writer checks the UTF-8 (and throws as it does).
      return Value(nlohmann::ordered_json(std::string(v)));
    }
  Separate();
  text_ += '"';
  for (const char c : v) {
    switch (c) {
      case '"':
        text_ += "\\\"";
        break;
      case '\\':
        text_ += "\\\\";
        break;
      case '\b':
        text_ += "\\b";
        break;
      case '\f':
        text_ += "\\f";
        break;
      case '\n':
        text_ += "\\n";
        break;
      case '\r':
        text_ += "\\r";
        break;
      case '\t':
        text_ += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static const char kHex[] = "0123456789abcdef";
          text_ += "\\u00";
          text_ += kHex[(c >> 4) & 0xF];
          text_ += kHex[c & 0xF];
        } else {
          text_ += c;
        }
    }
  }
  text_ += '"';
  return *this;
}

JsonLine& JsonLine::Value(const nlohmann::ordered_json& v) {
  Separate();
  text_ += v.dump();
  return *this;
}

JsonLine& JsonLine::Open(char bracket) {
  Separate();
  text_ += bracket;
  comma_ = false;
  return *this;
}

JsonLine& JsonLine::Close(char bracket) {
  text_ += bracket;
  comma_ = true;
  return *this;
}

}  // namespace engine
