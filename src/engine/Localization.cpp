/*
 * Picks a language, reads its table and the English one from JSON files, and turns terms into
 * display text. The static methods share one set of tables held in memory: Load or SetTables fills
 * it, and Term, Format and Plural look a term up in the current language first and in English
 * second. A term found in neither is noted and shown as it stands, so lookups before Load give
 * bare terms instead of failing.
 */
#include "engine/Localization.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

constexpr size_t kMaxTableBytes = size_t{4} << 20;

struct Tables {
  std::string code = "en";
  std::map<std::string, std::string> current, english;
  std::set<std::string> missing;
};
Tables& T() {
  static Tables t;
  return t;
}

// Any failure yields an empty map, which Load takes as its sign to fall back to English.
std::map<std::string, std::string> ReadTable(const std::string& path) {
  std::map<std::string, std::string> out;
  // A table is a regular file of sane size: a FIFO or a folder in its place
  // must not hold up or stop the start.
  std::string why;
  const auto text = Files::ReadAll(path, &why, kMaxTableBytes);
  if (!text) {
    if (Files::Exists(path)) Log::Error("localization table " + why + "; ignored");
    return out;
  }
  // With exceptions off, malformed text gives a discarded value that is no object, so the one
  // check below covers it as well.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    Log::Error("localization table " + path + " is not a JSON object; ignored");
    return out;
  }
  for (auto& [k, v] : j.items())
    if (v.is_string()) out[k] = v.get<std::string>();
  return out;
}

// Only plain codes reach the file system.
bool SafeCode(const std::string& c) {
  // With neither dots nor slashes allowed, a code joined into a path cannot leave the folder.
  if (c.empty() || c.size() > 16) return false;
  for (char ch : c)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_')) return false;
  return true;
}

// "pt_br.UTF-8@x" -> {"pt", "BR"}; the region is empty when there is none.
std::pair<std::string, std::string> Split(const std::string& locale) {
  // Without a mark find_first_of gives npos and substr keeps the whole name. Only the first
  // separator cuts: "zh-Hant-TW" becomes {"zh", "HANT-TW"}.
  std::string s = locale.substr(0, locale.find_first_of(".@"));
  const size_t cut = s.find_first_of("_-");
  std::string lang = s.substr(0, cut), region = cut == std::string::npos ? "" : s.substr(cut + 1);
  for (char& ch : lang) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (char& ch : region) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return {lang, region};
}

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& c : v) {
    if (!s.empty()) s += ", ";
    s += c;
  }
  return s;
}

}  // namespace

std::vector<std::string> Localization::Languages(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::filesystem::path& p = e.path();
    if (p.extension() == ".json" && SafeCode(p.stem().string())) out.push_back(p.stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The result is an entry of languages or empty, never the locale's own spelling. For {"de", "en",
// "pt-BR"}, "de_AT" gives "de" and "pt_PT" gives "pt-BR".
std::string Localization::Match(const std::string& locale,
                                const std::vector<std::string>& languages) {
  const auto [lang, region] = Split(locale);
  if (lang.empty()) return {};
  if (lang == "c" || lang == "posix") return Match("en", languages);
  std::string languageAlone, otherRegion;
  for (const std::string& code : languages) {
    const auto [l, r] = Split(code);
    if (l != lang) continue;
    if (r == region) return code;
    if (r.empty()) languageAlone = code;
    if (otherRegion.empty()) otherRegion = code;
  }
  return languageAlone.empty() ? otherRegion : languageAlone;
}

std::vector<std::string> Localization::SystemLanguages() {
  std::vector<std::string> out;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    out.emplace_back(v);
    break;
  }
  // The desktop's list of preferred languages, "de_AT:de:en", read as
  // SDL reads it; the game keeps SDL out of a headless start for it.
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string rest = list;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      std::string name = rest.substr(0, colon);
      name = name.substr(0, name.find_first_of(".@"));
      if (!name.empty()) out.push_back(std::move(name));
      rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
  }
  return out;
}

std::string Localization::Load(const std::string& folder, const std::string& code) {
  const std::vector<std::string> languages = Languages(folder);
  std::string chosen;
  if (!code.empty()) {
    // A given code is held to the strict form, so "de_DE.UTF-8" is refused here, while system
    // names reach Match with their encoding.
    chosen = SafeCode(code) ? Match(code, languages) : "";
    if (chosen.empty())
      Log::Error("there is no table for the language \"" + code + "\" (the languages are " +
                 Joined(languages) + "); English is used");
  } else {
    for (const std::string& wanted : SystemLanguages())
      if (!(chosen = Match(wanted, languages)).empty()) break;
  }
  if (chosen.empty()) chosen = "en";
  Tables& t = T();
  t.missing.clear();
  t.english = ReadTable(folder + "/en.json");
  t.current = chosen == "en" ? t.english : ReadTable(folder + "/" + chosen + ".json");
  // An empty or unreadable table switches the code as well as the texts, so that PluralForm does
  // not apply another language's rules to English.
  if (t.current.empty()) chosen = "en", t.current = t.english;
  t.code = chosen;
  return chosen;
}

const std::string& Localization::CurrentLanguage() {
  return T().code;
}

std::string Localization::Term(const std::string& term) {
  Tables& t = T();
  if (auto it = t.current.find(term); it != t.current.end()) return it->second;
  if (auto it = t.english.find(term); it != t.english.end()) return it->second;
  t.missing.insert(term);
  return term;
}

std::string Localization::Format(const std::string& term, const std::string& arg) {
  // Naming the vector type selects the other overload; a bare {arg} would choose this one again
  // and recurse without end.
  return Format(term, std::vector<std::string>{arg});
}

std::string Localization::Format(const std::string& term, const std::vector<std::string>& args) {
  return Fill(Term(term), args);
}

// Arguments go by number, not position: "{1} of {0}" with {"9", "2"} gives "2 of 9". An argument
// without a mark is ignored, and a mark without an argument stays in the text.
std::string Localization::Fill(std::string format, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string mark = "{";
    mark.append(std::to_string(i)).push_back('}');
    if (const size_t p = format.find(mark); p != std::string::npos)
      format.replace(p, mark.size(), args[i]);
  }
  return format;
}

std::string Localization::PluralForm(const std::string& code, long long n) {
  const std::string lang = Split(code).first;
  const long long a = n < 0 ? -n : n;
  if (lang == "ru") {
    if (a % 10 == 1 && a % 100 != 11) return "one";
    // The last digit decides except in the teens: 22 is "few", but 12 has 12 % 100 inside 12..14
    // and falls through to "many", as 11 does from the line above.
    if (a % 10 >= 2 && a % 10 <= 4 && (a % 100 < 12 || a % 100 > 14)) return "few";
    return "many";
  }
  if (lang == "fr") return a <= 1 ? "one" : "other";
  return a == 1 ? "one" : "other";
}

std::vector<std::string> Localization::PluralForms(const std::string& code) {
  if (Split(code).first == "ru") return {"one", "few", "many"};
  return {"one", "other"};
}

std::string Localization::Plural(const std::string& term, long long n,
                                 const std::vector<std::string>& args) {
  Tables& t = T();
  // Once args are given, n only picks the form; a caller who wants the number shown must pass it
  // too.
  const std::vector<std::string> filled = args.empty() ? std::vector{std::to_string(n)} : args;
  // The language's own form, else its plain term; then the same in English.
  const std::array<std::pair<const std::map<std::string, std::string>*, std::string>, 2> tables{
      {{&t.current, t.code}, {&t.english, "en"}}};
  for (const auto& [table, code] : tables) {
    const auto plain = table->find(term);
    if (plain == table->end()) continue;
    // The rules belong to the table being read: for n = 0 a French text takes "term|one", but the
    // English fallback "term|other".
    const auto form = table->find(term + "|" + PluralForm(code, n));
    return Fill(form != table->end() ? form->second : plain->second, filled);
  }
  t.missing.insert(term);
  return Fill(term, filled);
}

void Localization::SetTables(std::map<std::string, std::string> current,
                             std::map<std::string, std::string> english, std::string code) {
  T() = {std::move(code), std::move(current), std::move(english), {}};
}

const std::set<std::string>& Localization::MissingTerms() {
  // A reference to the live set: later lookups add to it and the next Load empties it.
  return T().missing;
}

}  // namespace engine
