/*
 * Keeps one JSON object and answers lookups by key. The typed getters never convert: a missing key
 * and a value of another type both give nullopt. LoadResource passes its text to LoadText, which
 * replaces the whole object, and only after a good parse, so a failed load leaves the old values.
 */
#include "app/Settings.h"

#include <nlohmann/json.hpp>

#include "app/Resources.h"

namespace app {

Settings::Settings() : values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}
// Defined here because the header only forward-declares the JSON type, which unique_ptr must know
// in full to delete.
Settings::~Settings() = default;

bool Settings::LoadText(const std::string& text, std::string* error) {
  // The false turns parse exceptions into a discarded value.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    if (error) *error = std::string(kFile) + " is not a JSON object";
    return false;
  }
  *values_ = std::move(parsed);
  return true;
}

bool Settings::LoadResource(std::string* error) {
  auto text = ReadResource(kFile);
  if (!text) {
    if (error) *error = "cannot read " + ResourceDir() + "/" + kFile;
    return false;
  }
  return LoadText(*text, error);
}

const nlohmann::json* Settings::Get(const std::string& key) const {
  auto it = values_->find(key);
  return it == values_->end() ? nullptr : &*it;
}

std::optional<std::string> Settings::GetString(const std::string& key) const {
  const auto* v = Get(key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::optional<long long> Settings::GetInt(const std::string& key) const {
  const auto* v = Get(key);
  // A number written as 3.0 is not an integer here.
  if (!v || !v->is_number_integer()) return std::nullopt;
  return v->get<long long>();
}

std::optional<bool> Settings::GetBool(const std::string& key) const {
  const auto* v = Get(key);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

Settings& Settings::Shared() {
  static Settings settings;
  return settings;
}

bool Settings::LoadShared(std::string* error) {
  static bool loaded = false;
  static bool ok = false;
  static std::string firstError;
  if (!loaded) {
    // Set before the attempt, so a failure is remembered too and never retried.
    loaded = true;
    ok = Shared().LoadResource(&firstError);
  }
  if (!ok && error) *error = firstError;
  return ok;
}

}  // namespace app
