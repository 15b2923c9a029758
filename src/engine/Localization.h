// The localization table: one JSON file per language in resources/i18n
// ("en.json": {"Level2": "Level {0}", ...}). English is the fallback for a
// missing language or term.
#pragma once

#include <map>
#include <string>

namespace engine {

class Localization {
 public:
  // Loads the table of `code` (falling back to English) from the folder.
  // An empty code takes the system locale (LANG / LC_ALL).
  static void Load(const std::string& folder, const std::string& code);
  static const std::string& CurrentLanguage();
  // The translation of a term, the English one when missing, the term itself
  // when neither table has it.
  static std::string Term(const std::string& term);
  // The term used as a format: its first placeholder "{0}" replaced by arg.
  static std::string Format(const std::string& term, const std::string& arg);
  // Replaces the tables (tests).
  static void SetTables(std::map<std::string, std::string> current,
                        std::map<std::string, std::string> english, std::string code = "en");
  // The system's language code ("de" from "de_DE.UTF-8"), "en" when unknown.
  static std::string SystemLanguage();
};

}  // namespace engine
