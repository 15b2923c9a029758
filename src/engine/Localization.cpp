#include "engine/Localization.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace {

struct Tables {
  std::string code = "en";
  std::map<std::string, std::string> current, english;
};
Tables& T() {
  static Tables t;
  return t;
}

std::map<std::string, std::string> ReadTable(const std::string& path) {
  std::map<std::string, std::string> out;
  std::ifstream in(path);
  if (!in) return out;
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) {
    Log::Error("localization table " + path + " is not a JSON object; ignored");
    return out;
  }
  for (auto& [k, v] : j.items())
    if (v.is_string()) out[k] = v.get<std::string>();
  return out;
}

bool SafeCode(const std::string& c) {
  if (c.empty() || c.size() > 16) return false;
  for (char ch : c)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_')) return false;
  return true;
}

}  // namespace

std::string Localization::SystemLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s = v;
    const size_t cut = s.find_first_of("_.@");
    s = s.substr(0, cut);
    if (s == "C" || s == "POSIX" || !SafeCode(s)) return "en";
    return s;
  }
  return "en";
}

void Localization::Load(const std::string& folder, const std::string& code) {
  std::string c = code.empty() ? SystemLanguage() : code;
  // Only plain codes reach the file system.
  if (!SafeCode(c)) c = "en";
  Tables& t = T();
  t.english = ReadTable(folder + "/en.json");
  t.current = c == "en" ? t.english : ReadTable(folder + "/" + c + ".json");
  if (t.current.empty()) c = "en", t.current = t.english;
  t.code = c;
}

const std::string& Localization::CurrentLanguage() {
  return T().code;
}

std::string Localization::Term(const std::string& term) {
  const Tables& t = T();
  if (auto it = t.current.find(term); it != t.current.end()) return it->second;
  if (auto it = t.english.find(term); it != t.english.end()) return it->second;
  return term;
}

std::string Localization::Format(const std::string& term, const std::string& arg) {
  std::string f = Term(term);
  if (const size_t p = f.find("{0}"); p != std::string::npos) f.replace(p, 3, arg);
  return f;
}

void Localization::SetTables(std::map<std::string, std::string> current,
                             std::map<std::string, std::string> english, std::string code) {
  T() = {std::move(code), std::move(current), std::move(english)};
}

}  // namespace engine
