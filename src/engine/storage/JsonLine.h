// Writes one line of compact JSON straight into a string, exactly as
// nlohmann's dump() writes the same values (numbers, escapes, member order),
// without building a document tree first: for records written many times a
// second, such as the headless snapshot.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class JsonLine {
 public:
  // Members of an object: Key, then its value.
  JsonLine& Key(std::string_view name);
  JsonLine& Int(int64_t v);
  JsonLine& Double(double v);
  // v rounded to hundredths, written as Double(std::round(v * 100) / 100)
  // writes it, without the general shortest-form search.
  JsonLine& Hundredths(double v);
  JsonLine& Bool(bool v);
  JsonLine& Null();
  JsonLine& Str(std::string_view v);
  // A text or null for nullptr.
  JsonLine& StrOrNull(const char* v) { return v ? Str(v) : Null(); }
  // A value from a document tree, as its dump() writes it.
  JsonLine& Value(const nlohmann::ordered_json& v);
  JsonLine& BeginObject() { return Open('{'); }
  JsonLine& EndObject() { return Close('}'); }
  JsonLine& BeginArray() { return Open('['); }
  JsonLine& EndArray() { return Close(']'); }

  // Room for a line of about this many bytes, so it grows without copies.
  void Reserve(size_t bytes) { text_.reserve(bytes); }
  const std::string& text() const { return text_; }
  std::string Take() { return std::move(text_); }

 private:
  void Separate();
  JsonLine& Open(char bracket);
  JsonLine& Close(char bracket);
  std::string text_;
  bool comma_ = false;  // the next value or member needs a comma before it
};

}  // namespace engine
