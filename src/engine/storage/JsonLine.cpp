#include "engine/storage/JsonLine.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace engine {

void JsonLine::Separate() {
  if (comma_) text_ += ',';
  comma_ = true;
}

namespace {
// Plain printable ASCII without quotes or backslashes: written as it is.
bool IsPlain(std::string_view v) {
  for (const char c : v) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') return false;
  }
  return true;
}
}  // namespace

JsonLine& JsonLine::Key(std::string_view name) {
  if (name.size() <= 60 && IsPlain(name)) {
    // One append: the separator, the quoted name and the colon.
    char buf[64];
    char* p = buf;
    if (comma_) *p++ = ',';
    *p++ = '"';
    std::memcpy(p, name.data(), name.size());
    p += name.size();
    *p++ = '"';
    *p++ = ':';
    text_.append(buf, static_cast<size_t>(p - buf));
  } else {
    Str(name);
    text_ += ':';
  }
  comma_ = false;
  return *this;
}

JsonLine& JsonLine::Int(int64_t v) {
  Separate();
  // The longest int64_t, -9223372036854775808, takes 20 characters.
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

JsonLine& JsonLine::Hundredths(double v) {
  const double n = std::round(v * 100);
  // Far from zero the general writer decides between the forms.
  if (!std::isfinite(n) || std::fabs(n) >= 1e15) return Double(n / 100);
  Separate();
  if (n == 0) {
    // The sign of a zero is kept, as the shortest form keeps it.
    text_ += std::signbit(n / 100) ? "-0.0" : "0.0";
    return *this;
  }
  // The hundredths grid is far coarser than a double here, so the shortest
  // form that reads back is the decimal itself, trailing zeros dropped.
  const auto whole = static_cast<int64_t>(std::fabs(n));
  char buf[32];
  char* p = buf;
  if (n < 0) *p++ = '-';
  p = std::to_chars(p, buf + sizeof buf, whole / 100).ptr;
  *p++ = '.';
  const int cents = static_cast<int>(whole % 100);
  *p++ = static_cast<char>('0' + cents / 10);
  if (cents % 10 != 0) *p++ = static_cast<char>('0' + cents % 10);
  text_.append(buf, static_cast<size_t>(p - buf));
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
  if (IsPlain(v)) {
    Separate();
    text_ += '"';
    text_.append(v);
    text_ += '"';
    return *this;
  }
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
  // No Separate here, as JSON allows no comma before a closing bracket. The container now counts
  // as a finished value, even when empty.
  text_ += bracket;
  comma_ = true;
  return *this;
}

}  // namespace engine
