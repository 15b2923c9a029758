// The settings supplied with the build (resources/settings.json): cipher key
// and initialisation vector, service identifiers, store addresses. A general
// reader of one JSON object; each user asks for the keys it needs.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace app {

class Settings {
 public:
  static constexpr const char* kFile = "settings.json";

  Settings();
  ~Settings();

  // Reads the settings from a JSON object text; false (with the reason) when it is not one.
  bool LoadText(const std::string& text, std::string* error = nullptr);
  // Reads resources/settings.json.
  bool LoadResource(std::string* error = nullptr);

  bool Has(const std::string& key) const { return Get(key) != nullptr; }
  // A text setting; nullopt when missing or not text.
  std::optional<std::string> GetString(const std::string& key) const;
  std::optional<long long> GetInt(const std::string& key) const;
  std::optional<bool> GetBool(const std::string& key) const;
  // Any setting as JSON (lists, tables); nullptr when missing.
  const nlohmann::json* Get(const std::string& key) const;

  // The settings read at start-up (empty until LoadShared succeeds).
  static Settings& Shared();
  // Reads the shared settings from the resources once; later calls return the first result.
  static bool LoadShared(std::string* error = nullptr);

 private:
  std::unique_ptr<nlohmann::json> values_;  // an object
};

}  // namespace app
